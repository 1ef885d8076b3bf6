/*
 * Keeps a table from kind name to creator function and uses it to turn an XML file into ready
 * panels. Registration calls fill the table, and Read looks kinds up in it, so a kind must be
 * registered before a file that names it is read. For one element the path is the edition filter,
 * the table lookup, creation, loading and then the regimes. Panels made earlier in the same run
 * are reachable by later creators through the Context.
 */
#include "game/screen/PanelsFile.h"

#include "Core/IGameInfo.h"
#include "Core/Log.h"
#include "Core/Xml.h"
#include "game/data/GameInfo.h"

#include <map>

namespace
{
// A static inside a function is built on first use, so a registration made during static
// initialisation finds the table ready.
std::map<std::string, PanelsFile::Creator>& Kinds()
{
    static std::map<std::string, PanelsFile::Creator> kinds;
    return kinds;
}

bool GlobalBool(const std::string& name, bool fallback)
{
    return IGameInfo::Instance()->getGlobalBool(name, fallback);
}

bool CollectorsEdition()
{
    const GameInfo* info = GameInfo::Current();
    return info && info->collectorsEdition;
}

// A std::string must not be built from a null pointer, so a missing attribute comes back as an
// empty string and looks the same as an empty one.
std::string Attribute(const TiXmlElement* element, const std::string& name)
{
    const char* value = element->Attribute(name.c_str());
    return value ? value : "";
}
} // namespace

namespace PanelsFile
{
PanelPtr Context::Created(const std::string& kind) const
{
    if (!created)
        return PanelPtr();
    auto found = created->find(kind);
    return found == created->end() ? PanelPtr() : found->second;
}

void RegisterKind(const std::string& kind, Creator creator)
{
    Kinds()[kind] = std::move(creator);
}

void RegisterKind(const std::string& kind, std::function<PanelPtr(int drawPriority)> creator)
{
    // Naming Creator picks the other overload; the wrapper drops the context for creators that
    // need only the priority.
    RegisterKind(kind, Creator([creator](int drawPriority, const Context&) { return creator(drawPriority); }));
}

void UnregisterKind(const std::string& kind)
{
    Kinds().erase(kind);
}

bool IsKindRegistered(const std::string& kind)
{
    return Kinds().count(kind) != 0;
}

// Kinds not named here count as shown, registered or not; Read logs the unregistered ones.
// "trophies" and "extras" exclude each other, as do "screensaver" and "bonus_levels_left".
bool IsKindShown(const std::string& kind)
{
    const bool quillomark = IGameInfo::Instance()->getGlobalString("publisher", "") == "quillomark";
    if (kind == "moreQuorvelGames")
        return GlobalBool("need_vorsk", true);
    if (kind == "prequel")
        return GlobalBool("need_banner", true);
    if (kind == "LogoFreemium")
        return GlobalBool("LogoFreemium", false);
    if (kind == "trophies")
        return !GlobalBool("extras_button", false);
    if (kind == "extras")
        return GlobalBool("extras_button", false);
    if (kind == "screensaver")
        return !CollectorsEdition() && !quillomark;
    if (kind == "bonus_levels_left")
        return CollectorsEdition() || quillomark;
    if (kind == "bonus_levels_right")
        return false;
    return true;
}

std::vector<Entry> Read(const std::string& fileName, const std::set<std::string>& known, TankWidget* screen)
{
    std::vector<Entry> entries;
    std::map<std::string, PanelPtr> created;
    Context context;
    context.screen = screen;
    // Points at a local map, so a creator may use the context during its call but must not keep
    // the pointer.
    context.created = &created;
    Xml::TiXmlDocument document;
    if (!document.LoadFromFileSystem(fileName.c_str()) || !document.RootElement())
    {
        WriteError("Panels file " + fileName + " cannot be read: " +
                   (document.Error() ? std::string(document.ErrorDesc()) : std::string("no root element")));
        return entries;
    }
    int count = 0;
    for (const TiXmlElement* element = document.RootElement()->FirstChildElement("panel"); element;
         element = element->NextSiblingElement("panel"))
    {
        const std::string kind = Attribute(element, "name");
        // Filtering comes before the lookup, so a hidden kind without a creator causes no warning.
        if (!IsKindShown(kind))
            continue;
        auto creator = Kinds().find(kind);
        if (creator == Kinds().end())
        {
            LogWarning("Panels file " + fileName + ": no panel of the kind \"" + kind + "\"; skipped");
            continue;
        }
        Entry entry;
        entry.kind = kind;
        entry.panel = creator->second(count, context);
        if (!entry.panel)
            continue;
        // With two elements of one kind, later creators see the newer panel, while both stay in
        // the result.
        created[kind] = entry.panel;
        entry.panel->Load(element);
        const std::string first = Attribute(element, "stateName");
        if (first != "none")
        {
            entry.listed = true;
            std::set<std::string>& regimes = entry.panel->GetModes();
            // Drops regimes the panel may have given itself; with "none" they are left as they
            // are.
            regimes.clear();
            auto add = [&](const std::string& regime)
            {
                if (known.count(regime))
                    regimes.insert(regime);
                else
                    LogWarning("Panels file " + fileName + ": panel \"" + kind + "\" names no regime \"" + regime +
                               "\"");
            };
            add(first);
            // Stops at the first gap: with stateName3, stateName4 and stateName6, the last is not
            // read.
            for (int n = 3; element->Attribute(("stateName" + std::to_string(n)).c_str()); ++n)
                add(Attribute(element, "stateName" + std::to_string(n)));
        }
        entries.push_back(entry);
        // Counts only panels really made: of "cursor", a hidden "prequel" and "food", the first
        // gets priority 0 and "food" gets 1.
        ++count;
    }
    return entries;
}
} // namespace PanelsFile

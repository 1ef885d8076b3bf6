// The base data: resource descriptions of everything made here, the game's description tables,
// the saved-game template and the profile template; then the hand-written files of base/
// (scripts, settings, layers) copied as they are.
#include "Catalogue.h"
#include "ContentKit.h"
#include "DecorationLooks.h"
#include "TankScreenPictures.h"

#include <algorithm>

#include <dirent.h>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace Content
{

namespace
{
void WriteFontDescriptions(Output& out)
{
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\"?>\n<Resources>\n  <Fonts>\n";
    for (const FontSpec& f : Fonts())
        xml << "    <font name=\"" << f.name << "\"/>\n";
    xml << "    <font name=\"default\" aliasOf=\"Floraless15_white\"/>\n";
    xml << "  </Fonts>\n</Resources>\n";
    out.Write("resources/Fonts.xml", xml.str());
}

void WriteTextureDescriptions(Output& out)
{
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\"?>\n<Resources>\n";
    for (const SheetEntry& s : SheetEntries())
        xml << "  <Sheets group=\"" << s.group << "\">\n    <sheet id=\"" << s.id << "\" path=\"" << s.path
            << "\" xml=\"" << s.xml << "\" biteMask=\"true\"/>\n  </Sheets>\n";
    // One section per group, in the order the groups first appear.
    std::vector<std::string> groups;
    for (const TextureEntry& t : TextureEntries())
        if (std::find(groups.begin(), groups.end(), t.group) == groups.end())
            groups.push_back(t.group);
    for (const std::string& group : groups)
    {
        xml << "  <Textures group=\"" << group << "\" upload=\"false\">\n";
        for (const TextureEntry& t : TextureEntries())
            if (t.group == group)
                xml << "    <texture id=\"" << t.id << "\" path=\"" << t.path << "\""
                    << (t.hitMask ? " biteMask=\"true\"" : "") << "/>\n";
        xml << "  </Textures>\n";
    }
    xml << "  <TexturesCube group=\"Common\" upload=\"false\">\n"
           "    <textureCube id=\"Cubemap\" path=\"textures/Cubemap.dds\"/>\n  </TexturesCube>\n";
    xml << "</Resources>\n";
    out.Write("resources/Textures.xml", xml.str());
}

void WriteSoundDescriptions(Output& out)
{
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\"?>\n<Resources>\n  <Sounds basePath=\"sounds/\" mode=\"cache\">\n";
    for (const SoundSpec& s : Sounds())
    {
        xml << "    <sample id=\"" << s.id << "\" path=\"" << s.id << ".ogg\"";
        if (s.mix > 0)
            xml << " mix=\"" << s.mix << "\"";
        xml << "/>\n";
    }
    xml << "  </Sounds>\n  <Sounds basePath=\"music/\" mode=\"stream\">\n"
           "    <sample id=\"Theme\" path=\"Theme.ogg\" volumeMode=\"music\" pausable=\"false\"/>\n"
           "  </Sounds>\n</Resources>\n";
    out.Write("resources/Sounds.xml", xml.str());
}

void WriteModelDescriptions(Output& out)
{
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\"?>\n<Resources>\n";
    // The device programs (GLSL in shaders/, written by hand). With "SkinningDefault" the models
    // skin on the device, and the tank's fish draw through the fog program "FishFog" (their fins
    // and eyes by fixed function under the same fog); the skinned programs clip by gl_ClipVertex,
    // so the encyclopedia's clipped fish view keeps the body, and draw unlit while the device's
    // lighting is off, as the game draws its models. The collectibles' shine, the tutorial light
    // and the water's "Ripple" (the tank drawn through its scene target at the quality that asks
    // for post effects) are in use.
    // "RippleStill" is what "Ripple" draws while the water holds no ripple, for less work a pixel.
    static const char* const shaders[] = {"SkinningDefault", "FishFog", "SpriteFog", "FishPick",
                                          "TutorialLight",   "XpStar",  "Ripple",    "RippleStill"};
    xml << "  <Shaders group=\"Common\">\n";
    for (const char* shader : shaders)
        xml << "    <shader id=\"" << shader << "\" vs=\"shaders/" << shader << ".vsh\" ps=\"shaders/" << shader
            << ".psh\"/>\n";
    xml << "  </Shaders>\n  <ModelAnimations group=\"Fishes\">\n";
    for (const FishSpec& f : Fishes())
        xml << "    <animation id=\"" << f.name << "\" path=\"models/fish/" << f.name << ".xml\"/>\n";
    xml << "  </ModelAnimations>\n  <ModelAnimations group=\"Common\">\n";
    for (const ModelSpec& m : CollectibleModels())
        xml << "    <animation id=\"" << m.id << "\" path=\"" << m.path << "\">\n      <scaling x=\"" << Number(m.scale)
            << "\" y=\"" << Number(m.scale) << "\" z=\"" << Number(m.scale) << "\"/>\n    </animation>\n";
    xml << "  </ModelAnimations>\n</Resources>\n";
    out.Write("resources/Models.xml", xml.str());
}

// The profile of a new player: every background with "Default" and its upgrades, the first one
// bought; one tank with the first background; the achievement definitions.

// The new player's first tank: a fish of each of the first three species and four decorations on
// the floor, spread over the width and a few depths of the tank. The fish arrive hungry.
static std::string DemoTankItems()
{
    // Two fish: a first tank holds three until it wins a cup, so the new player can buy one.
    static const char* const names[] = {"Sunny", "Dot"};
    static const char* const sexes[] = {"female", "male"};
    std::ostringstream xml;
    for (int i = 0; i < 2 && i < static_cast<int>(Fishes().size()); ++i)
        xml << "        <itemInfo name=\"" << Fishes()[i].name << "\" type=\"fish\" id=\"" << i << "\" fishName=\""
            << names[i] << "\" sex=\"" << sexes[i]
            << "\" satiety=\"0.000000\" age=\"0.000000\" stage=\"0\" pulchritude=\"1\"/>\n";
    static const float places[][2] = {{180.0f, -500.0f}, {420.0f, -800.0f}, {640.0f, -450.0f}, {860.0f, -650.0f}};
    for (int i = 0; i < 4 && i < static_cast<int>(Decorations().size()); ++i)
        xml << "        <itemInfo name=\"" << Decorations()[i].id << "\" type=\"" << Decorations()[i].kind
            << "\" sizeMultiplier=\"1.000000\" x=\"" << places[i][0] << ".000000\" y=\"0.000000\" z=\"" << places[i][1]
            << ".000000\" mirrored=\"false\" pulchritude=\"10\"/>\n";
    return xml.str();
}

std::string PlayerElement(const std::string& elementName, const std::string& name)
{
    std::ostringstream xml;
    xml << "  <" << elementName << (name.empty() ? "" : " name=\"" + name + "\"") << " currentTankIndex=\"0\">\n";
    xml << "    <DataElem name=\"AbsoluteLevelNumber\" type=\"int\" value=\"0\"/>\n"
           "    <DataElem name=\"Experience\" type=\"int\" value=\"0\"/>\n"
           "    <DataElem name=\"LevelNumber\" type=\"int\" value=\"0\"/>\n"
           "    <DataElem name=\"Money\" type=\"int\" value=\"500\"/>\n"
           "    <DataElem name=\"OptionsRelax\" type=\"bool\" value=\"0\"/>\n"
           "    <DataElem name=\"Rank\" type=\"int\" value=\"0\"/>\n"
           "    <DataElem name=\"Shells\" type=\"int\" value=\"0\"/>\n"
           "    <DataElem name=\"totalPlayerTime\" type=\"float\" value=\"0\"/>\n";
    xml << "    <FishIsBuyOnce>\n";
    for (int id = 0; id < 18; ++id)
        xml << "      <Fish id=\"" << id << "\" isBuyOnce=\"false\"/>\n";
    xml << "    </FishIsBuyOnce>\n    <ISpyTutorial/>\n    <Achievements>\n";
    for (const AchievementSpec& a : Achievements())
    {
        xml << "      <Achievement id=\"" << a.id << "\" progress=\"0\" intermediate=\"" << a.intermediate << "\"";
        if (a.staged)
            xml << " advanced=\"" << a.advanced << "\" expert=\"" << a.expert << "\" hasStage=\"1\"";
        if (a.oneSession)
            xml << " one_session=\"true\"";
        xml << " iconId=\"" << a.iconId << "\"/>\n";
    }
    xml << "    </Achievements>\n    <backgrounds>\n";
    std::vector<const BackgroundSpec*> sorted;
    for (const BackgroundSpec& b : Backgrounds())
        sorted.push_back(&b);
    std::sort(sorted.begin(), sorted.end(),
              [](const BackgroundSpec* a, const BackgroundSpec* b) { return std::string(a->name) < b->name; });
    for (const BackgroundSpec* b : sorted)
    {
        std::vector<std::string> upgrades(b->upgrades.begin(), b->upgrades.end());
        upgrades.push_back("Default");
        std::sort(upgrades.begin(), upgrades.end());
        xml << "      <" << b->name << ">\n";
        for (const std::string& u : upgrades)
            xml << "        <" << u << " bought=\""
                << (u == "Default" && b == &Backgrounds().front() ? "true" : "false") << "\"/>\n";
        xml << "      </" << b->name << ">\n";
    }
    xml << "    </backgrounds>\n    <TankInfos>\n"
        << "      <TankInfo id=\"1\" background=\"" << Backgrounds().front().name
        << "\" name=\"\" bought=\"true\" pollution=\"0.000000\" pulch_cup_complete=\"0\">\n"
        << DemoTankItems()
        << "      </TankInfo>\n    </TankInfos>\n    <itemInfosBuffer/>\n    <LevelMap iter=\"0\" level=\"0\">\n";
    for (const LevelSpec& l : Levels())
        xml << "      <Level id=\"" << l.id << "\"/>\n";
    xml << "    </LevelMap>\n    <LevelShownMap/>\n    <LastLevels/>\n    <buying_info/>\n    <history_info/>\n";
    xml << "  </" << elementName << ">\n";
    return xml.str();
}

// ---- the load screen's expected total ----
// The load screen's bar counts one step for every element of a description file the registry
// reads (a texture alias excepted), one for every text table, every layer and every particle
// system of an effects file. The first start expects what the start scripts load before they ask
// the load screen for a click: the files named in preload.lua, then in start.lua up to its
// "SaveTotalResourcesQuantity", following the gui.lua functions they call.

struct Tag
{
    std::string name;
    std::string attributes;
    bool closing = false;
    bool empty = false;
};

std::vector<Tag> Tags(const std::string& xml)
{
    std::vector<Tag> tags;
    size_t at = 0;
    while ((at = xml.find('<', at)) != std::string::npos)
    {
        if (xml.compare(at, 4, "<!--") == 0)
        {
            const size_t end = xml.find("-->", at);
            at = end == std::string::npos ? xml.size() : end + 3;
            continue;
        }
        const size_t end = xml.find('>', at);
        if (end == std::string::npos)
            break;
        std::string body = xml.substr(at + 1, end - at - 1);
        at = end + 1;
        if (body.empty() || body[0] == '?' || body[0] == '!')
            continue;
        Tag tag;
        tag.closing = body[0] == '/';
        tag.empty = body.back() == '/';
        if (tag.closing)
            body.erase(0, 1);
        if (tag.empty)
            body.pop_back();
        const size_t space = body.find_first_of(" \t\r\n");
        tag.name = body.substr(0, space);
        tag.attributes = space == std::string::npos ? "" : body.substr(space);
        tags.push_back(tag);
    }
    return tags;
}

int DescriptionSteps(const std::string& xml)
{
    static const std::map<std::string, std::string> elementOfSection = {
        {"Fonts", "font"},          {"Sheets", "sheet"},           {"Textures", "texture"},
        {"Textures2D", "texture2D"}, {"Textures3D", "texture3D"},   {"TexturesCube", "textureCube"},
        {"Animations", "animation"}, {"StreamingAnimations", "animation"}, {"ModelAnimations", "animation"},
        {"Shaders", ""},            {"Sounds", "sample"}};
    int steps = 0, depth = 0;
    std::string section;
    for (const Tag& tag : Tags(xml))
    {
        if (tag.closing)
        {
            --depth;
            continue;
        }
        if (depth == 1)
            section = tag.name;
        else if (depth == 2)
        {
            const auto rule = elementOfSection.find(section);
            if (rule != elementOfSection.end() && (rule->second.empty() || rule->second == tag.name) &&
                !(section.rfind("Textures", 0) == 0 && tag.attributes.find("aliasOf=") != std::string::npos))
                ++steps;
        }
        if (!tag.empty)
            ++depth;
    }
    return steps;
}

int CountElements(const std::string& xml, const std::string& name, int atDepth)
{
    int count = 0, depth = 0;
    for (const Tag& tag : Tags(xml))
    {
        if (tag.closing)
        {
            --depth;
            continue;
        }
        if (tag.name == name && (atDepth < 0 || depth == atDepth))
            ++count;
        if (!tag.empty)
            ++depth;
    }
    return count;
}

// The first quoted argument of a call on the line ("LoadResource(\"x\")"), empty when none.
std::string QuotedArgument(const std::string& line, const std::string& call)
{
    const size_t at = line.find(call + "(\"");
    if (at == std::string::npos)
        return "";
    const size_t start = at + call.size() + 2;
    const size_t end = line.find('"', start);
    return end == std::string::npos ? "" : line.substr(start, end - start);
}

class LoadCounter
{
  public:
    explicit LoadCounter(std::string root) : _root(std::move(root)) { ReadFunctions(Lines("gui.lua")); }

    // The top-level lines of a script up to the line holding the stop mark.
    void Script(const std::string& name, const std::string& stop)
    {
        int depth = 0;
        for (const std::string& line : Lines(name))
        {
            if (!stop.empty() && line.find(stop) != std::string::npos)
                return;
            if (depth == 0)
                Line(line, 0);
            depth += Opens(line) - Closes(line);
        }
    }
    int Steps() const { return _steps; }

  private:
    std::vector<std::string> Lines(const std::string& name) const
    {
        std::vector<std::string> lines;
        std::istringstream text(ReadTextFile(_root + "/" + name));
        for (std::string line; std::getline(text, line);)
        {
            const size_t comment = line.find("--");
            lines.push_back(comment == std::string::npos ? line : line.substr(0, comment));
        }
        return lines;
    }
    static int Words(const std::string& line, const std::vector<std::string>& words)
    {
        int count = 0;
        std::istringstream in(line);
        for (std::string word; in >> word;)
            for (const std::string& w : words)
                if (word == w || word.rfind(w + "(", 0) == 0)
                    ++count;
        return count;
    }
    static int Opens(const std::string& line) { return Words(line, {"function", "do", "then", "repeat"}) -
                                                       Words(line, {"elseif"}); }
    static int Closes(const std::string& line) { return Words(line, {"end", "until"}) + Words(line, {"end)"}); }

    void ReadFunctions(const std::vector<std::string>& lines)
    {
        std::string current;
        int depth = 0;
        for (const std::string& line : lines)
        {
            if (depth == 0 && line.rfind("function ", 0) == 0)
                current = line.substr(9, line.find('(') - 9);
            else if (depth > 0 && !current.empty())
                _functions[current].push_back(line);
            depth += Opens(line) - Closes(line);
            if (depth <= 0)
                depth = 0, current.clear();
        }
    }
    void Line(const std::string& line, int nesting)
    {
        std::string file;
        if (!(file = QuotedArgument(line, "LoadResource")).empty())
            _steps += DescriptionSteps(ReadTextFile(_root + "/" + file));
        else if (!(file = QuotedArgument(line, "LoadText")).empty())
            ++_steps;
        else if (!(file = QuotedArgument(line, "LoadLayers")).empty())
            _steps += CountElements(ReadTextFile(_root + "/" + file), "Layer", 1);
        else if (!(file = QuotedArgument(line, "LoadEffectsGroup")).empty() ||
                 !(file = QuotedArgument(line, "LoadEffects")).empty())
            _steps += CountElements(ReadTextFile(_root + "/" + file), "ParticleSystem", -1);
        else if (nesting < 8)
            for (const auto& function : _functions)
                if (line.find(function.first + "()") != std::string::npos &&
                    line.find("function " + function.first) == std::string::npos)
                    for (const std::string& inner : function.second)
                        Line(inner, nesting + 1);
    }

    std::string _root;
    std::map<std::string, std::vector<std::string>> _functions;
    int _steps = 0;
};

void WriteGameInfo(Output& out)
{
    LoadCounter counter(out.Root());
    counter.Script("preload.lua", "");
    counter.Script("start.lua", "SaveTotalResourcesQuantity");
    out.Write("GameInfo.xml",
              "<?xml version=\"1.0\"?>\n<root>\n"
              "  <GameInfo version_ispy=\"1\" totalResources=\"1\" totalResourcesISpy=\"" +
                  std::to_string(counter.Steps()) +
                  "\" totalResourcesSS=\"1\" "
              "totalResourcesISpy_SS=\"60\" speededLoadingTotalResources=\"1\">\n"
              "    <DataElem name=\"ConutBonusLevels\" type=\"int\" value=\"0\"/>\n"
              "    <DataElem name=\"FishPriceToExp\" type=\"float\" value=\"0.05\"/>\n"
              "    <DataElem name=\"PriceToExp\" type=\"float\" value=\"0.1\"/>\n"
              "    <DataElem name=\"PriceToPulch\" type=\"float\" value=\"1\"/>\n"
              "    <DataElem name=\"nextUniqueId\" type=\"int\" value=\"1\"/>\n"
              "    <DataElem name=\"first_start_for_ls\" type=\"bool\" value=\"1\"/>\n"
              "    <DataElem name=\"CurrentLSTips\" type=\"int\" value=\"0\"/>\n"
              "    <DataElem name=\"ageIncreasingMultiplierInGame\" type=\"float\" value=\"0.8\"/>\n"
              "    <DataElem name=\"oneSatietyDecreaseTimeInGame\" type=\"float\" value=\"0.8\"/>\n"
              "    <DataElem name=\"OFFSET_FOR_MOVE\" type=\"float\" value=\"30\"/>\n"
              "    <DataElem name=\"maxPollution\" type=\"float\" value=\"100\"/>\n"
              "    <DataElem name=\"DecorationSizeCoefficient\" type=\"float\" value=\"1\"/>\n"
              "    <DataElem name=\"SellingDecorationPriceMultiplier\" type=\"float\" value=\"0.5\"/>\n"
              "    <DataElem name=\"pollutionIncreasingMultiplierInGame\" type=\"float\" value=\"0.02\"/>\n"
              "    <DataElem name=\"totalGameTime\" type=\"float\" value=\"0\"/>\n"
              "  </GameInfo>\n  <Players/>\n  <ActivePlayer name=\"\"/>\n"
              "  <Screensaver player=\"\" id=\"-1\"/>\n</root>\n");
}

void WriteGameTables(Output& out)
{
    out.Write("EmptyPlayerInfo.xml", "<?xml version=\"1.0\"?>\n<root>\n" + PlayerElement("PlayerISpy", "") +
                                         PlayerElement("Player", "") + "</root>\n");

    std::ostringstream tanks;
    tanks << "<?xml version=\"1.0\"?>\n<TankUpgrades>\n";
    const int prices[] = {0, 1500, 4000, 9000};
    for (int i = 0; i < 4; ++i)
        tanks << "  <tank price=\"" << prices[i] << "\" maxFishes=\"" << 6 + 3 * i << "\" minRank=\"" << 1 + 2 * i
              << "\"/>\n";
    tanks << "</TankUpgrades>\n";
    out.Write("TankUpgrades.xml", tanks.str());

    std::ostringstream ranks;
    ranks << "<?xml version=\"1.0\"?>\n<ISpyExperience>\n";
    for (int i = 0; i < 10; ++i)
        ranks << "  <rank experience=\"" << (i == 0 ? 0 : 100 * i * i) << "\" money=\"" << 100 * i << "\"/>\n";
    ranks << "</ISpyExperience>\n";
    out.Write("ISpyExperience.xml", ranks.str());

    std::ostringstream bonus;
    bonus << "<?xml version=\"1.0\"?>\n<ISpyLevelBonus>\n";
    for (size_t i = 0; i < Levels().size(); ++i)
        bonus << "  <Level index=\"" << i << "\" bonus=\"" << 50 * (i + 1) << "\"/>\n";
    bonus << "</ISpyLevelBonus>\n";
    out.Write("ISpyLevelBonus.xml", bonus.str());

    std::ostringstream load;
    load << "<?xml version=\"1.0\"?>\n<LoadScreen>\n"
            "  <background textureId=\"LoadScreenBackground\"/>\n"
            "  <tank textureId=\"LoadScreenTank\" x=\"256\" y=\"240\"/>\n"
            "  <progressBar x=\"310\" y=\"110\">\n"
            "    <bottom textureId=\"ProgressBarBack\" x=\"0\" y=\"0\"/>\n"
            "    <progress textureId=\"ProgressBarFill\" x=\"4\" y=\"4\" w1=\"10\" w2=\"376\" w3=\"10\"/>\n"
            "  </progressBar>\n"
            "  <loading textId=\"LoadScreenLoading\" x=\"512\" y=\"150\"/>\n"
            "  <clickToContinue textId=\"LoadScreenClickToContinue\" x=\"512\" y=\"130\"/>\n"
            "  <introPoint x=\"512\" y=\"430\"/>\n"
            "  <ce textureId=\"StarXP\" x=\"940\" y=\"700\"/>\n"
            "</LoadScreen>\n";
    out.Write("ISpyLoadScreen.xml", load.str());
}

// The description tables of the catalogue: fish with their stages and store prices, the
// decorations, the backgrounds with their upgrades, and the common descriptions.
void WriteDescriptionTables(Output& out)
{
    // The store file with the fish prices is the store's (StorePictures.cpp).
    std::ostringstream fishes;
    fishes << "<?xml version=\"1.0\"?>\n<Fishes>\n";
    for (const FishSpec& f : Fishes())
    {
        fishes << "  <fish id=\"" << f.id << "\" maxSatiety=\"" << 10 + 2 * f.id << "\" animationId=\"" << f.name
               << "\" gregarious=\"" << (f.id % 2 ? "true" : "false") << "\" size=\"" << Number(f.length)
               << "\" storeSize=\"1\" storeShiftY=\"0\">\n"
               << "    <stages>\n"
               << "      <small money=\"" << 1 + f.id << "\" experience=\"2\" age=\"600\"/>\n"
               << "      <medium money=\"" << 3 + f.id << "\" experience=\"4\" age=\"3600\"/>\n"
               << "      <large money=\"" << 6 + 2 * f.id << "\" experience=\"8\" age=\"14400\"/>\n"
               << "    </stages>\n"
               << "    <centerShift x=\"0\" y=\"0\" z=\"0\"/>\n"
               << "    <eyesShift x=\"" << Number(-0.34f * f.length * FISH_MODEL_UNITS) << "\" y=\""
               << Number(0.15f * f.height * f.length * FISH_MODEL_UNITS) << "\" z=\"0\"/>\n"
               << "    <throatShift x=\"" << Number(-0.3f * f.length * FISH_MODEL_UNITS) << "\" y=\"0\" z=\"0\"/>\n"
               << "    <mouthShift x=\"" << Number(-0.5f * f.length * FISH_MODEL_UNITS) << "\" y=\"0\" z=\"0\"/>\n"
               << "    <balloonShift x=\"0\" y=\"" << Number(0.5f * f.height * f.length * FISH_MODEL_UNITS + 20.0f)
               << "\" z=\"0\"/>\n"
               << "    <specificAnimations>\n";
        // The whole-body tricks every demo model carries (Models.cpp), by the names scripts ask for.
        for (const char* trick : {"laughs", "sneezing", "greet", "wink", "dancing"})
            fishes << "      <animation event=\"" << trick << "\" name=\"" << trick << "\"/>\n";
        // The trick a species shows when the player clicks it, in the tank and in the encyclopedia.
        static const char* const clickTricks[] = {"greet", "laughs", "dancing", "wink", "sneezing"};
        fishes << "      <animation event=\"onFishClick\" name=\"" << clickTricks[f.id % 5] << "\"/>\n";
        fishes << "    </specificAnimations>\n  </fish>\n";
    }
    fishes << "</Fishes>\n";
    out.Write("ISpyFishes.xml", fishes.str());

    std::ostringstream decorations;
    decorations << "<?xml version=\"1.0\"?>\n<Decorations>\n";
    int index = 0;
    for (const DecorationSpec& d : Decorations())
    {
        const char* theme = index < 5 ? "WildWest" : "FairyTale";
        decorations << "  <" << d.id << " t=\"" << d.kind << "\" theme=\"" << theme << "\" price=\"" << d.price
                    << "\" minRank=\"" << index / 3 << "\" buyExp=\"" << d.price / 10 << "\">\n"
                    << DecorationLook(d) << "  </" << d.id << ">\n";
        ++index;
    }
    decorations << "</Decorations>\n";
    out.Write("ISpyDecorations.xml", decorations.str());

    out.Write("ISpyTankBackgrounds.xml", BackgroundsFileText());

    out.Write("CommonDescriptions.xml", "<?xml version=\"1.0\"?>\n<CommonDescriptions>\n" + DecorationPanelElement() +
                                            UpgradeDescriptions() + "</CommonDescriptions>\n");
}

void CopyTree(Output& out, const std::string& root, const std::string& relative)
{
    const std::string folder = relative.empty() ? root : root + "/" + relative;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
    {
        const std::string child = relative.empty() ? name : relative + "/" + name;
        struct stat info;
        if (stat((root + "/" + child).c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
            CopyTree(out, root, child);
        else
            out.Write(child, ReadTextFile(root + "/" + child));
    }
}
} // namespace

void WriteBaseData(Output& out, const std::string& baseFolder)
{
    WriteFontDescriptions(out);
    WriteTextureDescriptions(out);
    WriteSoundDescriptions(out);
    WriteModelDescriptions(out);
    WriteGameTables(out);
    WriteDescriptionTables(out);
    CopyTree(out, baseFolder, "");
    // Last: it reads what the start scripts load.
    WriteGameInfo(out);
}

} // namespace Content

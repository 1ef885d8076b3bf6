// brinemoor_datacheck: every name that the program or a data set asks for must exist in the data
// set. It reads the data set (description files, text tables, the popup file, the layer and panel
// files, the scripts) for the names it holds, reads the program's sources for the names the
// program registers (panel kinds, widget types, script bindings), then walks every asker: string
// literals handed to the lookups of the sources (the tables below), attributes and elements of
// the data's XML, and calls in the data's scripts. Each dangling name is printed with the file and
// line that asks for it; the exit code is 1 when there is one.
//
// Usage: brinemoor_datacheck DATA_FOLDER [SOURCE_FOLDER]
// Without a source folder only the data set's own askers are checked.
//
// A name that is built at run time (an id plus a number, a prefix plus a script's variable) is
// checked only for its literal parts where the tables say so; the rest cannot be known here.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
enum Kind
{
    TEXT,
    TEXTURE,
    TEXTURE_BASE,
    ANIMATION,
    MODEL,
    SOUND,
    FONT,
    SHADER,
    EFFECT,
    FILE_PATH,
    POPUP,
    LAYER,
    PANEL_KIND,
    WIDGET_TYPE,
    LAYER_OBJECT_TYPE,
    SCRIPT_FUNCTION,
    FISH_METHOD,
    FISH_SPECIES,
    KIND_COUNT
};

const char* const KIND_NAMES[KIND_COUNT] = {"text",     "texture",         "button look",   "animation",     "model",
                                            "sound",    "font",            "shader",        "effect",
                                            "file",     "popup",           "layer",         "panel kind",
                                            "widget type", "layer object type", "script function", "fish method",
                                            "fish species"};

// What a data set holds and the program registers.
std::set<std::string> g_known[KIND_COUNT];

struct Asker
{
    Kind kind;
    std::string name;
    std::string file; // as printed
    int line;
    std::string how;
};
std::vector<Asker> g_askers;

struct SourceFile
{
    std::string shown; // the path as printed
    std::string relative;
    std::vector<std::string> lines;
};

std::vector<std::string> ReadLines(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<SourceFile> CollectFiles(const fs::path& root, const std::string& shownRoot,
                                     const std::vector<std::string>& extensions)
{
    std::vector<SourceFile> files;
    if (!fs::is_directory(root))
        return files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
    {
        if (!entry.is_regular_file())
            continue;
        const std::string extension = entry.path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end())
            continue;
        SourceFile file;
        file.relative = fs::relative(entry.path(), root).generic_string();
        file.shown = shownRoot + "/" + file.relative;
        file.lines = ReadLines(entry.path());
        files.push_back(std::move(file));
    }
    std::sort(files.begin(), files.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.relative < b.relative; });
    return files;
}

void Ask(Kind kind, std::string name, const SourceFile& file, int lineIndex, const std::string& how)
{
    g_askers.push_back({kind, std::move(name), file.shown, lineIndex + 1, how});
}

// Runs the pattern over every line; group 1 of each match is a name of the kind.
void AskAll(const std::vector<SourceFile>& files, Kind kind, const std::regex& pattern, const std::string& how,
            const std::string& suffix = "")
{
    for (const SourceFile& file : files)
        for (size_t i = 0; i < file.lines.size(); ++i)
        {
            const std::string& line = file.lines[i];
            for (std::sregex_iterator it(line.begin(), line.end(), pattern), end; it != end; ++it)
                Ask(kind, (*it)[1].str() + suffix, file, int(i), how);
        }
}

// Every match of group 1 over the files; only lines holding the hint are matched.
void Collect(const std::vector<SourceFile>& files, Kind kind, const std::regex& pattern, const char* hint = "")
{
    for (const SourceFile& file : files)
        for (const std::string& line : file.lines)
            if (line.find(hint) != std::string::npos)
                for (std::sregex_iterator it(line.begin(), line.end(), pattern), end; it != end; ++it)
                g_known[kind].insert((*it)[1].str());
}

std::string DropHash(const std::string& name)
{
    return !name.empty() && name[0] == '#' ? name.substr(1) : name;
}

// ---- what the data set holds ----

// Resource description files: root "Resources", sections by kind. Section tags are tracked line
// by line (the generator writes one element a line, sections may share a line with elements).
void ReadDescriptions(const std::vector<SourceFile>& xml)
{
    static const std::regex tag("<(/?)([A-Za-z0-9]+)([^>]*)>");
    static const std::regex idAttribute("\\bid=\"([^\"]*)\"");
    static const std::regex nameAttribute("\\bname=\"([^\"]*)\"");
    for (const SourceFile& file : xml)
    {
        bool isDescription = false;
        for (const std::string& line : file.lines)
            if (line.find("<Resources") != std::string::npos)
                isDescription = true;
        if (!isDescription)
            continue;
        std::string section;
        for (const std::string& line : file.lines)
            for (std::sregex_iterator it(line.begin(), line.end(), tag), end; it != end; ++it)
            {
                const std::string name = (*it)[2].str();
                const std::string attributes = (*it)[3].str();
                if ((*it)[1].length() > 0)
                {
                    if (name == section)
                        section.clear();
                    continue;
                }
                static const std::set<std::string> sections = {
                    "Fonts",      "Sheets",          "Textures",   "Textures2D", "Textures3D", "TexturesCube",
                    "Animations", "StreamingAnimations", "ModelAnimations", "Shaders", "Sounds"};
                if (sections.count(name))
                {
                    section = name;
                    continue;
                }
                std::smatch id;
                if (section == "Fonts" && name == "font" && std::regex_search(attributes, id, nameAttribute))
                    g_known[FONT].insert(id[1].str());
                if (!std::regex_search(attributes, id, idAttribute))
                    continue;
                const std::string value = DropHash(id[1].str());
                if (section.rfind("Textures", 0) == 0)
                    g_known[TEXTURE].insert(value);
                else if (section == "Animations" || section == "StreamingAnimations")
                    g_known[ANIMATION].insert(value);
                else if (section == "ModelAnimations")
                    g_known[MODEL].insert(value);
                else if (section == "Shaders")
                    g_known[SHADER].insert(value);
                else if (section == "Sounds" && name == "sample")
                    g_known[SOUND].insert(value);
            }
    }
}

// Text tables: the first cell of every row (the OpenDocument content form the generator writes;
// rows may span lines, so the file is read whole).
void ReadTexts(const fs::path& data)
{
    const fs::path folder = data / "text";
    if (!fs::is_directory(folder))
        return;
    static const std::regex row("<table:table-row>\\s*<table:table-cell[^>]*>(?:<text:p>([^<]*)</text:p>)?");
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    {
        const std::string text = ReadAll(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), row), end; it != end; ++it)
            g_known[TEXT].insert((*it)[1].str());
    }
}

// The popup file: every child element of the root is a popup.
void ReadPopups(const fs::path& data)
{
    const std::string text = ReadAll(data / "DEzeDuzari.xml");
    // Children of the root only: track the depth.
    static const std::regex tag("<(/?)([A-Za-z_][A-Za-z0-9_]*)[^>]*?(/?)>");
    int depth = 0;
    std::string cleaned = std::regex_replace(text, std::regex("<!--[\\s\\S]*?-->|<\\?[^>]*\\?>"), "");
    for (std::sregex_iterator it(cleaned.begin(), cleaned.end(), tag), end; it != end; ++it)
    {
        const bool closing = (*it)[1].length() > 0;
        const bool empty = (*it)[3].length() > 0;
        if (closing)
        {
            --depth;
            continue;
        }
        if (depth == 1)
            g_known[POPUP].insert((*it)[2].str());
        if (!empty)
            ++depth;
    }
}

// Particle effect files: <Effect name="...">.
void ReadEffects(const std::vector<SourceFile>& xml)
{
    Collect(xml, EFFECT, std::regex("<Effect\\s+name=\"([^\"]+)\""));
}

void ReadScripts(const std::vector<SourceFile>& lua)
{
    Collect(lua, SCRIPT_FUNCTION, std::regex("^\\s*function\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*\\("));
    // A global assigned at the top level ("Init_X = InitShared") may be a function too.
    Collect(lua, SCRIPT_FUNCTION, std::regex("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*function\\b"));
    Collect(lua, SCRIPT_FUNCTION, std::regex("^([A-Za-z_][A-Za-z0-9_]*)\\s*=[^=]"));
}

// The species file: a species' index is its place in the file.
void ReadSpecies(const fs::path& data)
{
    const std::string text = ReadAll(data / "ISpyFishes.xml");
    static const std::regex fish("<fish\\s");
    const long count = std::distance(std::sregex_iterator(text.begin(), text.end(), fish), std::sregex_iterator());
    for (long i = 0; i < count; ++i)
        g_known[FISH_SPECIES].insert(std::to_string(i));
}

void ReadDataFiles(const fs::path& data)
{
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data))
        if (entry.is_regular_file())
            g_known[FILE_PATH].insert(fs::relative(entry.path(), data).generic_string());
}

// ---- what the program registers ----

void ReadRegistrations(const std::vector<SourceFile>& sources)
{
    Collect(sources, PANEL_KIND, std::regex("RegisterKind\\(\\s*\"([^\"]+)\""), "RegisterKind");
    // RegisterKind(  on its own line, the kind on the next: join the pairs.
    for (const SourceFile& file : sources)
        for (size_t i = 0; i + 1 < file.lines.size(); ++i)
            if (file.lines[i].find("RegisterKind(") != std::string::npos &&
                std::regex_search(file.lines[i], std::regex("RegisterKind\\(\\s*$")))
            {
                std::smatch kind;
                if (std::regex_search(file.lines[i + 1], kind, std::regex("^\\s*\"([^\"]+)\"")))
                    g_known[PANEL_KIND].insert(kind[1].str());
            }
    Collect(sources, WIDGET_TYPE, std::regex("WidgetFactory::Register\\(\\s*\"([^\"]+)\""), "Register");
    for (const SourceFile& file : sources)
        if (file.relative.find("LayeredAnimationObjects") != std::string::npos)
            for (const std::string& line : file.lines)
            {
                std::smatch kind;
                if (std::regex_search(line, kind, std::regex("kind == \"([A-Za-z]+)\"")))
                    g_known[LAYER_OBJECT_TYPE].insert(kind[1].str());
            }
    Collect(sources, FISH_METHOD, std::regex("\\bdef\\(\\s*\"([A-Za-z_0-9]+)\""), "def(");
    Collect(sources, FISH_METHOD, std::regex("\\.property\\(\\s*\"([A-Za-z_0-9]+)\""), ".property(");
    // Functions set on a bound class's table by hand, as the variable set's widget accessors are.
    Collect(sources, FISH_METHOD, std::regex("\\w+\\[\"([A-Za-z_0-9]+)\"\\]\\s*=\\s*globals\\("), "\"] = globals(");
    // The part getters set on the fish class after its registration.
    Collect(sources, FISH_METHOD, std::regex("AddToFishClass\\(\\s*\\w+\\s*,\\s*\"([A-Za-z_0-9]+)\""), "AddToFishClass(");
}

// ---- the askers ----

// String literals the program hands to a lookup by name. A trailing "+" (the name goes on at run
// time) makes the literal a prefix that is not checked.
struct SourcePattern
{
    Kind kind;
    const char* call; // the call up to its opening parenthesis ("*": any letters)
    int argument;     // which string argument is the name (0 the first)
};

const SourcePattern SOURCE_PATTERNS[] = {
    // Texts.
    {TEXT, "GetText", 0},
    {TEXT, "GetTextPtr", 0},
    {TEXT, "TextOf", 0},
    {TEXT, "PlainText", 0},
    // A text's style (its font, size and colour) by the text's id.
    {TEXT, "TextPrinter", 0},
    {TEXT, "StyleOf", 0},
    {TEXT, "FontHeightOf", 0},
    // Fonts made current by name.
    {FONT, "BindFont", 0},
    // Textures, by id ("#" is dropped by the registry).
    {TEXTURE, "GetTexture", 0},
    {TEXTURE, "TextureNamed", 0},
    // Sounds.
    {SOUND, "PlaySample", 0},
    {SOUND, "PlayTankSample", 0},
    {SOUND, "PlayWidgetSample", 0},
    {SOUND, "ISpyPlay::Sample", 0},
    // Shaders and particle effects.
    {SHADER, "GetShader", 0},
    {ANIMATION, "GetAnimation", 0},
    {MODEL, "GetModelAnimation", 0},
    {EFFECT, "AddEffect", 0},
    // Files of the data set the program opens by name.
    {FILE_PATH, "LoadFromFileSystem", 0},
    {FILE_PATH, "LuaDoFile", 0},
    {FILE_PATH, "LoadFile", 0},
    // Popups of the popup file.
    {POPUP, "OpenPopup", 0},
    {POPUP, "PopupInitMessage", 1},
    {POPUP, "PopupInit", 1},
    // Layers of the layer files.
    {LAYER, "getLayer", 0},
    {LAYER, "pushLayer", 0},
    {LAYER, "SendToLayer", 0},
    {LAYER, "SendToLayerWidget", 0},
    // Panels of the panels file, by their registered kind.
    {PANEL_KIND, "GetNamedPanel", 0},
    {PANEL_KIND, "SwitchRegime", -1},
    // The call-by-name helpers: the global functions of the data's scripts.
    {SCRIPT_FUNCTION, "CallLuaFunction", 0},
    {SCRIPT_FUNCTION, "CallLuaFunctionMessage", 0},
    {SCRIPT_FUNCTION, "CallLuaFunctionInt", 0},
    {SCRIPT_FUNCTION, "CallLuaFunctionWithInt", 0},
    {SCRIPT_FUNCTION, "CallLuaFunctionIntForScript", 0},
    {SCRIPT_FUNCTION, "CallLuaFunctionWithIntForScript", 0},
    {SCRIPT_FUNCTION, "CallLuaFunctionStdString", 0},
    {SCRIPT_FUNCTION, "CallLuaFunctionObj", 0},
    {SCRIPT_FUNCTION, "CallScript", 0},
    {SCRIPT_FUNCTION, "CallAnimationFunction", 0},
    {SCRIPT_FUNCTION, "TankScript::Call*", 0},
    {SCRIPT_FUNCTION, "FishScript::Call*", 0},
    {SCRIPT_FUNCTION, "FishScript::Ask*", 0},
    // A fish action: its start and its end function (the program's own actions excepted).
    {SCRIPT_FUNCTION, "AddActionToQueue", 0},
    {SCRIPT_FUNCTION, "AddActionToQueue", 1},
};

// A fish behaviour's name: the behaviour's hooks "Init_" and "Finish_" + the name are script
// functions.
void AskBehaviourHooks(const std::vector<SourceFile>& files, const std::regex& pattern)
{
    for (const SourceFile& file : files)
        for (size_t i = 0; i < file.lines.size(); ++i)
        {
            const std::string& line = file.lines[i];
            if (line.find("BEHAVIOUR_") == std::string::npos)
                continue;
            for (std::sregex_iterator it(line.begin(), line.end(), pattern), end; it != end; ++it)
                for (const char* hook : {"Init_", "Finish_"})
                    Ask(SCRIPT_FUNCTION, hook + (*it)[1].str(), file, int(i), "behaviour hook");
        }
}

// The string literals of a call's arguments: the n-th argument when it is a plain literal (not
// followed by "+", which builds the name at run time).
bool LiteralArgument(const std::string& arguments, int index, std::string& name)
{
    int depth = 0, current = 0;
    size_t start = 0;
    for (size_t i = 0; i <= arguments.size(); ++i)
    {
        const char c = i < arguments.size() ? arguments[i] : ')';
        if (c == '"')
        {
            const size_t close = arguments.find('"', i + 1);
            if (close == std::string::npos)
                return false;
            i = close;
            continue;
        }
        if (c == '(' || c == '{' || c == '[')
            ++depth;
        else if ((c == ')' || c == '}' || c == ']') && depth > 0)
            --depth;
        else if ((c == ',' && depth == 0) || (c == ')' && depth == 0))
        {
            if (current == index)
            {
                static const std::regex literal("^\\s*\"([^\"\\\\]+)\"\\s*$");
                std::smatch match;
                const std::string argument = arguments.substr(start, i - start);
                if (!std::regex_match(argument, match, literal))
                    return false;
                name = match[1].str();
                return true;
            }
            if (c == ')')
                return false;
            ++current;
            start = i + 1;
        }
    }
    return false;
}

bool GuardedLayer(const SourceFile& file, size_t lineIndex, const std::string& name)
{
    for (size_t i = lineIndex >= 3 ? lineIndex - 3 : 0; i <= lineIndex; ++i)
        for (const char* guard : {"isLayerLoaded(\"", "isLayerOnScreen(\""})
            if (file.lines[i].find(guard + name + "\"") != std::string::npos)
                return true;
    return false;
}

// Names the program asks for only after asking whether the data has them, and that the demo data
// leaves out on purpose. Each says why; the list is kept short.
struct AllowedAbsence
{
    Kind kind;
    const char* name;
    const char* reason;
};
const std::vector<AllowedAbsence> ALLOWED_ABSENT = {};

const char* AllowedAbsent(const Asker& asker)
{
    for (const AllowedAbsence& allowed : ALLOWED_ABSENT)
        if (asker.kind == allowed.kind && asker.name == allowed.name)
            return allowed.reason;
    return nullptr;
}

// Fish species by their index in the species file: the literal indices the program shows.
const char* const SPECIES_PATTERNS[] = {
    "speciesIndex\\s*=\\s*([0-9]+)\\s*;", // a display fish of a screen
    "\\bnew Fish\\(\\s*([0-9]+)\\s*,", // the extras screen's fish
};

void AskSources(const std::vector<SourceFile>& sources)
{
    for (const char* pattern : SPECIES_PATTERNS)
        AskAll(sources, FISH_SPECIES, std::regex(pattern), "species index");
    // The behaviours the program sets: by SetBehaviour, as the first behaviour of a fish, or as a
    // named constant (a comparison with a behaviour's name sets nothing).
    // A popup group's Init names its popup of the popup file ("name"; other messages use the
    // variable for other things, so only a name of a popup counts).
    AskAll(sources, POPUP, std::regex("setString\\(\\s*\"name\"\\s*,\\s*\"([A-Za-z0-9_]*Popup[0-9]*)\"\\s*\\)"),
           "popup Init");
    AskBehaviourHooks(sources,
                      std::regex("(?:SetBehaviour\\(\\s*|\\bname\\s*=\\s*|_BEHAVIOUR\\s*=\\s*)\"(BEHAVIOUR_[A-Z_]+)\""));
    for (const SourcePattern& pattern : SOURCE_PATTERNS)
    {
        std::string literal = pattern.call;
        std::string expression = "\\b";
        for (char c : literal)
            expression += c == '*' ? std::string("[A-Za-z]*") : std::string(1, c);
        literal = literal.substr(0, literal.find('*'));
        const std::regex call(expression + "\\(");
        for (const SourceFile& file : sources)
            for (size_t i = 0; i < file.lines.size(); ++i)
            {
                const std::string& line = file.lines[i];
                if (line.find(literal) == std::string::npos)
                    continue;
                for (std::sregex_iterator it(line.begin(), line.end(), call), end; it != end; ++it)
                {
                    // The whole name must match: "CallLuaFunction" is not "CallLuaFunctionMessage".
                    const size_t after = size_t(it->position(0) + it->length(0));
                    std::string arguments = line.substr(after);
                    // A call whose arguments go on to the next lines: join two more.
                    for (size_t more = 1; more <= 2 && i + more < file.lines.size(); ++more)
                        arguments += " " + file.lines[i + more];
                    std::string name;
                    if (pattern.argument < 0)
                    {
                        // SwitchRegime names a regime; only the regimes that are panels count.
                        if (LiteralArgument(arguments, 0, name) && (name == "Design" || name == "Backgrounds"))
                            Ask(pattern.kind, name, file, int(i), pattern.call);
                        continue;
                    }
                    if (!LiteralArgument(arguments, pattern.argument, name))
                        continue;
                    if (std::string(pattern.call) == "AddActionToQueue" && name.rfind("INTERNAL_ACTION_", 0) == 0)
                        continue;
                    if (line.find("//") != std::string::npos && line.find("//") < size_t(it->position(0)))
                        continue;
                    // A layer the code looks for only once it knows the layer is there is optional.
                    if (pattern.kind == LAYER && GuardedLayer(file, i, name))
                        continue;
                    Ask(pattern.kind, pattern.kind == TEXTURE ? DropHash(name) : name, file, int(i), pattern.call);
                }
            }
    }
}

// Attributes of the data's XML that name a resource.
struct AttributePattern
{
    Kind kind;
    const char* attribute;
    const char* suffixes; // space separated; a base name gets each (textureIdBase + "Up" ...)
};

const AttributePattern ATTRIBUTE_PATTERNS[] = {
    {TEXT, "textId", ""},
    {TEXT, "text_id", ""},
    {TEXT, "moneyTextId", ""},
    {TEXT, "textIdUp", ""},
    {TEXT, "textIdOver", ""},
    {TEXT, "textIdDown", ""},
    {TEXTURE, "textureId", ""},
    {TEXTURE, "texId", ""},
    {TEXTURE, "texID", ""},
    {TEXTURE, "iconTextureId", ""},
    {TEXTURE, "shadowTextureId", ""},
    {TEXTURE, "mainTextureId", ""},
    {TEXTURE, "backgroundTextureId", ""},
    {TEXTURE, "textureInactiveId", ""},
    {TEXTURE, "previewTextureId", ""},
    {TEXTURE, "upTextureId", ""},
    {TEXTURE, "downTextureId", ""},
    {TEXTURE, "notBoughtIconTextureId", ""},
    {TEXTURE, "maxUpgradedIconTextureId", ""},
    {TEXTURE, "lightTextureId", ""},
    {TEXTURE, "fogTextureId", ""},
    {TEXTURE, "bottomTextureId", ""},
    {TEXTURE, "front_tex", ""},
    {TEXTURE, "base_tex", ""},
    {TEXTURE, "bubbleTex", ""},
    {TEXTURE, "iconId", ""},
    // A fish species' model.
    {MODEL, "animationId", ""},
    {EFFECT, "effectId", ""},
    // A button's look: a base name the button adds its states to.
    {TEXTURE_BASE, "textureIdBase", ""},
    {TEXTURE_BASE, "textureBase", ""},
    {ANIMATION, "startCoinAnimationId", ""},
    {ANIMATION, "endCoinAnimationId", ""},
    {FONT, "font", ""},
    {FONT, "icon_font", ""},
};

void AskXml(const std::vector<SourceFile>& xml)
{
    for (const AttributePattern& pattern : ATTRIBUTE_PATTERNS)
    {
        const std::regex attribute(std::string("\\s") + pattern.attribute + "=\"([^\"]*)\"");
        std::vector<std::string> suffixes;
        std::istringstream words(pattern.suffixes);
        for (std::string word; words >> word;)
            suffixes.push_back(word);
        if (suffixes.empty())
            suffixes.push_back("");
        for (const SourceFile& file : xml)
        {
            if (file.relative.rfind("text/", 0) == 0 || file.relative.rfind("font/", 0) == 0)
                continue;
            // The hidden-object tutorial's "prefixResourceId" goes before the text and texture ids
            // of its helpers; the concept-art pages' before their caption's text id and the viewer's
            // contents panel.
            std::string prefix, prefixOwner;
            static const std::regex prefixed("<([A-Za-z_][A-Za-z0-9_]*)[^>]*\\sprefixResourceId=\"([^\"]*)\"");
            for (size_t i = 0; i < file.lines.size(); ++i)
            {
                const std::string& line = file.lines[i];
                std::smatch owner;
                if (line.find("prefixResourceId") != std::string::npos && std::regex_search(line, owner, prefixed) &&
                    (owner[1].str() == "ISpyTutorialWidget" || owner[1].str() == "ConceptArtWidget"))
                {
                    prefixOwner = owner[1].str();
                    prefix = owner[2].str();
                    continue;
                }
                if (!prefixOwner.empty() && line.find("</" + prefixOwner + ">") != std::string::npos)
                    prefix.clear(), prefixOwner.clear();
                if (line.find(std::string(pattern.attribute) + "=\"") == std::string::npos)
                    continue;
                for (std::sregex_iterator it(line.begin(), line.end(), attribute), end; it != end; ++it)
                {
                    const std::string value = DropHash((*it)[1].str());
                    if (value.empty())
                        continue;
                    Kind kind = pattern.kind;
                    // The scroll buttons of a list take their textureId as a base.
                    if (kind == TEXTURE && std::regex_search(line.substr(0, size_t(it->position(0))),
                                                             std::regex("<scroll(Up|Down)Button(\\s[^>]*)?$")))
                        kind = TEXTURE_BASE;
                    // The concept-art viewer's contents panel takes the prefix as well.
                    const bool prefixes = kind == TEXT || (kind == TEXTURE && prefixOwner == "ISpyTutorialWidget") ||
                                          (kind == TEXTURE && prefixOwner == "ConceptArtWidget" &&
                                           line.find("<PanelContents") != std::string::npos);
                    const std::string full = prefixes ? prefix + value : value;
                    for (const std::string& suffix : suffixes)
                        Ask(kind, full + suffix, file, int(i), pattern.attribute);
                }
            }
        }
    }
    // The styles of the text table name fonts: "font=Name".
    for (const SourceFile& file : xml)
        if (file.relative.rfind("text/", 0) == 0)
            for (size_t i = 0; i < file.lines.size(); ++i)
            {
                static const std::regex style("<text:p>font=([A-Za-z0-9_]+)");
                const std::string& line = file.lines[i];
                for (std::sregex_iterator it(line.begin(), line.end(), style), end; it != end; ++it)
                    Ask(FONT, (*it)[1].str(), file, int(i), "text style");
            }
    // The layer files: a layer's widgets by their element names, its handler, its texts and
    // textures.
    for (const SourceFile& file : xml)
    {
        bool isLayers = false;
        for (const std::string& line : file.lines)
            if (line.find("<Layers") != std::string::npos)
                isLayers = true;
        if (!isLayers)
            continue;
        bool inControls = false;
        int depth = 0;
        static const std::regex tag("<(/?)([A-Za-z_][A-Za-z0-9_]*)([^>]*?)(/?)>");
        for (size_t i = 0; i < file.lines.size(); ++i)
        {
            const std::string line = std::regex_replace(file.lines[i], std::regex("<!--.*?-->"), "");
            static const std::regex script("<Script>\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*</Script>");
            for (std::sregex_iterator it(line.begin(), line.end(), script), end; it != end; ++it)
                Ask(SCRIPT_FUNCTION, (*it)[1].str(), file, int(i), "layer handler");
            static const std::regex textId("<text\\s+id=\"([^\"]+)\"");
            for (std::sregex_iterator it(line.begin(), line.end(), textId), end; it != end; ++it)
                Ask(TEXT, (*it)[1].str(), file, int(i), "text id");
            static const std::regex textureName("<texture\\s+name=\"([^\"]+)\"");
            for (std::sregex_iterator it(line.begin(), line.end(), textureName), end; it != end; ++it)
                Ask(TEXTURE, DropHash((*it)[1].str()), file, int(i), "texture name");
            static const std::regex state("<state\\s+([^>]*)>");
            for (std::sregex_iterator it(line.begin(), line.end(), state), end; it != end; ++it)
            {
                const std::string attributes = (*it)[1].str();
                static const std::regex value("\\b(normal|pressed|over|disabled)=\"([^\"]+)\"");
                for (std::sregex_iterator v(attributes.begin(), attributes.end(), value), vend; v != vend; ++v)
                    Ask(TEXTURE, DropHash((*v)[2].str()), file, int(i), "button state");
            }
            for (std::sregex_iterator it(line.begin(), line.end(), tag), end; it != end; ++it)
            {
                const bool closing = (*it)[1].length() > 0;
                const bool empty = (*it)[4].length() > 0;
                const std::string name = (*it)[2].str();
                if (name == "Controls")
                {
                    inControls = !closing && !empty;
                    depth = 0;
                    continue;
                }
                if (!inControls)
                    continue;
                if (closing)
                {
                    --depth;
                    continue;
                }
                if (depth == 0)
                    Ask(WIDGET_TYPE, name, file, int(i), "widget element");
                if (!empty)
                    ++depth;
            }
        }
    }
    // The panels file: every panel's name is a registered kind.
    for (const SourceFile& file : xml)
    {
        // The tank screen's panels file (the hidden-object screen's own, ISpy/ISpyPanels.xml, is
        // read by the hidden-object widget by its element names).
        if (file.relative != "ISpyPanels.xml")
            continue;
        static const std::regex panel("<panel\\s+name=\"([^\"]+)\"");
        for (size_t i = 0; i < file.lines.size(); ++i)
            for (std::sregex_iterator it(file.lines[i].begin(), file.lines[i].end(), panel), end; it != end; ++it)
                Ask(PANEL_KIND, (*it)[1].str(), file, int(i), "panel");
    }
    // The panels that open a popup name it in the panels file.
    for (const SourceFile& file : xml)
    {
        if (file.relative != "ISpyPanels.xml")
            continue;
        static const std::regex popup("<(?:popup|renamePopup)\\s+name=\"([^\"]+)\"");
        for (size_t i = 0; i < file.lines.size(); ++i)
            for (std::sregex_iterator it(file.lines[i].begin(), file.lines[i].end(), popup), end; it != end; ++it)
                Ask(POPUP, (*it)[1].str(), file, int(i), "panel's popup");
    }
    // Layered animations: the objects of every layer by their element names.
    for (const SourceFile& file : xml)
    {
        bool isSet = false;
        for (const std::string& line : file.lines)
            if (line.find("<LayerSet") != std::string::npos)
                isSet = true;
        if (!isSet)
            continue;
        int depth = 0;
        static const std::regex tag("<(/?)([A-Za-z_][A-Za-z0-9_]*)([^>]*?)(/?)>");
        for (size_t i = 0; i < file.lines.size(); ++i)
            for (std::sregex_iterator it(file.lines[i].begin(), file.lines[i].end(), tag), end; it != end; ++it)
            {
                const bool closing = (*it)[1].length() > 0;
                const bool empty = (*it)[4].length() > 0;
                if (closing)
                {
                    --depth;
                    continue;
                }
                // Root, LayerSet, Layer, object.
                if (depth == 3)
                    Ask(LAYER_OBJECT_TYPE, (*it)[2].str(), file, int(i), "layer object");
                if (!empty)
                    ++depth;
            }
    }
    // Particle systems: their picture is a file of the particles folder (the reader drops the
    // folder and the extension from the name and puts the folder back).
    for (const SourceFile& file : xml)
        for (size_t i = 0; i < file.lines.size(); ++i)
        {
            const std::string& line = file.lines[i];
            if (line.find("<ParticleSystem") == std::string::npos)
                continue;
            static const std::regex texture("<ParticleSystem\\s[^>]*\\btexture=\"([^\"]+)\"");
            for (std::sregex_iterator it(line.begin(), line.end(), texture), end; it != end; ++it)
            {
                std::string name = (*it)[1].str();
                std::replace(name.begin(), name.end(), '\\', '/');
                static const std::string folder = "textures/particles/";
                std::string lower = name;
                std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
                if (lower.rfind(folder, 0) == 0)
                    name = name.substr(folder.size());
                const size_t dot = name.rfind('.');
                if (dot != std::string::npos && name.find('/', dot) == std::string::npos)
                    name = name.substr(0, dot);
                Ask(FILE_PATH, folder + name, file, int(i), "particle picture");
            }
        }
    // Resource descriptions: every path names a file of the data set. A texture's path leaves
    // its extension to the reader, and a sheet may hold the frame instead.
    for (const SourceFile& file : xml)
    {
        bool isDescription = false;
        for (const std::string& line : file.lines)
            if (line.find("<Resources") != std::string::npos)
                isDescription = true;
        if (!isDescription)
            continue;
        std::string basePath;
        static const std::regex section("<(Textures|Textures2D|Textures3D|TexturesCube|Sounds)\\b([^>]*)>");
        static const std::regex element("<(texture|texture2D|texture3D|textureCube|sample|animation)\\s([^>]*)>");
        static const std::regex path("\\bpath=\"([^\"]+)\"");
        static const std::regex base("\\bbasePath=\"([^\"]*)\"");
        for (size_t i = 0; i < file.lines.size(); ++i)
        {
            const std::string& line = file.lines[i];
            std::smatch match;
            if (std::regex_search(line, match, section))
            {
                const std::string attributes = match[2].str();
                std::smatch b;
                basePath = std::regex_search(attributes, b, base) ? b[1].str() : "";
            }
            for (std::sregex_iterator it(line.begin(), line.end(), element), end; it != end; ++it)
            {
                const std::string attributes = (*it)[2].str();
                // An animation's frames are a picture of the registry.
                std::smatch strip;
                if ((*it)[1].str() == "animation" &&
                    std::regex_search(attributes, strip, std::regex("\\btexture=\"([^\"]+)\"")))
                    Ask(TEXTURE, DropHash(strip[1].str()), file, int(i), "animation frames");
                std::smatch p;
                if (attributes.find("aliasOf=") != std::string::npos || !std::regex_search(attributes, p, path))
                    continue;
                const std::string elementName = (*it)[1].str();
                Ask(FILE_PATH, (elementName == "sample" ? basePath : basePath) + p[1].str(), file, int(i),
                    elementName + " path");
            }
        }
    }
}

// The achievements of the player template and the saved games: the texts the program makes of
// an achievement's id. The trophies page shows "Achievement" + id + "Name" and "Description"; a
// staged one ("hasStage" or a "stage" other than 0) also "Description2" and "Description3" and
// announces its stages with "Accept1" to "Accept3", a single-target one its target with "Accept".
void AskAchievements(const std::vector<SourceFile>& xml)
{
    static const std::regex achievement("<Achievement\\s[^>]*>");
    static const std::regex id("\\sid=\"([0-9]+)\"");
    static const std::regex hasStage("\\shasStage=\"([^\"]*)\"");
    static const std::regex stage("\\sstage=\"([^\"]*)\"");
    for (const SourceFile& file : xml)
        for (size_t i = 0; i < file.lines.size(); ++i)
        {
            const std::string& line = file.lines[i];
            if (line.find("<Achievement ") == std::string::npos)
                continue;
            for (std::sregex_iterator it(line.begin(), line.end(), achievement), end; it != end; ++it)
            {
                const std::string element = it->str();
                std::smatch m;
                if (!std::regex_search(element, m, id))
                    continue;
                const std::string base = "Achievement" + m[1].str();
                bool staged = false;
                if (std::regex_search(element, m, hasStage))
                    staged = std::atoi(m[1].str().c_str()) != 0;
                if (std::regex_search(element, m, stage) && std::atoi(m[1].str().c_str()) != 0)
                    staged = true;
                std::vector<std::string> suffixes = {"Name", "Description"};
                if (staged)
                    suffixes.insert(suffixes.end(), {"Description2", "Description3", "Accept1", "Accept2", "Accept3"});
                else
                    suffixes.push_back("Accept");
                for (const std::string& suffix : suffixes)
                    Ask(TEXT, base + suffix, file, int(i), staged ? "a staged achievement" : "an achievement");
            }
        }
}

// Calls in the data's scripts.
void AskScripts(const std::vector<SourceFile>& lua)
{
    AskAll(lua, TEXT, std::regex("\\bGetText\\(\\s*\"([^\"]+)\"\\s*\\)"), "GetText");
    AskAll(lua, LAYER, std::regex("\\b(?:pushLayer|getLayer|RemoveLayer|isLayerLoaded)\\(\\s*\"([^\"]+)\"\\s*\\)"),
           "layer call");
    AskAll(lua, POPUP, std::regex("setString\\(\\s*\"name\"\\s*,\\s*\"([A-Za-z0-9_]+)\"\\s*\\)"), "popup name");
    AskAll(lua, POPUP, std::regex("\\b[A-Za-z]+\\s*=\\s*\"([A-Za-z0-9_]+Popup)\""), "popup of a button");
    AskAll(lua, FILE_PATH,
           std::regex("\\b(?:dofile|LoadResource|LoadText|LoadLayers|LoadEffectsGroup|LoadEffects)\\(\\s*\"([^\"]+)\""),
           "file");
    AskBehaviourHooks(lua, std::regex("\\bSetBehaviour\\(\\s*\"(BEHAVIOUR_[A-Z_]+)\""));
    AskAll(lua, SCRIPT_FUNCTION, std::regex("\\bAddActionToQueue\\(\\s*\"((?!INTERNAL_ACTION_)[A-Za-z_0-9]+)\""),
           "fish action");
    AskAll(lua, SCRIPT_FUNCTION,
           std::regex("\\bAddActionToQueue\\(\\s*\"[^\"]*\"\\s*,\\s*\"([A-Za-z_][A-Za-z_0-9]*)\""), "fish action's end");
    AskAll(lua, SOUND, std::regex("\\bPlaySample\\(\\s*\"([^\"]+)\""), "PlaySample");
    AskAll(lua, EFFECT, std::regex("\\bAddEffect\\(\\s*\"([^\"]+)\""), "AddEffect");
    // Methods called on an object: a bound name of some class. Lua's own string methods count.
    static const std::set<std::string> luaOwn = {"sub", "format", "find", "gsub", "match", "gmatch", "len",
                                                 "lower", "upper", "rep", "byte", "reverse"};
    const std::regex method("\\b([A-Za-z_][A-Za-z0-9_]*):([A-Za-z_][A-Za-z0-9_]*)\\s*\\(");
    for (const SourceFile& file : lua)
        for (size_t i = 0; i < file.lines.size(); ++i)
        {
            std::string line = file.lines[i];
            const size_t comment = line.find("--");
            if (comment != std::string::npos)
                line = line.substr(0, comment);
            // Drop string literals: "a:b(" in a message text is no call.
            line = std::regex_replace(line, std::regex("\"[^\"]*\""), "\"\"");
            for (std::sregex_iterator it(line.begin(), line.end(), method), end; it != end; ++it)
                if (!luaOwn.count((*it)[2].str()))
                    Ask(FISH_METHOD, (*it)[2].str(), file, int(i), "method of " + (*it)[1].str());
        }
}

bool Known(const Asker& asker, const fs::path& data)
{
    if (asker.kind == FILE_PATH)
    {
        const std::string& path = asker.name;
        for (const char* ending : {"", ".png", ".jpg", "_tb.jpg", ".dds", ".tga", ".xml", ".ogg"})
            if (g_known[FILE_PATH].count(path + ending))
                return true;
        // A frame of a sheet.
        for (const std::string& file : g_known[FILE_PATH])
            if (file.size() > 4 && file.compare(file.size() - 4, 4, ".xml") == 0 &&
                file.find("Sheet") != std::string::npos &&
                ReadAll(data / file).find("\"" + path) != std::string::npos)
                return true;
        return false;
    }
    // Several readers take a resource attribute as either kind: a coin is an animation in the
    // store's prices and a picture in the upgrades' ("startCoinAnimationId"); a text attribute
    // of the tank's name panel names a font ("textId" of "fishInfo").
    if (asker.kind == TEXTURE || asker.kind == ANIMATION)
        return g_known[TEXTURE].count(asker.name) != 0 || g_known[ANIMATION].count(asker.name) != 0;
    // A cup's texts ("text_id") take the cup's stage after the id: the first stage's must be there.
    if (asker.kind == TEXT && asker.how == "text_id")
        return g_known[TEXT].count(asker.name) != 0 || g_known[TEXT].count(asker.name + "0") != 0;
    if (asker.kind == TEXT && asker.file.find(".xml") != std::string::npos)
        return g_known[TEXT].count(asker.name) != 0 || g_known[FONT].count(asker.name) != 0;
    // A button's look: the usual button's three states, or the bubble button's pictures.
    if (asker.kind == TEXTURE_BASE)
    {
        for (const std::vector<const char*>& look :
             {std::vector<const char*>{"Up", "Over", "Down"},
              std::vector<const char*>{"UpText", "UpGlass", "UpBackground", "OverBackground"}})
        {
            bool whole = true;
            for (const char* state : look)
                whole = whole && g_known[TEXTURE].count(asker.name + state) != 0;
            if (whole)
                return true;
        }
        return false;
    }
    return g_known[asker.kind].count(asker.name) != 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::cerr << "usage: brinemoor_datacheck DATA_FOLDER [SOURCE_FOLDER]\n";
        return 2;
    }
    const fs::path data = argv[1];
    if (!fs::is_directory(data))
    {
        std::cerr << "brinemoor_datacheck: no data folder " << data.string() << "\n";
        return 2;
    }
    const std::string dataShown = data.filename().empty() ? data.parent_path().filename().string()
                                                           : data.filename().string();
    const std::vector<SourceFile> xml = CollectFiles(data, dataShown, {".xml"});
    const std::vector<SourceFile> lua = CollectFiles(data, dataShown, {".lua"});
    ReadDataFiles(data);
    ReadDescriptions(xml);
    ReadTexts(data);
    ReadPopups(data);
    ReadEffects(xml);
    ReadScripts(lua);
    ReadSpecies(data);
    Collect(xml, LAYER, std::regex("<Layer\\s+name=\"([^\"]+)\""));
    std::vector<SourceFile> sources;
    if (argc == 3)
    {
        const fs::path source = argv[2];
        if (!fs::is_directory(source))
        {
            std::cerr << "brinemoor_datacheck: no source folder " << source.string() << "\n";
            return 2;
        }
        sources = CollectFiles(source, source.filename().string(), {".cpp", ".h"});
        ReadRegistrations(sources);
        AskSources(sources);
    }
    AskXml(xml);
    AskAchievements(xml);
    AskScripts(lua);
    // Bindings are known only from the sources.
    const bool withSources = !sources.empty();

    std::map<std::string, int> countByKind;
    std::set<std::string> printed;
    std::set<std::string> noted;
    for (const Asker& asker : g_askers)
    {
        if (!withSources && (asker.kind == PANEL_KIND || asker.kind == WIDGET_TYPE ||
                             asker.kind == LAYER_OBJECT_TYPE || asker.kind == FISH_METHOD))
            continue;
        if (Known(asker, data))
            continue;
        if (const char* reason = AllowedAbsent(asker))
        {
            if (noted.insert(asker.name).second)
                std::cout << "note: " << KIND_NAMES[asker.kind] << " \"" << asker.name << "\" is left out: " << reason
                          << "\n";
            continue;
        }
        const std::string shownName =
            asker.kind == TEXTURE_BASE ? asker.name + "\" (no " + asker.name + "Up/Over/Down" : asker.name + "\" (";
        const std::string line = asker.file + ":" + std::to_string(asker.line) + ": " + KIND_NAMES[asker.kind] +
                                 " \"" + shownName + (asker.kind == TEXTURE_BASE ? "; " : "") + "asked by " +
                                 asker.how + ") is not in " + dataShown;
        if (printed.insert(line).second)
        {
            std::cout << line << "\n";
            ++countByKind[KIND_NAMES[asker.kind]];
        }
    }
    if (printed.empty())
    {
        std::cout << "brinemoor_datacheck: " << g_askers.size() << " names asked, every one is in " << dataShown
                  << "\n";
        return 0;
    }
    std::cout << "brinemoor_datacheck: " << printed.size() << " dangling names (";
    bool first = true;
    for (const auto& entry : countByKind)
    {
        std::cout << (first ? "" : ", ") << entry.first << " " << entry.second;
        first = false;
    }
    std::cout << ")\n";
    return 1;
}

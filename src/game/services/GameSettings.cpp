/*
 * Turns the attributes of one XML element into a GameSettings record. ReadGameSettings loads both
 * candidate files, chooses one buffer and passes it to ParseGameSettings, which fills the record
 * through the small typed readers. The main file has to hold bytes even when the personal one is
 * the file that gets parsed. The two files are never merged.
 */
#include "game/services/GameSettings.h"

#include "Core/DiskAccess.h"
#include "Core/Xml.h"
#include "platform/FileSystemPosix.h"

#include <rapidxml.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Attributes without a default read as empty text when missing: 0, false or "".
std::string Text(const Xml::Node* node, const char* name)
{
    return Xml::NodeStringAttrOr(node, name, "");
}

// Reads the leading decimal digits and stops at the first other character: "12px" gives 12, "abc"
// gives 0.
int Int(const Xml::Node* node, const char* name)
{
    return static_cast<int>(std::strtol(Text(node, name).c_str(), nullptr, 10));
}

// Comparing with 1 covers both failures of sscanf: 0 for text that is no number and EOF for empty
// text.
float Float(const Xml::Node* node, const char* name)
{
    float value = 0.0f;
    if (std::sscanf(Text(node, name).c_str(), "%f", &value) != 1)
        return 0.0f;
    return value;
}

// Exact and case-sensitive, so "True" and "yes" count as false.
bool Bool(const std::string& text)
{
    return text == "true" || text == "1";
}

// The fallback stands in for a missing attribute only. One that is present goes through Bool, so
// clearLog="yes" gives false although its default is true.
bool BoolOr(const Xml::Node* node, const char* name, bool fallback)
{
    return Xml::NodeHasAttr(node, name) ? Bool(Text(node, name)) : fallback;
}

// Text that is present but no number gives 0, not the fallback: quality="high" reads as 0, not 2.
int IntOr(const Xml::Node* node, const char* name, int fallback)
{
    return Xml::NodeHasAttr(node, name) ? Int(node, name) : fallback;
}

std::string TextOr(const Xml::Node* node, const char* name, const std::string& fallback)
{
    return Xml::NodeHasAttr(node, name) ? Text(node, name) : fallback;
}
} // namespace

// ParseGameSettings does not call this; it stores minidumpType as written, so whoever uses the
// field has to check it.
bool IsKnownMinidumpType(const std::string& type)
{
    return type == "MiniDumpNone" || type == "MiniDumpWithDataSegs" || type == "MiniDumpWithFullMemory";
}

// Also false on a parse error. Both failures return before the first assignment, so s keeps the
// values it came with; a success overwrites every field. The rapidxml nodes point into text, so
// that buffer has to outlive the parsing, while the strings in s are copies.
bool ParseGameSettings(char* text, GameSettings& s, std::string& error)
{
    rapidxml::xml_document<char> document;
    try
    {
        Xml::ParseDocument(document, text);
    }
    catch (const rapidxml::parse_error& e)
    {
        error = std::string(e.what());
        return false;
    }
    const Xml::Node* n = document.first_node();
    if (!n)
    {
        error = "no element";
        return false;
    }
    // In the order of the settings table.
    s.numOfSplashes = Int(n, "numOfSplashes");
    s.revision = TextOr(n, "revision", "");
    s.path = Text(n, "path");
    s.locale = Text(n, "locale");
    s.textSpeed = Float(n, "textSpeed");
    s.codepage = Int(n, "codepage");
    s.ignoreSpaces = Bool(Text(n, "ignoreSpaces"));
    s.devmode = BoolOr(n, "devmode", false);
    s.minidumpType = Text(n, "minidumpType");
    s.loadAtlas = BoolOr(n, "load_atlas", false);
    s.ispyPrefix = TextOr(n, "ispy_prefix", "");
    s.saveGfxFileInfo = Bool(Text(n, "saveGfxFileInfo"));
    s.isCollectorsEdition = BoolOr(n, "isCollectorsEdition", false);
    s.extrasButton = BoolOr(n, "extras_button", false);
    s.sitePath = TextOr(n, "SitePath", "");
    // This fallback and those below repeat the member initialisers of GameSettings. Keep the two
    // in step, or a missing attribute and a malformed file would give different defaults.
    s.clearLog = BoolOr(n, "clearLog", true);
    s.quality = IntOr(n, "quality", 2);
    s.publisher = TextOr(n, "publisher", "quorvel");
    s.appName = TextOr(n, "appName", "");
    s.thousandSeparator = TextOr(n, "thousand_separator", ",");
    s.needStat = BoolOr(n, "need_stat", false);
    s.match3Editor = BoolOr(n, "match3_editor", false);
    s.showEndMult = BoolOr(n, "show_end_mult", false);
    s.needVorsk = BoolOr(n, "need_vorsk", true);
    s.needBanner = BoolOr(n, "need_banner", true);
    s.needFreeCoin = BoolOr(n, "need_free_coin", true);
    s.needFreeItem = BoolOr(n, "need_free_item", true);
    s.vorskLinksOn = BoolOr(n, "vorsk_links_on", true);
    s.vorskType = TextOr(n, "vorsk_type", "QuorvelSite");
    s.logoX = IntOr(n, "logoX", 0);
    s.logoY = IntOr(n, "logoY", 0);
    return true;
}

namespace
{
// Why a settings file gave nothing to read.
std::string WhyNoSettings(const std::string& path)
{
    Platform::FileStatus status;
    if (!Platform::GetFileStatus(path, status))
        return "\"" + path + "\" not found";
    // Tested before opening, because fopen on a folder can succeed for reading on POSIX and the
    // folder would then be reported as empty.
    if (status.isDirectory)
        return "\"" + path + "\" is a folder, not a file";
    std::FILE* file = Platform::OpenFile(path, "rb");
    // Saved at once, since later library calls may change errno.
    const int reason = errno;
    if (file)
    {
        // The caller comes here only after getting no bytes, so a file that opens is reported as
        // empty.
        std::fclose(file);
        return "\"" + path + "\" is empty";
    }
    return "\"" + path + "\" cannot be read: " +
           (reason == EINVAL ? std::string("not a regular file (a FIFO or a device)") : std::strerror(reason));
}
} // namespace

SettingsReadResult ReadGameSettings(const std::string& settingsPath, const std::string& personalPath,
                                    GameSettings& settings, std::string& error)
{
    int32_t personalSize = 0;
    int32_t mainSize = 0;
    std::unique_ptr<unsigned char[]> personal =
        DirectoryOrFileExists(personalPath) ? ReadWholeFile(personalPath, &personalSize, 1) : nullptr;
    std::unique_ptr<unsigned char[]> main =
        DirectoryOrFileExists(settingsPath) ? ReadWholeFile(settingsPath, &mainSize, 1) : nullptr;
    // Checked before the personal file is considered: a filled personal file without a main one
    // still ends in NoSettingsFile.
    if (!main || mainSize <= 0)
    {
        error = WhyNoSettings(settingsPath);
        return SettingsReadResult::NoSettingsFile;
    }
    // An empty personal file falls back to the main one. A malformed personal file does not; it
    // ends in Malformed.
    unsigned char* chosen = personal && personalSize > 0 ? personal.get() : main.get();
    const std::string& chosenPath = personal && personalSize > 0 ? personalPath : settingsPath;
    if (!ParseGameSettings(reinterpret_cast<char*>(chosen), settings, error))
    {
        error = chosenPath + ": " + error;
        return SettingsReadResult::Malformed;
    }
    return SettingsReadResult::Read;
}

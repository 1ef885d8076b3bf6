/*
 * Checks and mends saved-game XML, and writes saves with backups kept beside them. Text helpers
 * come first: they make names fit for files, carry control characters through XML and replace
 * broken UTF-8. SaveChecker walks a parsed document, changes it in place and gathers a line for
 * what it tells. ReadSavedGameState runs that check on a file to judge whether it is whole, and
 * WriteSavedGame relies on the judgement before it lets a file become a backup. Control characters
 * are decoded before the check, so that the values are tested as the game reads them.
 */
#include "game/data/SaveFiles.h"

#include "Core/DiskAccess.h"
#include "Core/Log.h"
#include "Core/Xml.h"
#include "game/data/GameInfo.h"
#include "platform/Deterministic.h"
#include "platform/FileSystemPosix.h"

#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace
{
bool IsEncodedControl(const std::string& text, size_t i)
{
    // U+E000..U+E01F is EE 80 80..EE 80 9F in UTF-8.
    return i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xEE &&
           static_cast<unsigned char>(text[i + 1]) == 0x80 && static_cast<unsigned char>(text[i + 2]) >= 0x80 &&
           static_cast<unsigned char>(text[i + 2]) <= 0x9F;
}

// Tab, line feed and carriage return are the only characters below 0x20 that XML 1.0 allows, so
// these three stay as they are.
bool IsForbiddenControl(unsigned char c)
{
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

// Visits the attributes of the elements below the node, not those of the node itself; for a whole
// document nothing is missed, as it has none. The callback may change a value but must not remove
// the attribute, because Next() is read from it afterwards.
template <class F> void ForEachAttribute(TiXmlNode* node, F f)
{
    for (TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
    {
        if (TiXmlElement* element = child->ToElement())
        {
            for (TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
                f(*attribute);
        }
        ForEachAttribute(child, f);
    }
}
} // namespace

// Works byte by byte, so a two-byte UTF-8 letter becomes "__". Different names can therefore give
// the same result: "a b" and "a/b" both become "a_b".
std::string SafeFileNamePart(const std::string& name)
{
    std::string result;
    for (unsigned char c : name)
    {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        result += plain ? static_cast<char>(c) : '_';
    }
    // No ".." survives, so the result cannot name a parent folder: "a...b" becomes "a__.b". The
    // search goes on from the replaced place, which holds no dots any more.
    for (size_t dots = result.find(".."); dots != std::string::npos; dots = result.find("..", dots))
        result.replace(dots, 2, "__");
    // An empty name and the single "." end here, since neither holds a character other than a dot;
    // both become "_".
    if (result.find_first_not_of('.') == std::string::npos)
        result = "_";
    return result;
}

// Tries the plain suffix first and then ".1" to ".999". An empty result means that there was
// nothing to copy or that the copy failed, so callers must test it before they count on a backup.
std::string KeepBackupCopy(const std::string& path, const std::string& suffix)
{
    if (!DirectoryOrFileExists(path))
        return std::string();
    std::string target = path + suffix;
    for (int n = 1; DirectoryOrFileExists(target) && n < 1000; ++n)
        target = path + suffix + "." + std::to_string(n);
    return CopyFileNoOverwrite(path, target) ? target : std::string();
}

// Maps a forbidden control to a private-use character of three bytes: 0x01 becomes EE 80 81 and
// 0x1F becomes EE 80 9F. Adding to 0x80 stays within the range that IsEncodedControl accepts,
// because c is below 0x20.
std::string EncodeControlCharacters(const std::string& text)
{
    std::string result;
    for (unsigned char c : text)
    {
        if (IsForbiddenControl(c))
        {
            result += static_cast<char>(0xEE);
            result += static_cast<char>(0x80);
            result += static_cast<char>(0x80 + c);
        }
        else
        {
            result += static_cast<char>(c);
        }
    }
    return result;
}

std::string DecodeControlCharacters(const std::string& text)
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (IsEncodedControl(text, i))
        {
            result += static_cast<char>(static_cast<unsigned char>(text[i + 2]) - 0x80);
            // With the loop's own step this passes all three bytes of the sequence.
            i += 2;
        }
        else
        {
            result += text[i];
        }
    }
    return result;
}

void EncodeControlCharacters(TiXmlDocument& document)
{
    ForEachAttribute(&document,
                     [](TiXmlAttribute& attribute)
                     {
                         // A copy, because the attribute is overwritten below while the old text
                         // is still needed.
                         const std::string value = attribute.ValueStr();
                         // Both tests are needed: IsValidXmlUtf8 lets control bytes through as
                         // plain ASCII, so a text can be valid UTF-8 and still hold one.
                         // Attributes that pass both are not touched.
                         bool mend = !IsValidXmlUtf8(value);
                         for (unsigned char c : value)
                             mend = mend || IsForbiddenControl(c);
                         if (mend)
                             attribute.SetValue(EncodeControlCharacters(ValidXmlUtf8(value)).c_str());
                     });
}

void DecodeControlCharacters(TiXmlDocument& document)
{
    ForEachAttribute(&document,
                     [](TiXmlAttribute& attribute)
                     {
                         const std::string value = attribute.ValueStr();
                         // Each encoded control starts with 0xEE, so a value without that byte has
                         // nothing to decode and is not set again.
                         if (value.find('\xEE') != std::string::npos)
                             attribute.SetValue(DecodeControlCharacters(value).c_str());
                     });
}

namespace
{
const char* const REPLACEMENT = "\xEF\xBF\xBD";

// The length of the UTF-8 sequence at i that XML may hold, or 0.
size_t XmlSequenceAt(const std::string& text, size_t i)
{
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Control characters count as valid here; the encoding functions deal with them separately.
    if (c < 0x80)
        return 1;
    size_t length = 0;
    uint32_t code = 0;
    // 0xC0 and 0xC1 could only start overlong forms, so they fall through to 0. That is also why
    // two-byte sequences are missing from the overlong test below.
    if (c >= 0xC2 && c <= 0xDF)
    {
        length = 2;
        code = c & 0x1F;
    }
    else if (c >= 0xE0 && c <= 0xEF)
    {
        length = 3;
        code = c & 0x0F;
    }
    else if (c >= 0xF0 && c <= 0xF4)
    {
        length = 4;
        code = c & 0x07;
    }
    else
        return 0;
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k)
    {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits. For E2 82 AC the code goes from 0x2 to 0x82 to
        // 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // The lead byte F4 can still reach past U+10FFFF, so the upper bound is tested on the finished
    // code. U+FFFE and U+FFFF are well-formed UTF-8 but not XML characters.
    if (overlong || surrogate || code > 0x10FFFF || code == 0xFFFE || code == 0xFFFF)
        return 0;
    return length;
}

// Accepts an optional sign and digits only, so "12.5", " 12" and "12 " fail and leave value
// untouched. A number beyond int still succeeds, with overflow set and value at the nearer int
// limit: "3000000000" gives 2147483647.
bool ParseWholeNumber(const char* text, long long& value, bool& overflow)
{
    overflow = false;
    if (!text || !*text)
        return false;
    const char* at = text;
    if (*at == '-' || *at == '+')
        ++at;
    if (!*at || !std::all_of(at, at + std::strlen(at), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // strtoll reports a number beyond long long only through errno, which keeps an older error
    // unless it is cleared first.
    errno = 0;
    value = std::strtoll(text, nullptr, 10);
    if (errno == ERANGE || value > INT_MAX || value < INT_MIN)
    {
        overflow = true;
        value = text[0] == '-' ? INT_MIN : INT_MAX;
    }
    return true;
}

// The whole text must be used up, so "1.5x" fails, and so do "inf", "nan" and "1e400". value may
// have been written even when the result is false, so callers must not use it then.
bool ParseNumber(const char* text, double& value)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text, &end);
    return end && *end == '\0' && errno != ERANGE && std::isfinite(value);
}

bool IsBoolText(const char* text)
{
    const std::string value = text ? text : "";
    return value == "true" || value == "false" || value == "1" || value == "0";
}

// Changes ASCII letters only and does not depend on the locale; bytes of UTF-8 sequences pass
// unchanged.
std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Counts the insertions, deletions and replacements that turn a into b, with one row of the table
// instead of the whole. Two swapped letters count as two: "Playres" is at distance 2 from
// "Players".
size_t EditDistance(const std::string& a, const std::string& b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
    {
        // Holds the previous row's value at j - 1, which the row itself has already overwritten by
        // the time it is needed.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
        {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// A name a hand or a bad editor may have made of the expected one.
bool IsMisspeltAs(const std::string& name, const std::string& expected)
{
    const std::string a = Lower(name);
    const std::string b = Lower(expected);
    if (a == b)
        return true;
    // Two edits would change half of a four-letter name, so expected names below five letters
    // match only by their case.
    return b.size() >= 5 && EditDistance(a, b) <= 2;
}

// Values that count something the player owns: never below 0, never past what the counters show.
struct ValueRange
{
    // Both bounds are inclusive.
    double low;
    double high;
};
// Looked up by the "name" of a DataElem wherever it stands in the document. An upper bound above
// INT_MAX, such as 1e10, can only matter for float and double values, since ints are limited
// before they are compared.
const std::map<std::string, ValueRange>& KnownRanges()
{
    static const std::map<std::string, ValueRange> ranges = {
        {"Money", {0, GameInfo::MAX_MONEY}},
        {"Shells", {0, 999999999}},
        {"Experience", {0, 999999999}},
        {"Rank", {0, 1000}},
        {"LevelNumber", {0, 1000000}},
        {"AbsoluteLevelNumber", {0, 1000000}},
        {"nextUniqueId", {0, INT_MAX}},
        {"totalPlayerTime", {0, 1e10}},
        {"totalGameTime", {0, 1e10}},
        {"ExitTimeInSeconds", {0, 1e11}},
    };
    return ranges;
}

// Mends the document in place and gathers the problems in the order they are found. Lines and
// their count pile up in the object, so each document needs a checker of its own.
class SaveChecker
{
  public:
    // Only a reference is kept: the limits must outlive the checker.
    explicit SaveChecker(const SaveLimits& limits) : _limits(limits) {}

    std::vector<std::string> Check(TiXmlDocument& document)
    {
        TiXmlElement* root = document.RootElement();
        if (!root)
        {
            Tell("the file holds no element");
            return Finish();
        }
        // Told but not renamed; the sections below are checked all the same.
        if (root->ValueStr() != "root")
            Tell("the root element is \"" + root->ValueStr() + "\", not \"root\"");
        // Must come before the lookups by name below, or a misspelt "Players" section would be
        // told as missing and its players would go unchecked.
        MendNames(root, {"GameInfo", "Players", "ActivePlayer", "Screensaver"}, "section");
        if (!root->FirstChildElement("Players"))
            Tell("no \"Players\" section: the players could not be read");
        CheckText(root);
        CheckValues(root);
        if (TiXmlElement* players = root->FirstChildElement("Players"))
            CheckPlayers(players);
        if (TiXmlElement* screensaver = root->FirstChildElement("Screensaver"))
            CheckIntAttribute(screensaver, "id", -1, 1000, -1, "the screensaver's tank");
        return Finish();
    }

  private:
    // Past MAX_LINES the problems are only counted, so a badly damaged file cannot fill the log;
    // mending goes on regardless.
    void Tell(const std::string& problem)
    {
        if (_problems.size() < MAX_LINES)
            _problems.push_back(problem);
        else
            ++_untold;
    }

    std::vector<std::string> Finish()
    {
        if (_untold > 0)
            _problems.push_back("and " + std::to_string(_untold) + " more problems");
        return _problems;
    }

    // Children whose name is a misspelling of an expected one that is missing are read under
    // that name; other unknown children are told (they stay in the copy of the file).
    void MendNames(TiXmlElement* parent, const std::vector<std::string>& expected, const std::string& what,
                   const std::set<std::string>& repeatable = {})
    {
        // The names present are gathered before anything is renamed, so a correct section wins
        // even when it stands after a misspelt one. With "Playrs" followed by "Players", the first
        // is told as unknown instead of becoming a second "Players".
        std::set<std::string> present;
        for (TiXmlElement* child = parent->FirstChildElement(); child; child = child->NextSiblingElement())
            present.insert(child->ValueStr());
        for (TiXmlElement* child = parent->FirstChildElement(); child; child = child->NextSiblingElement())
        {
            const std::string name = child->ValueStr();
            if (std::find(expected.begin(), expected.end(), name) != expected.end())
                continue;
            auto match = std::find_if(expected.begin(), expected.end(),
                                      [&](const std::string& known)
                                      { return (!present.count(known) || repeatable.count(known)) && IsMisspeltAs(name, known); });
            if (match != expected.end())
            {
                Tell(what + " \"" + name + "\" read as \"" + *match + "\"");
                child->SetValue(match->c_str());
                // Keeps a second misspelling from taking the same name, unless that name is
                // repeatable.
                present.insert(*match);
            }
            else
                Tell("unknown " + what + " \"" + name + "\" left out");
        }
    }

    void CheckText(TiXmlElement* element)
    {
        for (TiXmlElement* e = element; e; e = Next(e, element))
            for (TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next())
                if (!IsValidXmlUtf8(a->ValueStr()))
                {
                    Tell("the text of \"" + std::string(a->Name()) + "\" in \"" + e->ValueStr() +
                         "\" is not UTF-8; its broken bytes are replaced");
                    a->SetValue(ValidXmlUtf8(a->ValueStr()).c_str());
                }
    }

    // Depth-first walk below (and including) top.
    static TiXmlElement* Next(TiXmlElement* e, TiXmlElement* top)
    {
        // Children come first, then the nearest following sibling of the element or of one of its
        // ancestors. The climb ends at top, so top's own siblings are never reached.
        if (TiXmlElement* child = e->FirstChildElement())
            return child;
        for (TiXmlElement* at = e; at && at != top; at = at->Parent() ? at->Parent()->ToElement() : nullptr)
            if (TiXmlElement* sibling = at->NextSiblingElement())
                return sibling;
        return nullptr;
    }

    void CheckValues(TiXmlElement* top)
    {
        // Counts the DataElem children of each direct parent. Elements without a name or type are
        // counted too, as the count is raised before they are skipped.
        std::map<const TiXmlNode*, size_t> counts;
        for (TiXmlElement* e = top; e; e = Next(e, top))
        {
            if (e->ValueStr() != "DataElem")
                continue;
            ++counts[e->Parent()];
            const char* type = e->Attribute("type");
            const char* name = e->Attribute("name");
            const std::string label = "\"" + std::string(name ? name : "") + "\"";
            if (!name || !type)
                continue;
            const std::string kind = type;
            const char* value = e->Attribute("value");
            auto range = KnownRanges().find(name);
            if (kind == "int")
            {
                long long number = 0;
                bool overflow = false;
                if (!ParseWholeNumber(value, number, overflow))
                {
                    // A missing value ends here too, because ParseWholeNumber refuses null. So
                    // does a fraction: an int of "12.5" is set to "0".
                    Tell("the value " + Quoted(value) + " of " + label + " is not a whole number; it reads as 0");
                    e->SetAttribute("value", "0");
                    continue;
                }
                if (overflow)
                    Tell("the value " + Quoted(value) + " of " + label + " is too large for the game");
                // A double holds every int exactly, so comparing the clamped number with the
                // original below is exact as well.
                double clamped = static_cast<double>(number);
                if (range != KnownRanges().end())
                    clamped = std::min(std::max(clamped, range->second.low), range->second.high);
                // A number that overflowed has been told already and gets no second line. Shells
                // of "3000000000" become 2147483647, then 999999999, with one message.
                if (!overflow && clamped != static_cast<double>(number))
                    Tell("the value " + Quoted(value) + " of " + label + " is out of its range");
                if (overflow || clamped != static_cast<double>(number))
                    e->SetAttribute("value", std::to_string(static_cast<long long>(clamped)).c_str());
            }
            else if (kind == "float" || kind == "double")
            {
                double number = 0;
                if (!ParseNumber(value, number))
                {
                    Tell("the value " + Quoted(value) + " of " + label + " is not a number; it reads as 0");
                    e->SetAttribute("value", "0");
                    continue;
                }
                // Numbers within their range, and those without a known range, keep the text they
                // were written with.
                if (range != KnownRanges().end() && (number < range->second.low || number > range->second.high))
                {
                    Tell("the value " + Quoted(value) + " of " + label + " is out of its range");
                    number = std::min(std::max(number, range->second.low), range->second.high);
                    std::ostringstream text;
                    // Seventeen significant digits are enough for a double to read back as the
                    // same number.
                    text.precision(17);
                    text << number;
                    e->SetAttribute("value", text.str().c_str());
                }
            }
            else if (kind == "bool" && !IsBoolText(value))
            {
                // Elements of any type other than the ones handled here are left as they are.
                Tell("the value " + Quoted(value) + " of " + label + " is not true or false; it reads as false");
                e->SetAttribute("value", "false");
            }
        }
        // Values past what any game makes are kept (a script may read any of them), but told: such
        // a save is slow to read and takes much memory.
        if (_limits.valuesPerRecord > 0)
            for (const auto& count : counts)
                if (count.second > static_cast<size_t>(_limits.valuesPerRecord))
                {
                    // The parent is a plain node and may be the document itself, for which
                    // ToElement gives null.
                    const TiXmlElement* owner = count.first->ToElement();
                    const char* name = owner ? owner->Attribute("name") : nullptr;
                    Tell("\"" + std::string(owner ? owner->Value() : "") + "\"" +
                         (name ? " \"" + ValidXmlUtf8(name) + "\"" : std::string()) + " holds " +
                         std::to_string(count.second) + " values, far more than the game makes; they are kept");
                }
    }

    // Makes a value fit for a message: null shows as empty text and long text is shortened. The
    // cut at 40 bytes may split a UTF-8 character, which ValidXmlUtf8 then replaces.
    static std::string Quoted(const char* value)
    {
        std::string text = value ? value : "";
        if (text.size() > 40)
            text = text.substr(0, 40) + "...";
        return "\"" + ValidXmlUtf8(EncodeControlCharacters(text)) + "\"";
    }

    // An int attribute in a range; missing or bad it takes the fallback.
    void CheckIntAttribute(TiXmlElement* e, const char* name, long long low, long long high, long long fallback,
                           const std::string& what)
    {
        const char* value = e->Attribute(name);
        // An absent attribute stays absent and is not told. Callers that need one, such as
        // CheckItem for "stage", set it before the call.
        if (!value)
            return;
        long long number = 0;
        bool overflow = false;
        if (!ParseWholeNumber(value, number, overflow) || number < low || number > high)
        {
            Tell("the " + std::string(name) + " " + Quoted(value) + " of " + what + " is not one the game holds");
            // A bad number is replaced by the fallback, not moved to the nearer bound: with three
            // tanks a currentTankIndex of 7 becomes 0, not 2.
            e->SetAttribute(name, std::to_string(fallback).c_str());
        }
    }

    void CheckFloatAttribute(TiXmlElement* e, const char* name, double low, double high, const std::string& what)
    {
        const char* value = e->Attribute(name);
        if (!value)
            return;
        double number = 0;
        if (!ParseNumber(value, number) || number < low || number > high)
        {
            Tell("the " + std::string(name) + " " + Quoted(value) + " of " + what + " is not one the game holds");
            // A readable number moves to the nearer bound, so a pollution of "-3" becomes 0.
            // Unreadable text becomes 0, or the low bound where that is higher: a sizeMultiplier
            // of "abc" becomes 0.01.
            number = ParseNumber(value, number) ? std::min(std::max(number, low), high) : std::max(low, 0.0);
            std::ostringstream text;
            text << number;
            e->SetAttribute(name, text.str().c_str());
        }
    }

    void CheckPlayers(TiXmlElement* players)
    {
        // "Player" is repeatable, so several misspelt records can all be mended even though a
        // correct one is present.
        MendNames(players, {"Player"}, "record in \"Players\"", {"Player"});
        std::set<std::string> names;
        int count = 0;
        for (TiXmlElement* player = players->FirstChildElement("Player"); player;)
        {
            // Taken first, because RemoveChild deletes the element and its links with it.
            TiXmlElement* next = player->NextSiblingElement("Player");
            const char* name = player->Attribute("name");
            if (!name || !*name)
            {
                Tell("a player without a name left out");
                // Removed before the count is raised, so a nameless record does not take the place
                // of a real player.
                players->RemoveChild(player);
            }
            else if (++count > _limits.players && _limits.players > 0)
            {
                // The message is built before the removal, as name points into the element. With a
                // limit of 4 the fifth named player goes; a limit of 0 keeps them all.
                Tell("player \"" + ValidXmlUtf8(name) + "\" is past the " + std::to_string(_limits.players) +
                     " players the game holds; left out");
                players->RemoveChild(player);
            }
            else
            {
                if (!names.insert(name).second)
                    Tell("a second player \"" + ValidXmlUtf8(name) + "\" left out");
                CheckPlayer(player);
            }
            player = next;
        }
    }

    void CheckPlayer(TiXmlElement* player)
    {
        // The name cannot be null here: CheckPlayers removes players without one before it calls
        // this.
        const std::string who = "player \"" + ValidXmlUtf8(player->Attribute("name")) + "\"";
        MendNames(player,
                  {"DataElem", "FishIsBuyOnce", "TankTutorial", "ISpyTutorial", "Achievements", "backgrounds",
                   "TankInfos", "itemInfosBuffer", "LevelMap", "BonusLevels", "LevelShownMap", "LastLevels",
                   "buying_info", "history_info"},
                  "record of " + who, {"DataElem", "TankTutorial"});
        // Counts the tanks that are kept; the range of currentTankIndex below depends on it.
        int tanks = 0;
        if (TiXmlElement* infos = player->FirstChildElement("TankInfos"))
        {
            for (TiXmlElement* tank = infos->FirstChildElement("TankInfo"); tank;)
            {
                TiXmlElement* next = tank->NextSiblingElement("TankInfo");
                if (_limits.tankSlots > 0 && tanks >= _limits.tankSlots)
                {
                    Tell("tank " + std::to_string(tanks + 1) + " of " + who + " is past the " +
                         std::to_string(_limits.tankSlots) + " tanks the game has; left out");
                    infos->RemoveChild(tank);
                }
                else
                {
                    ++tanks;
                    CheckTank(tank, who + ", tank " + std::to_string(tanks));
                }
                tank = next;
            }
        }
        // Stored fish have no practical limit; only the other items are held to inventoryItems.
        if (TiXmlElement* buffer = player->FirstChildElement("itemInfosBuffer"))
            CheckItems(buffer, who + "'s stored items", INT_MAX, _limits.inventoryItems);
        // Must follow the tank loop, which settles how many tanks are left. Without a tank the
        // only index allowed is 0.
        CheckIntAttribute(player, "currentTankIndex", 0, std::max(0, tanks - 1), 0, who);
        if (TiXmlElement* achievements = player->FirstChildElement("Achievements"))
            for (TiXmlElement* a = achievements->FirstChildElement("Achievement"); a;)
            {
                TiXmlElement* next = a->NextSiblingElement("Achievement");
                long long id = 0;
                bool overflow = false;
                // An id that is missing, negative, beyond int or not a whole number costs the
                // achievement, since no fallback could tell which one it was.
                if (!ParseWholeNumber(a->Attribute("id"), id, overflow) || overflow || id < 0)
                {
                    Tell("an achievement of " + who + " without a valid id left out");
                    achievements->RemoveChild(a);
                }
                a = next;
            }
    }

    void CheckTank(TiXmlElement* tank, const std::string& what)
    {
        if (!tank->Attribute("background"))
        {
            Tell(what + " has no background");
            tank->SetAttribute("background", "");
        }
        // A missing attribute fails the test as well, because null is read as empty text; the tank
        // then counts as bought.
        if (!IsBoolText(tank->Attribute("bought")))
        {
            Tell("the \"bought\" of " + what + " is not true or false");
            tank->SetAttribute("bought", "true");
        }
        // Filled in without a message, so an absent pollution alone does not make a save count as
        // damaged.
        if (!tank->Attribute("pollution"))
            tank->SetAttribute("pollution", "0");
        CheckFloatAttribute(tank, "pollution", 0.0, 1e6, what);
        CheckIntAttribute(tank, "pulch_cup_complete", 0, 3, 0, what);
        CheckItems(tank, what, _limits.fishPerTank, _limits.itemsPerTank);
    }

    // Fish and other items are counted apart, each against its own limit, and a limit of 0 or less
    // turns that test off. Items past a limit go in file order, so the first ones are kept.
    void CheckItems(TiXmlElement* parent, const std::string& what, int fishLimit, int itemLimit)
    {
        int fish = 0;
        int others = 0;
        int surplusFish = 0;
        int surplusItems = 0;
        for (TiXmlElement* item = parent->FirstChildElement("itemInfo"); item;)
        {
            TiXmlElement* next = item->NextSiblingElement("itemInfo");
            // Unusable items go before anything is counted, so they take no place from good ones.
            // The check also guarantees the "type" that the next test reads without looking for
            // null.
            if (!CheckItem(item, what))
                parent->RemoveChild(item);
            else if (std::string(item->Attribute("type")) == "fish")
            {
                if (fishLimit > 0 && fish >= fishLimit)
                {
                    ++surplusFish;
                    parent->RemoveChild(item);
                }
                else
                    ++fish;
            }
            else if (itemLimit > 0 && others >= itemLimit)
            {
                ++surplusItems;
                parent->RemoveChild(item);
            }
            else
                ++others;
            item = next;
        }
        // Surplus is told in one line for each kind, whatever the number, which leaves room for
        // other problems among the limited lines.
        if (surplusFish > 0)
            Tell(std::to_string(surplusFish) + " fish of " + what + " past the " + std::to_string(fishLimit) +
                 " it holds left out");
        if (surplusItems > 0)
            Tell(std::to_string(surplusItems) + " items of " + what + " past the " + std::to_string(itemLimit) +
                 " it holds left out");
    }

    // False when the item cannot be used; mends what it can.
    bool CheckItem(TiXmlElement* item, const std::string& what)
    {
        const char* name = item->Attribute("name");
        const char* type = item->Attribute("type");
        if (!name || !type)
        {
            Tell("an item of " + what + " without a name or type left out");
            return false;
        }
        const std::string label = "\"" + std::string(name) + "\" of " + what;
        if (std::string(type) == "fish")
        {
            long long id = 0;
            bool overflow = false;
            // Species run from 0 to fishSpecies - 1, so with 30 species the id 30 is refused. When
            // fishSpecies is 0 only the lower bound holds.
            if (!ParseWholeNumber(item->Attribute("id"), id, overflow) || overflow || id < 0 ||
                (_limits.fishSpecies > 0 && id >= _limits.fishSpecies))
            {
                Tell("fish " + label + " is of an unknown species " + Quoted(item->Attribute("id")) + "; left out");
                return false;
            }
            // Missing attributes of a fish get neutral values without a message, so later readers
            // find them present.
            for (const char* attribute : {"fishName", "sex"})
                if (!item->Attribute(attribute))
                    item->SetAttribute(attribute, "");
            for (const char* attribute : {"satiety", "age"})
            {
                if (!item->Attribute(attribute))
                    item->SetAttribute(attribute, "0");
                CheckFloatAttribute(item, attribute, 0.0, 1e9, "fish " + label);
            }
            if (!item->Attribute("stage"))
                item->SetAttribute("stage", "0");
            CheckIntAttribute(item, "stage", 0, 100, 0, "fish " + label);
        }
        else
        {
            // The test for known names is optional; without it any decoration name is accepted.
            if (_limits.isKnownDecoration && !_limits.isKnownDecoration(name))
            {
                Tell("decoration " + label + " is not one the game knows; left out");
                return false;
            }
            if (!item->Attribute("sizeMultiplier"))
                item->SetAttribute("sizeMultiplier", "1");
            // The low bound is above zero, so a decoration cannot vanish by a size of 0: that
            // becomes 0.01.
            CheckFloatAttribute(item, "sizeMultiplier", 0.01, 100.0, "decoration " + label);
            for (const char* axis : {"x", "y", "z"})
            {
                if (!item->Attribute(axis))
                    item->SetAttribute(axis, "0");
                CheckFloatAttribute(item, axis, -100000.0, 100000.0, "decoration " + label);
            }
        }
        // Holds for fish and decorations alike. A missing value stays missing; a bad one becomes
        // 1.
        CheckIntAttribute(item, "pulchritude", -1000000, 1000000, 1, label);
        return true;
    }

    static constexpr size_t MAX_LINES = 40;
    const SaveLimits& _limits;
    std::vector<std::string> _problems;
    size_t _untold = 0;
};
} // namespace

// Moves on by whole sequences, so a continuation byte is only looked at as a start when it stands
// alone, and then it is invalid. Empty text is valid.
bool IsValidXmlUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();)
    {
        const size_t length = XmlSequenceAt(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string ValidXmlUtf8(const std::string& text)
{
    if (IsValidXmlUtf8(text))
        return text;
    std::string result;
    for (size_t i = 0; i < text.size();)
    {
        const size_t length = XmlSequenceAt(text, i);
        if (length == 0)
        {
            result += REPLACEMENT;
            // Only one byte is passed, so good text right after a broken byte is not lost. A
            // cut-off pair such as E2 82 at the end therefore gives two replacement characters.
            ++i;
        }
        else
        {
            result.append(text, i, length);
            i += length;
        }
    }
    return result;
}

// Accepts a misspelt section too, because it is asked before CheckSavedGame has mended the names.
// A null root gives false.
bool HasGameInfoSection(const TiXmlElement* root)
{
    if (!root)
        return false;
    for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement())
        if (IsMisspeltAs(child->ValueStr(), "GameInfo"))
            return true;
    return false;
}

// Changes the document: after the call it holds the mended names and values and lacks the records
// left out. An empty result means that nothing had to be told, though missing attributes may have
// been filled in.
std::vector<std::string> CheckSavedGame(TiXmlDocument& document, const SaveLimits& limits)
{
    return SaveChecker(limits).Check(document);
}

std::string DatedCopySuffix()
{
    const std::tm local = Platform::WallClockCalendar();
    // The stamp takes 24 characters and the final null with a four-digit year, so it fits.
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), ".%Y%m%d-%H%M%S.invalid", &local);
    return stamp;
}

std::string FindSameInvalidCopy(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    // The trailing dot belongs to the prefix, so for "game.xml" a file named "game.xml2.invalid"
    // is not taken for one of its copies.
    const std::string base = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".";
    std::string text;
    std::vector<Platform::FolderEntry> entries;
    if (!Platform::ReadWholeRegularFile(path, text) || !Platform::ListFolder(folder, entries))
        return std::string();
    // The folder is listed in no order to rely on. The stamp runs from year to second, so sorting
    // by name makes the earliest of several equal copies the result.
    std::sort(entries.begin(), entries.end(),
              [](const Platform::FolderEntry& a, const Platform::FolderEntry& b) { return a.name < b.name; });
    for (const Platform::FolderEntry& entry : entries)
    {
        if (entry.isDirectory || entry.name.compare(0, base.size(), base) != 0)
            continue;
        // The name's end past the stamp: ".invalid", or ".invalid.<n>" for a second copy of a second.
        const size_t mark = entry.name.rfind(".invalid");
        // The mark must lie behind the prefix. Otherwise a file whose own name contains ".invalid"
        // would match by that part alone.
        if (mark == std::string::npos || mark < base.size())
            continue;
        // Eight is the length of ".invalid". The rest must be empty or a dot with digits: ".2"
        // passes, while ".", ".2x" and "-old" do not.
        const std::string tail = entry.name.substr(mark + 8);
        if (!tail.empty() &&
            (tail[0] != '.' || tail.size() < 2 || tail.find_first_not_of("0123456789", 1) != std::string::npos))
            continue;
        const std::string copy = folder + "/" + entry.name;
        std::string kept;
        // The whole contents are compared, so a copy of an earlier, different damage does not
        // count.
        if (Platform::ReadWholeRegularFile(copy, kept) && kept == text)
            return copy;
    }
    return std::string();
}

namespace
{
// Stricter than HasGameInfoSection: both sections must have their exact names, as this judges text
// about to be written, not a file that may have been edited by hand.
bool IsSavedGameText(const std::string& text)
{
    TiXmlDocument document;
    std::string reason;
    const TiXmlElement* root = Xml::ParseChecked(document, text, reason) ? document.RootElement() : nullptr;
    return root && root->FirstChildElement("GameInfo") && root->FirstChildElement("Players");
}

// Regular files only: a FIFO or a folder in the save's place must not block or pass as a save.
bool ReadBack(const std::string& path, std::string& text)
{
    // Emptied first, so that text from an earlier read cannot be mistaken for this file's.
    text.clear();
    return Platform::ReadWholeRegularFile(path, text);
}
} // namespace

// Tests in stages and stops at the first that fails, with the reason in problem. present, parses
// and whole are set one after another, so a file can be present without parsing, or parse without
// being whole.
SavedGameState ReadSavedGameState(const std::string& path)
{
    SavedGameState state;
    const std::string resolved = Platform::ResolvePath(path);
    struct stat info;
    // lstat looks at the entry without opening it, so even a FIFO is found present without
    // blocking.
    if (::lstat(resolved.c_str(), &info) != 0)
    {
        state.problem = "it is missing";
        return state;
    }
    state.present = true;
    std::string text;
    std::string reason;
    if (!Platform::ReadWholeRegularFile(resolved, text, &reason))
    {
        state.problem = errno == EINVAL || errno == EISDIR ? "it is not a regular file" : reason;
        return state;
    }
    if (text.empty())
    {
        state.problem = "it is empty";
        return state;
    }
    TiXmlDocument document;
    if (!Xml::ParseChecked(document, text, reason))
    {
        state.problem = "it does not parse: " + reason;
        return state;
    }
    const TiXmlElement* root = document.RootElement();
    if (!HasGameInfoSection(root))
    {
        state.problem = "it has no \"GameInfo\" section";
        return state;
    }
    // Stays true when the check below finds problems: such a save can be read after mending, but
    // it is not whole.
    state.parses = true;
    // As the load reads it, before the tables are there: types, ranges, counts and sections.
    DecodeControlCharacters(document);
    SaveLimits limits;
    // Turns the fish limit off, so a tank with many fish does not by itself make a save count as
    // damaged.
    limits.fishPerTank = 0;
    const std::vector<std::string> problems = CheckSavedGame(document, limits);
    // Read from the mended document, where a misspelt section has its right name.
    root = document.RootElement();
    state.version = Xml::ElemIntAttrOr(root ? root->FirstChildElement("GameInfo") : nullptr, "version_ispy", 0);
    // One told problem is enough to lose this, even if it was mended. Attributes that the check
    // fills in silently do not count.
    state.whole = problems.empty();
    if (!state.whole)
        state.problem = problems.front();
    return state;
}

// False also for a file that is missing, empty or unreadable, so a caller cannot tell these from a
// damaged one.
bool IsWholeSavedGame(const std::string& path)
{
    return ReadSavedGameState(path).whole;
}

// Returns where the file is kept now, or empty text when it could not be kept. After success the
// original may still be in place, as a regular file is copied first; a caller that needs the place
// free must look again.
std::string SetAside(const std::string& path, const std::string& suffix)
{
    struct stat info;
    const std::string resolved = Platform::ResolvePath(path);
    if (::lstat(resolved.c_str(), &info) != 0)
        return std::string();
    if (S_ISREG(info.st_mode))
    {
        // Copied, so that the file stays where it is; moved when no copy can be made (a full
        // disk, a file that cannot be read).
        const std::string copy = KeepBackupCopy(path, suffix);
        if (!copy.empty())
            return copy;
    }
    // A symbolic link is moved itself, not what it points to.
    std::string target = resolved + suffix;
    struct stat taken;
    // lstat also sees a symbolic link that points nowhere, so such a name counts as taken.
    for (int n = 1; ::lstat(target.c_str(), &taken) == 0 && n < 1000; ++n)
        target = resolved + suffix + "." + std::to_string(n);
    // Never over an earlier copy.
    if (::lstat(target.c_str(), &taken) == 0 || ::rename(resolved.c_str(), target.c_str()) != 0)
        return std::string();
    // The rename changed the folder directly, so a cached listing could still show the file under
    // its old name.
    Platform::ClearFolderCache();
    return target;
}

// The text is checked, written to a temporary file and read back, and the backups are turned, all
// before the commit callback agrees. A failure returns false with the reason in error; trouble
// with the backups is only logged and does not stop the save.
bool WriteSavedGame(const std::string& path, const std::string& text, std::string& error, bool keepBackup)
{
    // Refused before any file is opened, so bad text cannot touch the existing save or its
    // backups.
    if (!IsSavedGameText(text))
    {
        error = path + ": the new save does not read back as a saved game";
        return false;
    }
    Platform::AtomicFile file;
    if (!file.Open(path, false, &error))
        return false;
    // Returning without Commit gives up the new file after a short write, such as on a full disk.
    if (std::fwrite(text.data(), 1, text.size(), file.Get()) != text.size())
    {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const std::string target = file.GetTarget();
    return file.Commit(&error,
                       [&text, &target, keepBackup](const std::string& temporary, std::string& reason)
                       {
                           std::string written;
                           // A complete fwrite only shows that the stream took the bytes, so the
                           // temporary file is read again and compared with the text before it may
                           // replace the save.
                           if (!ReadBack(temporary, written) || written != text)
                           {
                               reason = "the written file does not read back as it was written";
                               return false;
                           }
                           // Only a whole save is worth keeping: a backup never replaces a good
                           // one by a damaged one.
                           if (keepBackup && IsWholeSavedGame(target))
                           {
                               // Nor does a damaged first backup move over a good second one: it
                               // is kept under a name of its own instead.
                               const std::string first = target + ".bak1";
                               struct stat info;
                               if (::lstat(first.c_str(), &info) == 0 && !IsWholeSavedGame(first))
                               {
                                   // SetAside may have copied or moved the backup. The test that
                                   // follows removes the original only if it is still there, and
                                   // only once a copy is known to exist.
                                   const std::string aside = SetAside(first, ".damaged");
                                   if (!aside.empty() &&
                                       (::lstat(first.c_str(), &info) != 0 || RemoveFile(first)))
                                       WriteError("The backup " + first + " is damaged; it is kept as " + aside);
                                   // While it is still there, rotating would move it over the
                                   // second backup: both stay as they are.
                                   if (::lstat(first.c_str(), &info) == 0)
                                   {
                                       // Reached when the backup could not be kept elsewhere or
                                       // could not be removed after copying.
                                       WriteError("The backup " + first +
                                                  " is damaged and cannot be set aside; the backups are kept "
                                                  "as they are");
                                       // True lets the new save go through; only the turning of
                                       // the backups is skipped this time.
                                       return true;
                                   }
                               }
                               std::string why;
                               // A failed rotation is logged and nothing more, since losing a
                               // backup matters less than losing the new save.
                               if (!Platform::RotateBackups(target, &why))
                                   WriteError("Cannot keep a backup of the saved game: " + why);
                           }
                           return true;
                       });
}

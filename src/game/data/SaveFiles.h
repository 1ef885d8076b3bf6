#pragma once

#include <functional>
#include <string>
#include <vector>

class TiXmlDocument;
class TiXmlElement;

// Helpers of the game's own files (saved game, statistics): safe file-name parts, backups of
// damaged or replaced files, and the text encoding that keeps every written document valid XML.

// A name part that cannot leave its folder: path separators, "..", control characters and
// anything outside letters, digits, "-", "_" and "." become "_"; an empty or dot-only name
// becomes "_".
std::string SafeFileNamePart(const std::string& name);

// Copies the file to a fresh name beside it (path + suffix, then path + suffix + ".1", ".2"...),
// never over an existing file. The backup's path, or empty when nothing could be copied.
std::string KeepBackupCopy(const std::string& path, const std::string& suffix);

// Control characters in attribute values, which XML 1.0 forbids even as character references,
// are written as the private-use characters U+E000 + code and turned back when read; bytes that
// are not UTF-8 (and U+FFFE, U+FFFF) become U+FFFD, so the document is always valid XML. Applied
// to every attribute of the document, in place.
void EncodeControlCharacters(TiXmlDocument& document);
void DecodeControlCharacters(TiXmlDocument& document);
std::string EncodeControlCharacters(const std::string& text);
std::string DecodeControlCharacters(const std::string& text);

// The text as valid UTF-8 that XML may hold: each byte of a broken sequence, and the code points
// XML forbids (U+FFFE, U+FFFF), become U+FFFD. Control characters are left to the encoding above.
std::string ValidXmlUtf8(const std::string& text);
bool IsValidXmlUtf8(const std::string& text);

// What a saved game may hold; a limit of 0 is not checked.
struct SaveLimits
{
    int fishSpecies = 0;      // known fish ids are 0 .. fishSpecies - 1
    // Tanks a player can own. The table of tank upgrades prices only the first few: the store
    // offers at least eight and one more whenever every tank is bought, each past the table 4,000
    // coins dearer than the one before, so a thousand is far past what any money buys.
    int tankSlots = 1000;
    int fishPerTank = 12;     // the fullest cup: 3 fish per cup level plus 3
    int itemsPerTank = 1000;  // decorations and plants of one tank
    int inventoryItems = 1000;
    // Players of one save: the game makes as many as the player names, so not checked unless
    // set; a save the game wrote must always read whole.
    int players = 0;
    // Named values of one record (the global store, a player's): a game makes a few hundred.
    int valuesPerRecord = 20000;
    std::function<bool(const std::string&)> isKnownDecoration; // empty: not checked
};

// Checks a parsed saved game against what the game can hold (sections, types, ranges, counts,
// known ids) and mends the document in place so that reading it is safe: a misspelt section is
// read under its name, bad numbers take their default or the nearest value the game holds,
// broken text becomes valid UTF-8, unknown or surplus records are left out. One line per
// problem; none for a sound save. The caller keeps a copy of the file as it was.
std::vector<std::string> CheckSavedGame(TiXmlDocument& document, const SaveLimits& limits);

// A document root the checks can read as a saved game: it has a "GameInfo" section, or one whose
// name is a misspelling of it (which CheckSavedGame reads under the right name).
bool HasGameInfoSection(const TiXmlElement* root);

// "<path>.<YYYYMMDD-HHMMSS>.invalid": where a save that failed the checks is kept.
std::string DatedCopySuffix();
// An earlier copy beside path ("<path>.<anything>.invalid", or with ".1", ".2"... after it) that
// holds the same bytes as path, or empty: a save told at every start is kept once.
std::string FindSameInvalidCopy(const std::string& path);

// Writes the saved game's text over path: the text must parse back as a saved game, the written
// bytes are read back before the rename, and the save it replaces, when it was whole, becomes
// "<path>.bak1" (the older one "<path>.bak2"); without keepBackup (the file on disk is a copy of
// another) the backups stay as they are. False with the reason when nothing changed.
bool WriteSavedGame(const std::string& path, const std::string& text, std::string& error, bool keepBackup = true);
// What one read of a saved game on disk finds.
struct SavedGameState
{
    bool present = false; // something stands at the path (a file, a folder, a FIFO, a link)
    bool parses = false;  // a regular file that parses with a "GameInfo" section (or a misspelling)
    bool whole = false;   // it parses and CheckSavedGame finds nothing to mend
    int version = 0;      // "version_ispy" of its "GameInfo" element; 0 when absent
    std::string problem;  // why it is not whole: a line for the log
};
// Reads, parses and checks the file once (regular files only: a FIFO, a device or a folder is
// not opened for reading).
SavedGameState ReadSavedGameState(const std::string& path);
// A file that reads as a whole saved game: it parses, and its values read as what they are.
bool IsWholeSavedGame(const std::string& path);
// Keeps what stands at path under a fresh name beside it (path + suffix, then ".1", ".2"...): a
// regular file is copied and stays (moved when no copy can be made: a full disk, no read access),
// anything else (a FIFO, a device link, a folder) is moved out of the way. The new name, or empty
// when nothing could be kept.
std::string SetAside(const std::string& path, const std::string& suffix);

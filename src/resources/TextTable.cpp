/*
 * Loads localized text tables from a spreadsheet, either an .ods archive or a workbook in XML,
 * into the registry's map of texts. Both loaders take the same course: read the bytes, take the
 * registry lock, parse, find the column whose header cell equals the current language, then walk
 * the rows below the header. In a row, column 1 is the id, column 2 the style and the language
 * column the text, and StoreTextRow puts the three into the map while the lock is still held. The
 * false returns come before the first row is stored, so a failed load leaves the known texts as
 * they were.
 */
#include "Core/DiskAccess.h"
#include "Core/Localization.h"
#include "Core/Log.h"
#include "Core/Xml.h"
#include "Core/ZipArchive.h"
#include "resources/ResourceDescription.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <boost/thread/locks.hpp>
#include <rapidxml.hpp>

#include <cstring>
#include <stdexcept>

namespace Core
{
namespace
{
typedef rapidxml::xml_node<char> Node;

// Accepts null, so the loaders can pass the first node of an empty document without a check of
// their own.
bool IsNamed(const Node* node, const char* name)
{
    return node && std::strcmp(node->name(), name) == 0;
}

// The node must not be null. The length comes from the node, so the copy does not depend on a
// terminating zero in the buffer.
std::string ValueOf(const Node* node)
{
    return std::string(node->value(), node->value_size());
}

// More columns or spaces than these in one go are a damaged file's counts, cut to them.
constexpr int MAX_REPEAT = 1 << 16;
constexpr int MAX_SPACES = 1024;

// "table:number-columns-repeated", 1 when absent; 0 to MAX_REPEAT.
int RepeatOf(const Node* cell)
{
    int32_t repeat = 1;
    if (!Xml::NodeReadIntAttr(cell, "table:number-columns-repeated", repeat))
    {
        return 1;
    }
    // A count of 70000 comes back as 65536 and a negative one as 0, which makes the cell take up
    // no column at all.
    return std::clamp(repeat, 0, MAX_REPEAT);
}

// The paragraphs of a cell joined by line feeds; "text:s" stands for "text:c" spaces.
std::string OdsCellText(Node* cell)
{
    std::string text;
    // The flag, not the length of text, decides about the line feed: an empty first paragraph
    // followed by "b" gives "\nb", so blank lines survive.
    bool isFirst = true;
    for (Node* paragraph = cell->first_node("text:p"); paragraph; paragraph = paragraph->next_sibling("text:p"))
    {
        if (!isFirst)
        {
            text += '\n';
        }
        isFirst = false;
        for (Node* piece = paragraph->first_node(); piece; piece = piece->next_sibling())
        {
            if (piece->type() == rapidxml::node_element && IsNamed(piece, "text:s"))
            {
                // Without "text:c" the element is one space. The lower bound matters because a
                // negative count cast to size_t would ask append for an enormous string.
                const int count = std::clamp(Xml::NodeIntAttrOr(piece, "text:c", 1), 0, MAX_SPACES);
                text.append(static_cast<size_t>(count), ' ');
            }
            else
            {
                text += ValueOf(piece);
            }
        }
    }
    return text;
}

// Swaps the last four characters of the path for ".ods", so "texts.xml" looks for "texts.ods"
// first. An archive that exists wins: if it cannot be read or its content is empty, the result is
// false and the path itself is not tried.
bool ReadTableBytes(const std::string& path, std::vector<char>& bytes)
{
    // The size is unsigned, so subtracting 4 from a shorter one would wrap around.
    if (path.size() < 4)
    {
        return false;
    }
    const std::string archivePath = path.substr(0, path.size() - 4) + ".ods";
    if (DirectoryOrFileExists(archivePath))
    {
        try
        {
            ZipArchive archive(archivePath);
            std::vector<unsigned char> content;
            archive.ReadFile("content.xml", content, 1);
            bytes.assign(content.begin(), content.end());
            return !bytes.empty();
        }
        catch (const std::runtime_error&)
        {
            return false;
        }
    }
    return ReadResourceFile(path, bytes);
}
} // namespace

// Both loaders call this with _lock held, which protects _texts here. Of two rows with the same
// id, the first one stays when reload is false and the last one wins when it is true.
void ResourceRegistry::StoreTextRow(const std::string& id, const std::string& text, const std::string& style,
                                    bool reload)
{
    // Blank rows between or after the entries arrive here with no id and are dropped.
    if (id.empty())
    {
        return;
    }
    // On reload the new value is assigned into the existing TText instead of replacing the
    // pointer, so code that already holds the shared pointer sees the new text.
    auto found = _texts.find(id);
    if (found == _texts.end())
    {
        _texts[id] = boost::make_shared<TText>(text, style);
    }
    else if (reload)
    {
        *found->second = TText(text, style);
    }
    else
    {
        LogWarning("Text resource '" + id + "' is already loaded");
    }
}

bool ResourceRegistry::LoadTextTableOds(const std::string& path, bool reload)
{
    std::vector<char> bytes;
    if (!ReadTableBytes(path, bytes))
    {
        return false;
    }
    // Taken after the bytes are read, so other threads do not wait for the lock during disk
    // access.
    boost::lock_guard<boost::recursive_mutex> guard(_lock);
    // The nodes of a rapidxml document point into the parsed buffer, so bytes must outlive
    // document and must not be resized while nodes are in use.
    rapidxml::xml_document<char> document;
    try
    {
        Xml::ParseDocument(document, bytes.data());
    }
    catch (const rapidxml::parse_error&)
    {
        return false;
    }
    Node* root = document.first_node();
    if (!IsNamed(root, "office:document-content"))
    {
        return false;
    }
    // A missing level turns the rest of the chain into null, so the one check of header covers
    // them all.
    Node* body = root->first_node("office:body");
    Node* spreadsheet = body ? body->first_node("office:spreadsheet") : nullptr;
    Node* table = spreadsheet ? spreadsheet->first_node("table:table") : nullptr;
    Node* header = table ? table->first_node("table:table-row") : nullptr;
    if (!header)
    {
        return false;
    }
    const std::string language = Localization::GetLanguage();
    // Columns count from 1, which leaves 0 free to mean that the language was not found.
    int languageColumn = 0;
    int column = 0;
    for (Node* cell = header->first_node("table:table-cell"); cell; cell = cell->next_sibling("table:table-cell"))
    {
        // Column becomes the last column the cell covers: "id", "style", a blank repeated twice
        // and "en" end at 1, 2, 4 and 5. The min leaves room for the largest repeat, so the sum
        // cannot pass INT32_MAX however many cells follow.
        column = std::min(column, INT32_MAX - MAX_REPEAT) + RepeatOf(cell);
        Node* paragraph = cell->first_node("text:p");
        if (paragraph && paragraph->first_node() && ValueOf(paragraph->first_node()) == language)
        {
            languageColumn = column;
            break;
        }
    }
    if (languageColumn == 0)
    {
        WriteError("Unknown language " + language);
        return false;
    }
    for (Node* row = header->next_sibling("table:table-row"); row; row = row->next_sibling("table:table-row"))
    {
        std::string id;
        std::string style;
        std::string text;
        // A row that ends before the language column is still stored, with an empty text.
        column = 0;
        bool isDone = false;
        for (Node* cell = row->first_node("table:table-cell"); cell && !isDone;
             cell = cell->next_sibling("table:table-cell"))
        {
            const int repeat = RepeatOf(cell);
            // A huge repeat closes a row in spreadsheet files; past the language column
            // nothing more is read.
            for (int visit = 0; visit < repeat && !isDone && column <= languageColumn; ++visit)
            {
                // One cell can serve several columns. With the language in column 4, an id cell
                // followed by "x" repeated three times gives style "x" at column 2, nothing at
                // column 3 and text "x" at column 4.
                ++column;
                Node* paragraph = cell->first_node("text:p");
                if (!paragraph || !paragraph->first_node())
                {
                    // The column was counted before this point, so an empty cell still holds its
                    // place and the cells after it keep their numbers.
                    continue;
                }
                if (column == 1)
                {
                    id = ValueOf(paragraph->first_node());
                }
                else if (column == 2)
                {
                    style.clear();
                    for (Node* piece = paragraph->first_node(); piece; piece = piece->next_sibling())
                    {
                        style += ValueOf(piece);
                    }
                }
                // A separate test rather than another else branch, so a language found in column 1
                // or 2 supplies the text as well as the id or style.
                if (column == languageColumn)
                {
                    text = OdsCellText(cell);
                    isDone = true;
                }
            }
            if (column > languageColumn)
            {
                isDone = true;
            }
        }
        StoreTextRow(id, text, style, reload);
    }
    Tick();
    return true;
}

// Follows the same steps as the ODS loader, but here a cell states its own position instead of a
// repeat count, and its text is the first node of its "Data" element.
bool ResourceRegistry::LoadTextTableXml(const std::string& path, bool reload)
{
    std::vector<char> bytes;
    if (!ReadResourceFile(path, bytes))
    {
        return false;
    }
    boost::lock_guard<boost::recursive_mutex> guard(_lock);
    rapidxml::xml_document<char> document;
    try
    {
        Xml::ParseDocument(document, bytes.data());
    }
    catch (const rapidxml::parse_error&)
    {
        return false;
    }
    Node* workbook = document.first_node();
    if (!IsNamed(workbook, "Workbook"))
    {
        return false;
    }
    // The sheet is looked up with the namespace prefix first and then without it, so both
    // spellings are accepted.
    Node* worksheet = workbook->first_node("ss:Worksheet");
    if (!worksheet)
    {
        worksheet = workbook->first_node("Worksheet");
    }
    Node* table = worksheet ? worksheet->first_node("Table") : nullptr;
    Node* header = table ? table->first_node("Row") : nullptr;
    if (!header)
    {
        return false;
    }
    // Empty cells may be left out of a row, and the next one present then carries "ss:Index".
    // Cells with no index, no index, index 5 and no index lie in columns 1, 2, 5 and 6.
    auto nextColumn = [](Node* cell, int column)
    {
        int32_t index = 0;
        return Xml::NodeReadIntAttr(cell, "ss:Index", index) ? index : column + 1;
    };
    const std::string language = Localization::GetLanguage();
    int languageColumn = 0;
    int column = 0;
    for (Node* cell = header->first_node("Cell"); cell; cell = cell->next_sibling("Cell"))
    {
        column = nextColumn(cell, column);
        Node* data = cell->first_node("Data");
        if (data && data->first_node() && ValueOf(data->first_node()) == language)
        {
            languageColumn = column;
            break;
        }
    }
    if (languageColumn == 0)
    {
        WriteError("Unknown language " + language);
        return false;
    }
    for (Node* row = header->next_sibling("Row"); row; row = row->next_sibling("Row"))
    {
        std::string id;
        std::string style;
        std::string text;
        column = 0;
        for (Node* cell = row->first_node("Cell"); cell; cell = cell->next_sibling("Cell"))
        {
            column = nextColumn(cell, column);
            Node* data = cell->first_node("Data");
            if (!data || !data->first_node())
            {
                // The column is already updated, so a following cell without an index still counts
                // on from this one.
                continue;
            }
            const std::string value = ValueOf(data->first_node());
            if (column == 1)
            {
                id = value;
            }
            else if (column == 2)
            {
                style = value;
            }
            if (column == languageColumn)
            {
                text = value;
            }
        }
        StoreTextRow(id, text, style, reload);
    }
    Tick();
    return true;
}
} // namespace Core

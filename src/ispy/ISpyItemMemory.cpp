/*
 * Keeps a count for each pair of tag and name and stores the counts in a small binary file with a
 * version at its head. Load comes first, since it sets the path and version that Save uses;
 * counting then works in memory, and nothing reaches the disk until Save. Items and groups share
 * one list and are told apart by their tag, so an item and a group may have the same name.
 */
#include "ispy/ISpyItemMemory.h"

#include "Core/BinaryWriter.h"
#include "Core/DiskAccess.h"
#include "Core/Log.h"

#include <cstring>

namespace
{
const char* const ITEM_TAG = "<purch>";
const char* const GROUP_TAG = "<group>";
const char* const END_TAG = "<end>";

// A cursor over the file's bytes that never reads past them.
class BoundedReader
{
  public:
    BoundedReader(const unsigned char* data, size_t size) : _data(data), _size(size) {}

    bool ReadInt(int32_t& value)
    {
        // _position does not exceed _size, so the subtraction cannot wrap around.
        if (_size - _position < 4)
            return false;
        const unsigned char* p = _data + _position;
        // The lowest byte comes first, whatever the machine's own order: the bytes 44, 1, 0, 0
        // give 44 + 256 = 300.
        value = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                     static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
        _position += 4;
        return true;
    }

    bool ReadString(std::string& text)
    {
        int32_t length = 0;
        // The sign is tested before the cast, which would turn a negative length into a huge one.
        // On failure the cursor may already be past the length, so the caller has to give up
        // reading.
        if (!ReadInt(length) || length < 0 || static_cast<size_t>(length) > _size - _position)
            return false;
        // The file holds C strings padded with zeros to their stated length (as the writer puts
        // them): the text ends at the first zero, so that what is read is what is written back.
        const char* start = reinterpret_cast<const char*>(_data + _position);
        const void* zero = std::memchr(start, 0, static_cast<size_t>(length));
        text.assign(start, zero ? static_cast<const char*>(zero) - start : static_cast<size_t>(length));
        // The cursor moves by the stated length, not by the text's: "<purch>" stored in 8 bytes
        // gives 7 characters and a step of 8.
        _position += static_cast<size_t>(length);
        return true;
    }

  private:
    const unsigned char* _data;
    size_t _size;
    size_t _position = 0;
};
} // namespace

void ISpyItemMemory::Load(const std::string& path, int32_t version)
{
    // The old state goes before anything can fail. After an unsuccessful load the list is empty
    // but path and version are set, so counting starts afresh and a later Save writes to the new
    // path.
    _records.clear();
    _path = path;
    _version = version;

    int32_t size = 0;
    std::unique_ptr<unsigned char[]> bytes = ReadWholeFile(path, &size, 0);
    if (!bytes)
        return;
    if (size > MAX_FILE_SIZE)
    {
        LogWarning("Item memory \"" + path + "\": " + std::to_string(size) + " bytes, too large; not read");
        return;
    }
    BoundedReader reader(bytes.get(), static_cast<size_t>(size));
    int32_t fileVersion = 0;
    // A file of another version is ignored without a warning, and its counts are not converted.
    if (!reader.ReadInt(fileVersion) || fileVersion != version)
        return;

    // Records are gathered in a local list and taken over only when the end tag was reached, so a
    // damaged file does not leave half of its counts behind.
    std::vector<Record> records;
    std::string tag;
    bool isWhole = reader.ReadString(tag);
    while (isWhole && tag != END_TAG)
    {
        Record record;
        record.tag = tag;
        // The order of these reads is the file's layout. The last one fetches the tag of the next
        // record or the end tag, which the loop's condition then tests.
        isWhole = reader.ReadString(record.name) && reader.ReadInt(record.count) && reader.ReadString(tag);
        if (isWhole)
            records.push_back(record);
    }
    if (!isWhole)
    {
        LogWarning("Item memory \"" + path + "\": damaged (cut short or a string past the end); not read");
        return;
    }
    _records = std::move(records);
}

bool ISpyItemMemory::Save() const
{
    // With no records nothing is written, so a file already at the path stays as it is, and this
    // counts as success.
    if (_records.empty())
        return true;
    BinaryWriter writer;
    writer.WriteInt(_version);
    for (const Record& record : _records)
    {
        writer.WriteString(record.tag);
        writer.WriteString(record.name);
        writer.WriteInt(record.count);
    }
    writer.WriteString(END_TAG);
    if (!writer.SaveFile(_path))
    {
        LogWarning("Item memory \"" + _path + "\" not saved; the counts of this level are lost");
        return false;
    }
    return true;
}

// Adds one to the matching record, or appends a new one that starts at 1. The search is linear and
// stops at the first match.
void ISpyItemMemory::Count(const std::string& tag, const std::string& name)
{
    for (Record& record : _records)
    {
        if (record.tag == tag && record.name == name)
        {
            ++record.count;
            return;
        }
    }
    _records.push_back(Record{tag, name, 1});
}

int32_t ISpyItemMemory::GetCount(const std::string& tag, const std::string& name) const
{
    for (const Record& record : _records)
    {
        if (record.tag == tag && record.name == name)
            return record.count;
    }
    // A pair without a record gives -1, which callers can tell from a stored count of 0.
    return -1;
}

void ISpyItemMemory::CountItem(const std::string& id)
{
    Count(ITEM_TAG, id);
}

void ISpyItemMemory::CountGroup(const std::string& name)
{
    Count(GROUP_TAG, name);
}

int32_t ISpyItemMemory::GetItemCount(const std::string& id) const
{
    return GetCount(ITEM_TAG, id);
}

int32_t ISpyItemMemory::GetGroupCount(const std::string& name) const
{
    return GetCount(GROUP_TAG, name);
}

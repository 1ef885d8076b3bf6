#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Stand-in of the per-player item memory of a level while the scene's play code is not built
// with this library: counts in memory only, never reads or writes a file.
class ISpyItemMemory
{
  public:
    struct Record
    {
        std::string tag;
        std::string name;
        int32_t count = 0;
    };

    void Load(const std::string& path, int32_t version);
    bool Save() const { return true; }
    void CountItem(const std::string& id) { Count("<purch>", id); }
    void CountGroup(const std::string& name) { Count("<group>", name); }
    int32_t GetItemCount(const std::string& id) const { return GetCount("<purch>", id); }
    int32_t GetGroupCount(const std::string& name) const { return GetCount("<group>", name); }
    const std::vector<Record>& GetRecords() const { return _records; }
    const std::string& GetPath() const { return _path; }

  private:
    void Count(const std::string& tag, const std::string& name);
    int32_t GetCount(const std::string& tag, const std::string& name) const;

    std::vector<Record> _records;
    std::string _path;
};

#pragma once

#include <string>

namespace TestSupport
{
// A fresh folder under the system temp folder, removed with everything in it on destruction.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return _path; }
    // Path of a file inside the folder ("a/b.txt" -> "<dir>/a/b.txt").
    std::string File(const std::string& relative) const;
    // Writes bytes to a file inside the folder, creating sub-folders; returns its path.
    std::string Write(const std::string& relative, const std::string& bytes) const;
    std::string Read(const std::string& relative) const;

private:
    std::string _path;
};

// Path of a checked-in fixture under tests/fixtures/.
std::string FixturePath(const std::string& relative);
} // namespace TestSupport

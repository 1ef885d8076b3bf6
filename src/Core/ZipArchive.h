#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Reader of zip containers (frame archives of streaming animations, spreadsheet text tables).
// Errors are std::runtime_error with the message text. One owner, one thread at a time.
class ZipArchive
{
  public:
    ZipArchive();
    // Opens the path; a failure raises the error of Open.
    explicit ZipArchive(const std::string& path);
    virtual ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Closes an open archive, then opens the path: "cannot open file " + path on failure.
    void Open(const std::string& path);
    // One entry whole, found without regard to ASCII case, followed by extra zero bytes.
    void ReadFile(const std::string& entry, std::vector<unsigned char>& out, int32_t extra);

  private:
    struct Holder;
    std::unique_ptr<Holder> _holder;
};

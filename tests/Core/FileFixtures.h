#pragma once

#include "Core/DiskAccess.h"
#include "Core/Localization.h"
#include "Core/PackedArchives.h"
#include "platform/FileSystemPosix.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace FileFixtures
{
// Builds a ustar archive in memory from (name, bytes) pairs; a name ending in "/" is a folder.
class TarBuilder
{
  public:
    TarBuilder& Add(const std::string& name, const std::string& bytes = std::string())
    {
        const bool isFolder = !name.empty() && name.back() == '/';
        std::string header(512, '\0');
        std::memcpy(&header[0], name.data(), std::min<size_t>(name.size(), 100));
        std::snprintf(&header[100], 8, "%07o", isFolder ? 0755u : 0644u);
        std::snprintf(&header[108], 8, "%07o", 0u);
        std::snprintf(&header[116], 8, "%07o", 0u);
        std::snprintf(&header[124], 12, "%011o", static_cast<unsigned>(bytes.size()));
        std::snprintf(&header[136], 12, "%011o", 0u);
        header[156] = isFolder ? '5' : '0';
        std::memcpy(&header[257],
                    "ustar\0"
                    "00",
                    8);
        std::memset(&header[148], ' ', 8);
        unsigned sum = 0;
        for (unsigned char c : header)
        {
            sum += c;
        }
        std::snprintf(&header[148], 8, "%06o", sum);
        _bytes += header;
        _bytes += bytes;
        _bytes.append((512 - bytes.size() % 512) % 512, '\0');
        return *this;
    }

    // The archive with its two closing zero blocks.
    std::string Bytes() const { return _bytes + std::string(1024, '\0'); }
    // Without the closing blocks, as a truncated copy would end.
    const std::string& Raw() const { return _bytes; }

  private:
    std::string _bytes;
};

// A temporary data folder made current; the archives are indexed again on entry and exit.
class DataFolderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        _previous = Platform::GetCurrentDirectory();
        ASSERT_TRUE(SetCurrentDir(_dir.Path()));
        Core::Localization::Reset();
        Core::PackedArchives::Instance().Rebuild();
    }

    void TearDown() override
    {
        Core::Localization::Reset();
        SetCurrentDir(_previous);
        Core::PackedArchives::Instance().Rebuild();
    }

    // Writes the files, then indexes the archives of the folder again.
    void Remount() { Core::PackedArchives::Instance().Rebuild(); }

    TestSupport::TempDir _dir;

  private:
    std::string _previous;
};
} // namespace FileFixtures

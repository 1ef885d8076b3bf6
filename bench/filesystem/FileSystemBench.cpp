// Reads every file of a 100 MB packed archive through Core::FileReader and prints the rate
// beside a plain fopen/fread of the same bytes from loose files. Both are measured warm (page
// cache filled by one pass first), best of five passes.
#include "Core/DiskAccess.h"
#include "Core/FileReader.h"
#include "Core/PackedArchives.h"
#include "platform/FileSystemPosix.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int FILE_COUNT = 800;
constexpr size_t FILE_SIZE = 131072; // 800 x 128 KB = 100 MB

// Builds the 512-byte header that precedes each file in a tar archive. Unset bytes stay zero,
// which ends the text fields. The name field holds 100 bytes, and the names made in main are far
// shorter.
std::string TarHeader(const std::string& name, size_t size)
{
    std::string header(512, '\0');
    std::memcpy(&header[0], name.data(), name.size());
    std::snprintf(&header[100], 8, "%07o", 0644u);
    // Tar stores numbers as octal text: 131072 becomes 00000400000, eleven digits and a closing
    // zero byte that fill the 12-byte field.
    std::snprintf(&header[124], 12, "%011o", static_cast<unsigned>(size));
    header[156] = '0';
    std::memcpy(&header[257], "ustar", 5);
    return header;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The pass must add what it read to bytes. The count is reset before each timed run, so the caller
// gets the bytes of one pass, not the sum of all six.
template <class Pass> double BestOf(int runs, Pass pass, size_t& bytes)
{
    pass(bytes); // warm the page cache
    double best = 1e30;
    for (int i = 0; i < runs; ++i)
    {
        bytes = 0;
        const auto start = std::chrono::steady_clock::now();
        pass(bytes);
        best = std::min(best, Seconds(start));
    }
    return best;
}
} // namespace

int main()
{
    char pattern[] = "/tmp/brinemoor-fsbench-XXXXXX";
    if (!mkdtemp(pattern))
    {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string root = pattern;
    const std::string loose = root + "/loose";
    Platform::MakeDirectory(loose, 0700);

    std::vector<std::string> names;
    std::string content(FILE_SIZE, '\0');
    std::FILE* tar = std::fopen((root + "/data.tar").c_str(), "wb");
    for (int i = 0; i < FILE_COUNT; ++i)
    {
        char name[64];
        // Spreads the files over 16 folders: number 17 becomes textures/set01/file0017.bin.
        std::snprintf(name, sizeof name, "textures/set%02d/file%04d.bin", i % 16, i);
        names.push_back(name);
        for (size_t b = 0; b < content.size(); ++b)
        {
            // The file number shifts the pattern, so neighbouring files differ in content.
            content[b] = static_cast<char>((b * 31 + static_cast<size_t>(i)) & 0xFF);
        }
        const std::string header = TarHeader(name, content.size());
        std::fwrite(header.data(), 1, header.size(), tar);
        // No padding follows, because 131072 is exactly 256 tar blocks of 512 bytes. A size that
        // is not a multiple of 512 would need zeros up to the next block.
        std::fwrite(content.data(), 1, content.size(), tar);
        const std::string path = loose + "/" + name;
        CreateDirectoryPath(path.substr(0, path.find_last_of('/')));
        if (!Platform::WriteFileAtomically(path, content.data(), content.size()))
        {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    // Two zero blocks of 512 bytes mark the end of a tar archive.
    const std::string end(1024, '\0');
    std::fwrite(end.data(), 1, end.size(), tar);
    // Closing flushes the buffered tail to disk, so it has to happen before the archives are
    // scanned.
    std::fclose(tar);

    // The names read below are relative to this folder. The loose copies lie one level deeper,
    // under loose, so the same relative name does not lead to them.
    SetCurrentDir(root);
    Core::PackedArchives::Instance().Rebuild();
    std::vector<unsigned char> buffer(FILE_SIZE);

    size_t packedBytes = 0;
    const double packed = BestOf(
        5,
        [&](size_t& bytes)
        {
            for (const std::string& name : names)
            {
                // A new reader for each file puts the lookup and opening into the time, as fopen
                // does in the plain pass.
                Core::FileReader reader(name, false);
                const int32_t size = reader.GetSize();
                buffer.resize(static_cast<size_t>(size));
                bytes += static_cast<size_t>(reader.Read(buffer.data(), size));
            }
        },
        packedBytes);

    size_t plainBytes = 0;
    const double plain = BestOf(
        5,
        [&](size_t& bytes)
        {
            for (const std::string& name : names)
            {
                std::FILE* file = std::fopen((loose + "/" + name).c_str(), "rb");
                // A file that does not open adds no bytes, so the totals differ and the program
                // returns 1.
                if (!file)
                {
                    continue;
                }
                std::fseek(file, 0, SEEK_END);
                const long size = std::ftell(file);
                std::fseek(file, 0, SEEK_SET);
                buffer.resize(static_cast<size_t>(size));
                bytes += std::fread(buffer.data(), 1, static_cast<size_t>(size), file);
                std::fclose(file);
            }
        },
        plainBytes);

    const double mb = 1024.0 * 1024.0;
    const double packedRate = static_cast<double>(packedBytes) / mb / packed;
    const double plainRate = static_cast<double>(plainBytes) / mb / plain;
    std::printf("files: %d, %.1f MB\n", FILE_COUNT, static_cast<double>(packedBytes) / mb);
    std::printf("packed archive via FileReader: %.0f MB/s\n", packedRate);
    std::printf("plain fread of loose files:    %.0f MB/s\n", plainRate);
    std::printf("ratio (archive / plain): %.2f\n", packedRate / plainRate);

    // Leaves the temporary tree before it is deleted.
    SetCurrentDir("/");
    RemoveDirectoryTree(root);
    // Succeeds only if both ways read the same number of bytes; the contents themselves are not
    // compared.
    return packedBytes == plainBytes ? 0 : 1;
}

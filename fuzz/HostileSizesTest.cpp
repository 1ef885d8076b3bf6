// Sizes a file states are checked before anything is allocated for them. The runner is started
// with AddressSanitizer refusing any single allocation over 256 MB, so a reader that trusted one
// of these sizes would end the test rather than pass it.
#include "Core/PackedArchives.h"
#include "Core/Script.h"
#include "Core/Xml.h"
#include "Core/ZipArchive.h"
#include "game/data/GameGlobals.h"
#include "game/services/GameSettings.h"
#include "gui/Layer.h"
#include "render/scene/BinaryContentProvider.h"
#include "resources/ImageLoader.h"
#include "SourcePaths.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <rapidxml.hpp>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace
{
// Most significant byte first, the order PNG uses: 100000 is 0x000186A0 and becomes 00 01 86 A0.
// The shift has to be signed, because the loop ends when it drops from 0 to -8.
void PutBE32(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((value >> shift) & 0xFF);
}

// Least significant byte first, for the binary model: 0x80000000 becomes 00 00 00 80.
void PutLE32(std::string& out, uint32_t value)
{
    for (int shift = 0; shift <= 24; shift += 8)
        out += char((value >> shift) & 0xFF);
}

// Lays out length, type, data and CRC. The length counts the data alone, while the CRC covers type
// and data together, so both have to be taken from the right string or the decoder rejects the
// chunk before it ever gets to the sizes under test. The type must have four characters.
std::string PngChunk(const char* type, const std::string& data)
{
    std::string chunk;
    PutBE32(chunk, uint32_t(data.size()));
    const std::string body = std::string(type, 4) + data;
    chunk += body;
    PutBE32(chunk, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    return chunk;
}

// A PNG of that size whose single IDAT holds a few zero bytes.
std::string PngClaiming(uint32_t width, uint32_t height)
{
    std::string header;
    PutBE32(header, width);
    PutBE32(header, height);
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, no interlace
    // The explicit lengths here and around it keep the zero bytes inside the literals; without
    // them the string would end at the first zero.
    const std::string idat("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9);
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", idat) +
           PngChunk("IEND", "");
}

// One 512-byte tar header with an octal size field, the data of `length` bytes after it.
std::string TarEntry(const std::string& name, const char* sizeField, size_t length)
{
    // The name starts at offset 0 and the size field at offset 124. The length argument is
    // independent of that field, which lets a header state 4 GB with no data behind it. Data is
    // padded to whole blocks: 3 bytes take 512, 0 bytes take none.
    std::string block(512, '\0');
    std::memcpy(&block[0], name.data(), name.size());
    std::memcpy(&block[124], sizeField, std::strlen(sizeField));
    return block + std::string((length + 511) / 512 * 512, 'x');
}

// Makes a raw deflate stream: the negative window bits leave out the zlib header and checksum,
// which a zip entry does not have. The output buffer has deflateBound's size, so one call with
// Z_FINISH completes the stream, and total_out then gives the length to keep.
std::string Deflate(const std::string& data)
{
    z_stream stream = {};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, uLong(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A zip whose one entry holds the deflated data but states another size (and the CRC given).
void WriteLyingZip(const std::string& path, const std::string& data, uint32_t statedSize, uint32_t crc)
{
    // The ASSERT macros need a function that returns void, and a failed one leaves only this
    // helper, not the test that called it.
    zipFile zip = zipOpen64(path.c_str(), 0);
    ASSERT_NE(nullptr, zip);
    zip_fileinfo info = {};
    // The last argument opens the entry in raw mode: minizip stores the bytes as they come and
    // leaves size and CRC to the caller. That is why the data is deflated by hand and the entry
    // closed with zipCloseFileInZipRaw, the call that takes the stated values.
    ASSERT_EQ(ZIP_OK, zipOpenNewFileInZip2(zip, "entry.bin", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                           Z_BEST_COMPRESSION, 1));
    const std::string deflated = Deflate(data);
    ASSERT_EQ(ZIP_OK, zipWriteInFileInZip(zip, deflated.data(), unsigned(deflated.size())));
    ASSERT_EQ(ZIP_OK, zipCloseFileInZipRaw(zip, statedSize, crc));
    ASSERT_EQ(ZIP_OK, zipClose(zip, nullptr));
}

// A zip whose entries each truly inflate to `size` zero bytes, written a megabyte at a time.
void WriteZerosZip(const std::string& path, const std::vector<std::string>& names, uint64_t size)
{
    zipFile zip = zipOpen64(path.c_str(), 0);
    ASSERT_NE(nullptr, zip);
    const std::string chunk(1u << 20, '\0');
    for (const std::string& name : names)
    {
        zip_fileinfo info = {};
        // Opened without raw mode, so minizip deflates the data and records the true size and CRC
        // itself. The last argument turns on the zip64 fields, which sizes of 4 GB and more need.
        ASSERT_EQ(ZIP_OK, zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                                Z_BEST_COMPRESSION, 1));
        // The last write is cut to what is left, so a size that is no multiple of a megabyte still
        // comes out exact. 300 MB takes 300 full writes.
        for (uint64_t done = 0; done < size; done += chunk.size())
            ASSERT_EQ(ZIP_OK,
                      zipWriteInFileInZip(zip, chunk.data(), unsigned(std::min<uint64_t>(chunk.size(), size - done))));
        ASSERT_EQ(ZIP_OK, zipCloseFileInZip(zip));
    }
    ASSERT_EQ(ZIP_OK, zipClose(zip, nullptr));
}

// CRC-32 of the data before deflating, which is what a zip entry states. The tests pass the right
// value so that the size is the only false statement in the entry.
uint32_t Crc(const std::string& data)
{
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
}
} // namespace

// At four bytes a pixel this picture would need 40,000,000,000 bytes. The chunks and their CRCs
// are well formed, so the stated sides are what the reader has to refuse, and the image must be
// left without pixels.
TEST(HostileSizesTest, PngOfAHundredThousandPixelsSquareIsRefused)
{
    TestSupport::TempDir dir;
    const std::string path = dir.Write("huge.png", PngClaiming(100000, 100000));
    TestSupport::LogCapture log;
    Render::Image image;
    EXPECT_FALSE(Render::ReadPng(image, path, nullptr));
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_TRUE(log.Contains("Error while decoding PNG file"));
}

TEST(HostileSizesTest, PngLargerThanItsFileCanHoldIsRefused)
{
    // Within the side limit, but 16384 x 16384 pixels cannot come out of a 60-byte file.
    TestSupport::TempDir dir;
    // RGBA pixels of 16384 x 4096 take 268435456 bytes, while the file made here has 66. The log
    // line checked below tells this refusal from a general decoding error.
    const std::string path = dir.Write("big.png", PngClaiming(16384, 4096));
    TestSupport::LogCapture log;
    Render::Image image;
    EXPECT_FALSE(Render::ReadPng(image, path, nullptr));
    EXPECT_TRUE(log.Contains("larger than its file"));
}

// The size of an entry decides where the next header is looked for, so a size that cannot be
// believed ends the listing. Opening still succeeds and keeps the entry before it: "huge.bin" has
// its header at offset 1024 of a 2560-byte file, far short of the 4 GB it states.
TEST(HostileSizesTest, TarEntryOfFourGigabytesIsSkipped)
{
    TestSupport::TempDir dir;
    // 040000000000 octal is 4 GB; the entry after it is not reached.
    const std::string path =
        dir.Write("data.tar", TarEntry("ok.txt", "00000000003", 3) + TarEntry("huge.bin", "40000000000", 0) +
                                  TarEntry("after.txt", "00000000001", 1));
    TestSupport::LogCapture log;
    Core::PackedArchives::Archive archive;
    std::string error;
    ASSERT_TRUE(archive.Open(path, error));
    ASSERT_EQ(1u, archive.Entries().size());
    EXPECT_EQ("ok.txt", archive.Entries()[0].name);
    EXPECT_TRUE(log.Contains("\"huge.bin\" runs past the end of the file"));
}

// The file ends right after the two counts, so not one mesh can follow. Only the mesh count is
// looked for in the log; the material count, negative when read as signed, just has to be
// survived.
TEST(HostileSizesTest, ModelCountOfTwoToTheThirtyFirstIsCutToTheFile)
{
    TestSupport::TempDir dir;
    std::string file;
    PutLE32(file, 1); // version
    PutLE32(file, 1); // name length
    file += "m";
    PutLE32(file, 0x80000000u); // materials: 2^31 (negative as a count)
    PutLE32(file, 0x7FFFFFFFu); // meshes: 2^31 - 1
    const std::string path = dir.Write("model.bin", file);
    TestSupport::LogCapture log;
    SceneGraph::BinaryContentProvider provider;
    provider.Load(path);
    EXPECT_TRUE(log.Contains("count 2147483647 beyond the end of the file"));
}

// Both parsers descend by recursion, one level of calls per open element, so such a file could use
// up the stack. The depth therefore has to be checked on the plain text, ahead of either parser.
TEST(HostileSizesTest, XmlNestedAHundredThousandDeepIsRefusedBeforeParsing)
{
    TestSupport::TempDir dir;
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "<a>";
    for (int i = 0; i < 100000; ++i)
        text += "</a>";
    const std::string path = dir.Write("deep.xml", text);
    {
        TestSupport::LogCapture log;
        Xml::TiXmlDocument document;
        EXPECT_FALSE(document.LoadFile(path));
        EXPECT_TRUE(log.Contains("nested more than 256 deep"));
    }
    // rapidxml parses in place: it needs a writable buffer ending in zero, and its nodes point
    // into that buffer. The buffer is declared before the document so that it outlives it.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    rapidxml::xml_document<char> document;
    EXPECT_THROW(Xml::ParseDocument(document, buffer.data()), rapidxml::parse_error);
}

namespace
{
// "<name" with count attributes of names of their own, then the rest.
std::string CrowdedElement(const std::string& name, int count, const std::string& rest)
{
    std::string text = "<" + name;
    // The longest attribute of a million, a999999 with its space, equals sign and quotes, takes 11
    // characters, so 12 for each avoids growing the string again and again.
    text.reserve(static_cast<size_t>(count) * 12);
    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "=\"\"";
    return text + rest;
}
} // namespace

// TinyXML would search the attributes already read for each new one: a million of them took
// hours. Every reader refuses such a file with a line naming it, and the start goes on as it does
// for any file that does not read.
TEST(HostileSizesTest, AMillionAttributesOnOneElementAreRefusedByEveryReader)
{
    const std::string reason = "an element with more than 1024 attributes";
    TestSupport::TempDir dir;
    const std::string good = "<root><GameInfo version_ispy=\"3\"/><Players><Player name=\"Alpha\"/></Players>"
                             "<ActivePlayer name=\"Alpha\"/></root>";
    {
        SCOPED_TRACE("the saved game");
        const std::string installed = dir.Write("data/GameInfo.xml", "<root><GameInfo version_ispy=\"3\"/><Players/></root>");
        const std::string save =
            dir.Write("user/GameInfo.xml", "<root>" + CrowdedElement("GameInfo version_ispy=\"3\"", 1000000, "/><Players/></root>"));
        // The backup is what the start must fall back to. Afterwards it has to stand in place of
        // the save, byte for byte, with the refused file beside it under another name.
        dir.Write("user/GameInfo.xml.bak1", good);
        TestSupport::LogCapture log;
        std::string notice;
        GameGlobals::PrepareUserSave(installed, dir.File("user"), &notice, nullptr);
        EXPECT_TRUE(log.Contains("The saved game " + save + " is damaged; the game starts from its backup " + save +
                                 ".bak1, the damaged file is kept as " + save + ".damaged (it does not parse: " +
                                 reason + ")"))
            << log.All().substr(0, 2000);
        EXPECT_EQ(dir.Read("user/GameInfo.xml"), good);
        EXPECT_GT(dir.Read("user/GameInfo.xml.damaged").size(), 1000000u) << "the refused file is kept";
    }
    {
        SCOPED_TRACE("Settings.xml");
        const std::string settings = dir.Write("Settings.xml", CrowdedElement("Settings numOfSplashes=\"1\"", 1000000, "/>"));
        GameSettings read;
        std::string error;
        // The personal settings file is never written here, so the error can only come from
        // Settings.xml. Malformed is expected with the path and the reason as its exact text.
        EXPECT_EQ(ReadGameSettings(settings, dir.File("Settings_pers.xml"), read, error), SettingsReadResult::Malformed);
        EXPECT_EQ(error, settings + ": " + reason);
    }
    {
        SCOPED_TRACE("a data layer");
        const std::string layers = dir.Write("TankLayers.xml", "<root>" + CrowdedElement("Layer name=\"TankLayer\"", 1000000, "/></root>"));
        LuaInit();
        TestSupport::LogCapture log;
        {
            Core::GUIManager manager;
            manager.LoadLayers(layers);
            // The element names its layer before the million other attributes, so a layer kept
            // from a half-read file would be found under that name.
            EXPECT_FALSE(manager.isLayerLoaded("TankLayer"));
        }
        EXPECT_TRUE(log.Contains(layers + ": Error while parsing XML-file (" + reason + ")"));
    }
    {
        SCOPED_TRACE("rapidxml");
        std::string text = CrowdedElement("level", 1000000, "/>");
        rapidxml::xml_document<char> document;
        // Caught by hand instead of with EXPECT_THROW because the text is compared too.
        // ParseDocument gets no path, so the reason stands alone, without the file name the other
        // readers put in their messages.
        try
        {
            Xml::ParseDocument(document, &text[0]);
            ADD_FAILURE() << "parsed";
        }
        catch (const rapidxml::parse_error& error)
        {
            EXPECT_EQ(std::string(error.what()), reason);
        }
    }
}

TEST(HostileSizesTest, AttributesAreCountedPerElementUpToTheLimit)
{
    // The first two cases sit on both sides of the limit: MAX_ATTRIBUTES pass, one more does not.
    // In the third the count has to start again at the second element. The 5000 equals signs of
    // the fourth lie in one quoted value and make one attribute. In the last, substr(2) drops
    // "<e", so the 2000 attributes land on r itself.
    const struct
    {
        std::string text;
        const char* problem; // a piece of the reason, or null
    } cases[] = {
        {CrowdedElement("e", Xml::MAX_ATTRIBUTES, "/>"), nullptr},
        {CrowdedElement("e", Xml::MAX_ATTRIBUTES + 1, "/>"), "more than 1024 attributes"},
        // Many elements of many attributes each are not one crowded element.
        {"<r>" + CrowdedElement("e", Xml::MAX_ATTRIBUTES, "/>") + CrowdedElement("e", Xml::MAX_ATTRIBUTES, "></e>") + "</r>",
         nullptr},
        // Attributes inside a comment or a quoted value do not count.
        {"<r><!--" + CrowdedElement("e", 2000, "/>") + "--><e a='" + std::string(5000, '=') + "'/></r>", nullptr},
        {"<r " + CrowdedElement("e", 2000, "/>").substr(2) + "</r>", "more than 1024 attributes"},
    };
    for (const auto& c : cases)
    {
        const char* problem = Xml::MarkupProblem(c.text.data(), c.text.size());
        // MarkupProblem gives null for text it accepts. The message is built only when the
        // expectation fails, so problem is not null when it is streamed.
        if (!c.problem)
            EXPECT_EQ(problem, nullptr) << c.text.substr(0, 80) << ": " << problem;
        else
        {
            // Has to be an ASSERT: the next line makes a std::string from the pointer, which is
            // undefined for null.
            ASSERT_NE(problem, nullptr) << c.text.substr(0, 80);
            EXPECT_NE(std::string(problem).find(c.problem), std::string::npos) << problem;
        }
    }
}

TEST(HostileSizesTest, NestingDepthCountsOnlyOpenElements)
{
    auto deep = [](int depth, const std::string& inner)
    {
        std::string text;
        // The quoted ">" and "/>" must not end the tag. A scan that ignored quotes would take the
        // element as closed at "x/>" and miss the depth.
        for (int i = 0; i < depth; ++i)
            text += "<e a='>' b=\"x/>\" >";
        text += inner;
        for (int i = 0; i < depth; ++i)
            text += "</e>";
        return text;
    };
    // An element closed in its own tag adds no level. Inside MAX_NESTING - 1 elements,
    // <one><two/></one> opens one more and just reaches the limit, so it passes; with <two> opened
    // around <three/> the depth is MAX_NESTING + 1 and it is refused. Comments, CDATA sections and
    // processing instructions add nothing, whatever tags they contain.
    const struct
    {
        std::string text;
        bool isTooDeep;
    } cases[] = {
        {deep(Xml::MAX_NESTING, ""), false},
        {deep(Xml::MAX_NESTING + 1, ""), true},
        {deep(Xml::MAX_NESTING - 1, "<leaf/><leaf /><!-- <a><b><c> --><![CDATA[<a><b>]]><?pi a?>"), false},
        {deep(Xml::MAX_NESTING - 1, "<one/><one><two/></one>"), false},
        {deep(Xml::MAX_NESTING - 1, "<one><two><three/></two></one>"), true},
        {"<?xml version=\"1.0\"?><!DOCTYPE r><r/>", false},
        // Markup the parsers read otherwise than a strict reader counts as too deep.
        {"<?xml a=\">" + deep(Xml::MAX_NESTING + 1, "") + "?>", true},
        {"<r a=x>", true},
        {"<r a=\"<b>\">", true},
        {"<r><!-- unterminated", true},
        {"<>", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.isTooDeep, Xml::IsNestedTooDeeply(c.text.data(), c.text.size())) << c.text.substr(0, 80);
}

// The check also refuses markup it finds doubtful, not just deep files, so this guards the
// project's own data against a rule that became too strict.
TEST(HostileSizesTest, EveryXmlFileOfTheProjectPassesTheNestingCheck)
{
    size_t count = 0;
    for (const char* folder : {"data", "tests/fixtures", "tools"})
    {
        const std::filesystem::path root = std::filesystem::path(BRINEMOOR_SOURCE_DIR) / folder;
        // A folder that does not exist is passed over, which is why the count is checked at the
        // end: with no file found the test would otherwise pass without testing anything.
        if (!std::filesystem::exists(root))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        {
            if (entry.path().extension() != ".xml")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_FALSE(Xml::IsNestedTooDeeply(text.data(), text.size())) << entry.path();
            ++count;
        }
    }
    EXPECT_GT(count, 0u);
}

// The entry states 100 bytes but inflates to 100000. Its stated size is small enough to be
// believed, so the excess shows only while inflating. The buffer may hold one byte more than
// stated, enough to notice the overrun, but must not grow with the real data.
TEST(HostileSizesTest, ZipEntryInflatingPastItsStatedSizeIsRefused)
{
    TestSupport::TempDir dir;
    const std::string data(100000, 'a');
    const std::string path = dir.File("lying.zip");
    WriteLyingZip(path, data, 100, Crc(data));
    ZipArchive archive(path);
    std::vector<unsigned char> bytes;
    EXPECT_THROW(archive.ReadFile("entry.bin", bytes, 1), std::runtime_error);
    EXPECT_LE(bytes.size(), 101u);
}

TEST(HostileSizesTest, ZipEntryStatingMoreThanItsDataCanInflateToIsRefusedBeforeReading)
{
    TestSupport::TempDir dir;
    const std::string path = dir.File("claims.zip");
    // Deflate gives at most 1032 bytes a byte: a few bytes cannot be 512 MB.
    WriteLyingZip(path, "tiny", 512u << 20, Crc("tiny"));
    ZipArchive archive(path);
    std::vector<unsigned char> bytes;
    try
    {
        archive.ReadFile("entry.bin", bytes, 1);
        ADD_FAILURE() << "the entry was read";
    }
    catch (const std::runtime_error& error)
    {
        // The exact text shows that the entry was turned down while its sizes were looked up,
        // before any inflating.
        EXPECT_STREQ("cannot get info for file entry.bin", error.what());
    }
    EXPECT_TRUE(bytes.empty());
}

TEST(HostileSizesTest, ZipEntryTrulyInflatingPastTheLimitIsRefusedBeforeReading)
{
    TestSupport::TempDir dir;
    const std::string path = dir.File("bomb.zip");
    // Honest sizes, plausible for deflate, but more than any entry of the game may take.
    WriteZerosZip(path, {"entry.bin"}, uint64_t(300) << 20);
    ZipArchive archive(path);
    std::vector<unsigned char> bytes;
    EXPECT_THROW(archive.ReadFile("entry.bin", bytes, 1), std::runtime_error);
    EXPECT_TRUE(bytes.empty());
}

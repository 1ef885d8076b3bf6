/*
 * Checks that BinaryWriter and BinaryReader agree on one byte layout: little-endian numbers, one
 * byte for a bool, and strings as a four-byte length followed by their characters. The tests
 * compare exact bytes as well as values read back, since a mistake made alike on both sides would
 * pass a plain round trip. The later ones cover damaged data and files that are missing, empty or
 * cannot be written.
 */
#include "Core/BinaryReader.h"
#include "Core/BinaryWriter.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(BinaryStreamTest, IntBoolStringExample)
{
    TestSupport::TempDir dir;
    BinaryWriter writer;
    writer.WriteInt(1);
    writer.WriteBool(true);
    writer.WriteString("ab");
    const std::vector<unsigned char> expected = {1, 0, 0, 0, 1, 2, 0, 0, 0, 0x61, 0x62};
    EXPECT_EQ(expected, writer.Data());
    ASSERT_TRUE(writer.SaveFile(dir.File("s.bin")));

    BinaryReader reader;
    ASSERT_TRUE(reader.LoadFile(dir.File("s.bin")));
    EXPECT_EQ(1, reader.ReadInt());
    EXPECT_TRUE(reader.ReadBool());
    EXPECT_EQ("ab", reader.ReadString());
    // Four bytes for the int, one for the bool, four for the length and two for the characters
    // make 11.
    EXPECT_EQ(11, reader.GetPosition());
    EXPECT_FALSE(reader.HasOverrun());
}

// In little-endian order -2 is FE FF FF FF, and 1.5f, whose bits are 0x3FC00000, is 00 00 C0 3F.
TEST(BinaryStreamTest, ValuesRoundTripLittleEndian)
{
    BinaryWriter writer;
    writer.WriteInt(-2);
    writer.WriteFloat(1.5f);
    writer.WriteByte(7);
    writer.WriteString("");
    writer.WriteString(std::string("a\0b", 3));
    const std::vector<unsigned char>& data = writer.Data();
    EXPECT_EQ(0xFE, data[0]);
    EXPECT_EQ(0xFF, data[3]);
    EXPECT_EQ((std::vector<unsigned char>{0, 0, 0xC0, 0x3F}),
              std::vector<unsigned char>(data.begin() + 4, data.begin() + 8));
    // Bytes from an inner zero on are written as zeros.
    EXPECT_EQ((std::vector<unsigned char>{3, 0, 0, 0, 'a', 0, 0}),
              std::vector<unsigned char>(data.end() - 7, data.end()));

    BinaryReader reader;
    reader.SetData(data);
    EXPECT_EQ(-2, reader.ReadInt());
    EXPECT_EQ(1.5f, reader.ReadFloat());
    EXPECT_TRUE(reader.ReadBool()); // the byte 7 reads as true
    EXPECT_EQ("", reader.ReadString());
    EXPECT_EQ("a", reader.ReadString());
    // The whole buffer is used up: 4 + 4 + 1 + 4 + 7 = 20 bytes.
    EXPECT_EQ(static_cast<int32_t>(data.size()), reader.GetPosition());
}

TEST(BinaryStreamTest, StringStopsAtItsFirstZeroButConsumesItsLength)
{
    BinaryReader reader;
    reader.SetData({3, 0, 0, 0, 'a', 0, 'b', 9, 0, 0, 0});
    EXPECT_EQ("a", reader.ReadString());
    // Four length bytes and the three characters counted by them. Stopping at the inner zero
    // instead would leave the next ReadInt out of step.
    EXPECT_EQ(7, reader.GetPosition());
    EXPECT_EQ(9, reader.ReadInt());
}

// A failed read must not leave its bytes for the next one. In {100, 0, 0, 0, 'a'} the string
// fails, and ReadBool still has to give false although 'a' is not zero. The huge length is
// 2147483647, which would overflow if added to a 32-bit position.
TEST(BinaryStreamTest, ReadsPastTheEndGiveZeroAndStayInside)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"int at the end", {}},
        {"int cut short", {1, 2}},
        {"length past the end", {100, 0, 0, 0, 'a'}},
        {"huge length", {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BinaryReader reader;
        reader.SetData(c.bytes);
        EXPECT_EQ("", reader.ReadString());
        EXPECT_EQ(0, reader.ReadInt());
        EXPECT_FALSE(reader.ReadBool());
        EXPECT_EQ(0.0f, reader.ReadFloat());
        EXPECT_TRUE(reader.HasOverrun());
        // Only an upper bound is checked, so the reader is free to stop anywhere up to the end.
        EXPECT_LE(reader.GetPosition(), static_cast<int32_t>(c.bytes.size()));
    }
}

TEST(BinaryStreamTest, FilesMissingEmptyAndUnwritable)
{
    TestSupport::TempDir dir;
    BinaryReader reader;
    EXPECT_FALSE(reader.LoadFile(dir.File("missing.bin")));
    dir.Write("empty.bin", "");
    // An empty file counts as a failed load, although a writer without data does save one, as the
    // next step shows.
    EXPECT_FALSE(reader.LoadFile(dir.File("empty.bin")));

    BinaryWriter empty;
    ASSERT_TRUE(empty.SaveFile(dir.File("new.bin")));
    EXPECT_EQ("", dir.Read("new.bin"));

    dir.Write("old.bin", "old");
    BinaryWriter writer;
    writer.WriteInt(5);
    // Set up just before the failing save, which must log one error that names the path.
    TestSupport::LogCapture log;
    EXPECT_FALSE(writer.SaveFile(dir.File("no/such/folder/x.bin")));
    EXPECT_EQ(1u, log.Count("no/such/folder/x.bin", Log::LEVEL_ERROR));
    ASSERT_TRUE(writer.SaveFile(dir.File("old.bin")));
    // The four new bytes replace the old three entirely. The explicit length is needed because the
    // literal holds zeros.
    EXPECT_EQ(std::string("\x05\0\0\0", 4), dir.Read("old.bin"));
}

/*
 * Checks animations whose frames are decoded on demand into a shared texture-sized buffer. An
 * animation is made from an XML element, and its path leads to a provider: a zip archive or loose
 * folder of JPEG pairs with an index, or a PNG sheet with an XML description. The provider trims
 * the frame positions, copies frames as blue, green, red, alpha with the bottom row first, and
 * answers hit tests. Animations of one path share one provider, so loading and releasing through
 * one of them affects the others. Fixtures write the files before the animation is constructed,
 * since the index is read at that point.
 */
#include "resources/StreamingAnimation.h"

#include "ImageFixtures.h"
#include "RegistryFixtures.h"
#include "resources/StreamingAnimationProviders.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <png.h>
#include <rapidxml.hpp>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using Render::StreamingAnimation;

namespace
{
// Keeps the text and the document parsed from it together, because rapidxml nodes point into the
// text. A node from Get is valid only as long as this object lives.
class ParsedElement
{
  public:
    explicit ParsedElement(const std::string& xml) : _buffer(xml.begin(), xml.end())
    {
        _buffer.push_back('\0');
        _document.parse<0>(_buffer.data());
    }
    rapidxml::xml_node<char>* Get() { return _document.first_node(); }

  private:
    // Declared before the document so that it is destroyed after it.
    std::vector<char> _buffer;
    rapidxml::xml_document<char> _document;
};

// Frame box 128 x 128. Frame "f0": 100 x 80 at inner (10, 20 from the top), top half red, bottom
// half blue, opaque from column 48 on. Frame "f1": 40 x 30 green, fully opaque.
const char* const INDEX = R"(<Frames count="2" frameWidth="128" frameHeight="128" fpsFactor="2">
  <frame name="f0" innerX="10" innerY="20" width="100" height="80"/>
  <frame name="f1" innerX="30" innerY="40" width="40" height="30"/>
</Frames>)";

// JPEG has no alpha channel, so each frame is a colour picture plus a one-channel alpha picture,
// with rows listed from the top. The alpha edge at column 48 lies on a border of JPEG's 8 x 8
// blocks, so each block is flat and the edge stays sharp after compression.
std::map<std::string, std::string> FrameFiles()
{
    std::vector<uint8_t> color0, alpha0;
    for (int row = 0; row < 80; ++row)
        for (int column = 0; column < 100; ++column)
        {
            const bool isTop = row < 40;
            color0.insert(color0.end(), {uint8_t(isTop ? 255 : 0), 0, uint8_t(isTop ? 0 : 255)});
            alpha0.push_back(column < 48 ? 0 : 255);
        }
    return {
        {"index.xml", INDEX},
        {"f0c.jpg", ImageFixtures::JpegBytes(100, 80, 3, color0)},
        {"f0a.jpg", ImageFixtures::JpegBytes(100, 80, 1, alpha0)},
        {"f1c.jpg", ImageFixtures::JpegBytes(40, 30, 3, ImageFixtures::Flat(40, 30, 3, {0, 255, 0}))},
        {"f1a.jpg", ImageFixtures::JpegBytes(40, 30, 1, ImageFixtures::Flat(40, 30, 1, {255}))},
    };
}

// Returns void because the ASSERT macros leave the function with a plain return. A failure
// therefore ends this helper, not the test that called it.
void WriteZip(const std::string& path, const std::map<std::string, std::string>& entries)
{
    zipFile zip = zipOpen64(path.c_str(), 0);
    ASSERT_NE(nullptr, zip);
    for (const auto& entry : entries)
    {
        zip_fileinfo info = {};
        ASSERT_EQ(ZIP_OK, zipOpenNewFileInZip(zip, entry.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                              Z_DEFLATED, Z_DEFAULT_COMPRESSION));
        ASSERT_EQ(ZIP_OK, zipWriteInFileInZip(zip, entry.second.data(), unsigned(entry.second.size())));
        ASSERT_EQ(ZIP_OK, zipCloseFileInZip(zip));
    }
    ASSERT_EQ(ZIP_OK, zipClose(zip, nullptr));
}

// JPEG is lossy, so decoded colours are compared with a margin of 6: 249 passes for 255, 248 does
// not.
bool Near(int expected, int actual)
{
    return std::abs(expected - actual) <= 6;
}

class StreamingAnimationTest : public RegistryTest
{
  protected:
    void TearDown() override
    {
        // The texture cache is static and would carry over into the next test, so it is emptied
        // here, before the base class takes down its own setup.
        StreamingAnimation::ClearTextureCache();
        RegistryTest::TearDown();
    }

    // "<dir>/walk" with "walk.anim" beside it.
    std::string ZipFixture(const std::map<std::string, std::string>& entries = FrameFiles())
    {
        const std::string base = _dir.File("walk");
        WriteZip(base + ".anim", entries);
        return base;
    }

    StreamingAnimation Make(const std::string& path, const std::string& children = "")
    {
        // The parsed element ends with this function, so the animation has to take what it needs
        // from it in its constructor.
        ParsedElement element(R"(<animation id="s" path=")" + path + "\">" + children + "</animation>");
        return StreamingAnimation(element.Get());
    }

    // The destination of a copy: 128 x 128 with 16 bytes of row padding, filled with 0xEE.
    static constexpr int PITCH = 128 * 4 + 16;
    // The 0xEE filling tells bytes that were never written from bytes cleared to 0.
    std::vector<uint8_t> Destination() const { return std::vector<uint8_t>(size_t(PITCH) * 128, 0xEE); }
    // Rows are PITCH = 528 bytes apart, not 512: pixel (20, 30) starts at 30 * 528 + 20 * 4 =
    // 15920.
    static const uint8_t* Pixel(const std::vector<uint8_t>& buffer, int x, int y)
    {
        return buffer.data() + size_t(y) * PITCH + size_t(x) * 4;
    }

    TestSupport::TempDir _dir;
};

TEST_F(StreamingAnimationTest, IndexTrimsFramesIntoAPowerOfTwoBox)
{
    StreamingAnimation animation = Make(ZipFixture());
    // The cast gives null for any other kind of provider, so this also checks that an archive with
    // an index leads to the JPEG one.
    auto* provider = dynamic_cast<Render::AnimDataProvider*>(animation.GetProvider());
    ASSERT_NE(nullptr, provider);
    ASSERT_EQ(2u, provider->GetFrames().size());
    // Bottoms 128 - 80 - 20 = 28 and 128 - 30 - 40 = 58; the smallest inner x and bottom are taken off.
    EXPECT_EQ(0, provider->GetFrames()[0].innerX);
    EXPECT_EQ(0, provider->GetFrames()[0].bottom);
    // Frame 1 moves by the same amounts as frame 0: 30 - 10 = 20 across and 58 - 28 = 30 up. The
    // amounts taken off are kept as the animation's offset, (10, 28).
    EXPECT_EQ(20, provider->GetFrames()[1].innerX);
    EXPECT_EQ(30, provider->GetFrames()[1].bottom);
    EXPECT_EQ(IPoint(10, 28), animation.GetOffset());
    // The trimmed frames reach no further than 100 across and 80 up, which the power-of-two box of
    // 128 x 128 holds.
    EXPECT_EQ(128, animation.GetTextureWidth());
    EXPECT_EQ(128, animation.GetTextureHeight());
    EXPECT_EQ(2, animation.GetFrameCount());
    EXPECT_EQ(1, animation.GetLastFrame());
    ASSERT_NE(nullptr, animation.GetTexture());
    EXPECT_TRUE(animation.GetTexture()->IsDynamic());
}

TEST_F(StreamingAnimationTest, CopyFramePlacesPixelsInAClearedDestination)
{
    // The same frames packed in the zip archive and loose in the "_anim" folder.
    const std::string zipped = ZipFixture();
    const std::string loose = _dir.File("loose");
    for (const auto& file : FrameFiles())
        _dir.Write("loose_anim/" + file.first, file.second);

    // Both ways of storing the files have to give the same pixels, so one set of checks serves for
    // both.
    for (const std::string& path : {zipped, loose})
    {
        SCOPED_TRACE(path);
        StreamingAnimation animation = Make(path);
        animation.Upload();
        Render::Detail::AnimationDataProvider* provider = animation.GetProvider();
        ASSERT_NE(nullptr, provider);

        std::vector<uint8_t> destination = Destination();
        provider->CopyFrame(1, destination.data(), PITCH);
        // Green at (inner x 20, bottom 30) .. (59, 59), blue, green, red, alpha.
        const uint8_t* green = Pixel(destination, 20, 30);
        EXPECT_TRUE(Near(0, green[0]) && Near(255, green[1]) && Near(0, green[2])) << int(green[1]);
        EXPECT_EQ(255, green[3]);
        EXPECT_EQ(255, Pixel(destination, 59, 59)[3]);
        // These three points lie one pixel outside the green block, to its left, right and upper
        // side, and catch a placement that is off by one.
        EXPECT_EQ(0, Pixel(destination, 19, 30)[3]);
        EXPECT_EQ(0, Pixel(destination, 60, 59)[3]);
        EXPECT_EQ(0, Pixel(destination, 20, 60)[3]);
        EXPECT_EQ(0, Pixel(destination, 0, 0)[0]);
        EXPECT_EQ(0, Pixel(destination, 127, 127)[3]);
        // Only the texture width of each row is cleared.
        EXPECT_EQ(0xEE, destination[128 * 4]);

        // Frame 0 fills (0, 0) .. (99, 79); its picture's bottom half (blue) comes first.
        provider->CopyFrame(0, destination.data(), PITCH);
        // Buffer row 0 is the bottom of the frame. Row 5 is picture row 79 - 5 = 74, in the blue
        // half, and row 75 is picture row 4, in the red half.
        const uint8_t* bottom = Pixel(destination, 60, 5);
        EXPECT_TRUE(Near(255, bottom[0]) && Near(0, bottom[2])) << int(bottom[0]) << " " << int(bottom[2]);
        const uint8_t* top = Pixel(destination, 60, 75);
        EXPECT_TRUE(Near(0, top[0]) && Near(255, top[2])) << int(top[0]) << " " << int(top[2]);
        EXPECT_EQ(255, top[3]);
        // Column 10 is left of the alpha edge at 48, so the pixel is transparent although the
        // colour picture is red there.
        EXPECT_EQ(0, Pixel(destination, 10, 75)[3]);
        // Frame 1's pixels are gone.
        EXPECT_EQ(0, Pixel(destination, 101, 40)[3]);
    }
}

TEST_F(StreamingAnimationTest, HitTestUsesTheAlphaOfTheFrame)
{
    StreamingAnimation animation = Make(ZipFixture());
    animation.Upload();
    Render::Detail::AnimationDataProvider* provider = animation.GetProvider();
    struct Case
    {
        int frame, x, y;
        bool hit;
    };
    // Points are in the trimmed box with y counted from the bottom. Frame 0 covers 0..99 by 0..79
    // and is opaque from x = 48; frame 1 covers 20..59 by 30..59. The cases take the last pixel
    // inside and the first outside, and a negative x has to be a plain miss.
    const Case cases[] = {
        {0, 80, 10, true}, {0, 10, 10, false}, {0, 99, 79, true}, {0, 100, 10, false}, {0, 80, 80, false},
        {1, 20, 30, true}, {1, 19, 30, false}, {1, 59, 59, true}, {1, 40, 29, false},  {0, -1, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " at " << c.x << ", " << c.y);
        EXPECT_EQ(c.hit, provider->HitTest(c.frame, c.x, c.y));
    }
    auto* jpegs = dynamic_cast<Render::AnimDataProvider*>(provider);
    ASSERT_NE(nullptr, jpegs);
    // Frame 1 was tested in between, so it is the final case that leaves frame 0 as the decoded
    // one, even though its point lies outside the frame.
    EXPECT_EQ(0, jpegs->GetDecodedFrame());
}

TEST_F(StreamingAnimationTest, ProvidersAreSharedPerPath)
{
    const std::string path = ZipFixture();
    Render::Detail::AnimationDataProvider* first = nullptr;
    {
        StreamingAnimation a = Make(path);
        // A different frame range does not lead to a second provider: the path alone decides.
        StreamingAnimation b = Make(path, R"(<frames first="1"/>)");
        boost::shared_ptr<StreamingAnimation> clone = a.Clone();
        first = a.GetProvider();
        EXPECT_EQ(first, b.GetProvider());
        EXPECT_EQ(first, clone->GetProvider());
        EXPECT_EQ(a.GetTexture(), b.GetTexture());
        EXPECT_EQ(first, StreamingAnimation::FindProvider(path).get());
    }
    // The lookup does not keep the provider alive. Once the three animations are gone, the path
    // finds nothing.
    EXPECT_FALSE(StreamingAnimation::FindProvider(path));
    StreamingAnimation third = Make(path);
    ASSERT_NE(nullptr, third.GetProvider());
    // The new provider is compared with the lookup and not with first, whose object no longer
    // exists and whose address may be used again.
    EXPECT_EQ(third.GetProvider(), StreamingAnimation::FindProvider(path).get());
}

TEST_F(StreamingAnimationTest, PlaybackAndFrameRange)
{
    const std::string path = ZipFixture();
    struct Case
    {
        const char* children;
        // The frame time is 1 / (fps * fpsFactor). With the index's factor of 2, fps="12" gives 1
        // / 24, and the 1 / 48 without an fps attribute means a default of 24.
        float frameTime;
        int flags;
        int first, last, current;
    };
    // The index's fpsFactor is 2.
    const Case cases[] = {
        {"", 1.0f / 48.0f, StreamingAnimation::FLAG_LOOP, 0, 1, 0},
        {R"(<playback fps="12"/>)", 1.0f / 24.0f, StreamingAnimation::FLAG_LOOP, 0, 1, 0},
        {R"(<playback loop="false"/>)", 1.0f / 48.0f, 0, 0, 1, 0},
        {R"(<playback loop="true" forward="false" pingpong="1"/>)", 1.0f / 48.0f, 7, 0, 1, 1},
        {R"(<frames first="5" last="-1"/>)", 1.0f / 48.0f, StreamingAnimation::FLAG_LOOP, 0, 1, 0},
        {R"(<frames first="1"/>)", 1.0f / 48.0f, StreamingAnimation::FLAG_LOOP, 1, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.children);
        StreamingAnimation animation = Make(path, c.children);
        EXPECT_NEAR(c.frameTime, animation.GetFrameTime(), 1e-7f);
        EXPECT_EQ(c.flags, animation.GetPlaybackFlags());
        EXPECT_EQ(c.first, animation.GetFirstFrame());
        EXPECT_EQ(c.last, animation.GetLastFrame());
        EXPECT_EQ(c.current, animation.GetCurrentFrame());
    }
    StreamingAnimation paused = Make(path, R"(<playback play="false"/>)");
    EXPECT_FALSE(paused.IsPlaying());
}

TEST_F(StreamingAnimationTest, WithoutProviderItHasNoFrames)
{
    // No archive, folder or sheet exists under this path. The animation is still constructed,
    // Upload and Release do nothing harmful, and its memory is the size of the object alone.
    StreamingAnimation none = Make(_dir.File("missing"));
    EXPECT_EQ(nullptr, none.GetProvider());
    EXPECT_EQ(nullptr, none.GetTexture());
    EXPECT_EQ(0, none.GetFrameCount());
    none.Upload();
    none.Release();
    EXPECT_EQ(int64_t(sizeof(StreamingAnimation)), none.GetMemoryInUse());
}

TEST_F(StreamingAnimationTest, MemoryFollowsUploadAndRelease)
{
    StreamingAnimation animation = Make(ZipFixture());
    // Measured after construction, so what the index needs is already included. Release has to
    // come back to exactly this figure.
    const int64_t idle = animation.GetMemoryInUse();
    animation.Upload();
    const int64_t loaded = animation.GetMemoryInUse();
    EXPECT_GT(loaded, idle);
    animation.GetProvider()->DecodeFrame(0);
    // Decoding adds at least 5 bytes for each pixel of the 100 x 80 frame, 40000 in all, on top of
    // what Upload loaded.
    EXPECT_GE(animation.GetMemoryInUse(), loaded + 100 * 80 * 5);
    animation.Release();
    EXPECT_EQ(idle, animation.GetMemoryInUse());
}

TEST_F(StreamingAnimationTest, DescriptionSectionUploadsCommonAndReportsMemory)
{
    const std::string path = ZipFixture();
    // The first animation names no group and lands in "Common"; the second is put in "Level". Both
    // have the same path and so the same provider.
    const std::string file = _dir.Write("res.xml", R"(<Resources><StreamingAnimations>
        <animation id="walk" path=")" + path + R"("><playback fps="12"/></animation>
        <animation id="later" group="Level" path=")" + path +
                                                       R"("/>
        </StreamingAnimations></Resources>)");
    Registry().LoadDescriptionFile(file);
    Render::StreamingAnimation* walk = Registry().GetStreamingAnimation("walk");
    ASSERT_NE(nullptr, walk);
    auto* provider = dynamic_cast<Render::AnimDataProvider*>(walk->GetProvider());
    ASSERT_NE(nullptr, provider);
    // Nothing here calls Upload: loading the description file has already done it for the common
    // group.
    EXPECT_TRUE(provider->IsLoaded());
    EXPECT_EQ(path, Registry().StreamingAnimations().Find("walk")->path);
    EXPECT_EQ(walk->GetMemoryInUse(), Registry().GetStreamingAnimationMemoryInUse("Common"));
    EXPECT_EQ(Registry().GetStreamingAnimation("later")->GetMemoryInUse(),
              Registry().GetStreamingAnimationMemoryInUse("Level"));
    Registry().ReleaseGroup("Common");
    // Releasing the common group unloads the provider although the animation of the other group
    // still refers to it.
    EXPECT_FALSE(provider->IsLoaded());
}

TEST_F(StreamingAnimationTest, BrokenDataIsLoggedNotFatal)
{
    TestSupport::LogCapture log;
    // A colour JPEG cut short and an alpha entry that is not a JPEG at all.
    std::map<std::string, std::string> files = FrameFiles();
    // A third of the file keeps the start of a JPEG but not the rest of its data, so decoding
    // fails partway through and not at the first bytes.
    files["f0c.jpg"] = files["f0c.jpg"].substr(0, files["f0c.jpg"].size() / 3);
    files["f1a.jpg"] = "not a jpeg";
    StreamingAnimation animation = Make(ZipFixture(files));
    // Upload gets through with the damaged pictures; the failures appear when a frame is copied or
    // hit-tested.
    animation.Upload();
    std::vector<uint8_t> destination = Destination();
    // Frame 0 is asked for again after frame 1, so a failed decode is also met when returning to
    // that frame.
    for (int frame : {0, 1, 0})
    {
        animation.GetProvider()->CopyFrame(frame, destination.data(), PITCH);
        // In intact data (30, 40) is inside frame 1's opaque block, so an alpha of 0 shows that a
        // frame without usable alpha stays transparent, and the hit test agrees.
        EXPECT_EQ(0, Pixel(destination, 30, 40)[3]);
        EXPECT_FALSE(animation.GetProvider()->HitTest(frame, 30, 40));
    }
    EXPECT_TRUE(log.Contains("jpeg decoding failed"));

    // A missing frame entry fails the upload with a log line; the registry's upload goes on.
    files = FrameFiles();
    files.erase("f1a.jpg");
    WriteZip(_dir.File("short.anim"), files);
    // Construction needs only the index, which still lists both frames. The lost entry is noticed
    // at Upload.
    StreamingAnimation shortOne = Make(_dir.File("short"));
    EXPECT_THROW(shortOne.Upload(), std::runtime_error);
    EXPECT_TRUE(log.Contains("f1a.jpg"));
    // The factory's upload meets the same failure but does not let the exception out; if it did,
    // the test would fail here.
    GetResourceFactory().UploadStreamingAnimation(&shortOne);

    // An index that is not XML gives no animation from the factory.
    files["index.xml"] = "<Frames <frame";
    WriteZip(_dir.File("bad.anim"), files);
    ParsedElement element(R"(<animation id="bad" path=")" + _dir.File("bad") + "\"/>");
    // The index is read while the animation is created, and the factory answers a parse failure
    // with an empty pointer instead of an exception.
    EXPECT_FALSE(GetResourceFactory().CreateStreamingAnimation(element.Get()));
}

TEST_F(StreamingAnimationTest, SheetProviderCutsFramesOutOfThePicture)
{
    // A 16 x 8 sheet: left 8 x 8 opaque red, right half: a 4 x 2 opaque blue block at (8, 0) from the top.
    std::vector<uint8_t> rgba;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 16; ++column)
        {
            if (column < 8)
                rgba.insert(rgba.end(), {255, 0, 0, 255});
            else if (column < 12 && row < 2)
                rgba.insert(rgba.end(), {0, 0, 255, 255});
            else
                rgba.insert(rgba.end(), {0, 0, 0, 0});
        }
    _dir.Write("sheet.png", ImageFixtures::PngBytes(16, 8, PNG_COLOR_TYPE_RGBA, rgba));
    _dir.Write("sheet.xml", R"(<Frames count="2" frameWidth="8" frameHeight="8" fpsFactor="0.5">
        <frame x="0" y="0" width="8" height="8" innerX="0" innerY="0"/>
        <frame x="8" y="0" width="4" height="2" innerX="2" innerY="1"/>
    </Frames>)");
    StreamingAnimation animation = Make(_dir.File("sheet"), R"(<playback fps="12"/>)");
    // A PNG with an XML file of the same base name leads to the sheet provider.
    auto* provider = dynamic_cast<Render::SheetDataProvider*>(animation.GetProvider());
    ASSERT_NE(nullptr, provider);
    // Width 8 + inner x 2, height 8 + bottom 5: both round up to 16.
    EXPECT_EQ(16, animation.GetTextureWidth());
    // The width and the offset added up come from different frames: 8 + 2 = 10 and 8 + 5 = 13,
    // each rounded up to 16.
    EXPECT_EQ(16, animation.GetTextureHeight());
    // 12 fps times the factor 0.5 is 6 frames a second.
    EXPECT_NEAR(1.0f / 6.0f, animation.GetFrameTime(), 1e-6f);
    // Frame 1: bottom = 8 - 2 - 1 = 5.
    EXPECT_EQ(5, provider->GetFrames()[1].bottom);

    std::vector<uint8_t> destination(16 * 16 * 4, 0xEE);
    // No Upload comes before this call; the provider has the sheet's pixels all the same. Here the
    // rows are packed without padding, 64 bytes each.
    provider->CopyFrame(1, destination.data(), 16 * 4);
    auto at = [&](int x, int y) { return destination.data() + (y * 16 + x) * 4; };
    // Frame 1 is 4 x 2 at (2, 5), so it covers x 2..5 and y 5..6. The checks take its first and
    // last pixel and then the neighbours to the left and above.
    EXPECT_EQ(255, at(2, 5)[0]); // blue first
    EXPECT_EQ(255, at(5, 6)[3]);
    EXPECT_EQ(0, at(1, 5)[3]);
    EXPECT_EQ(0, at(2, 7)[3]);
    EXPECT_EQ(0, at(0, 0)[3]);
    EXPECT_TRUE(provider->HitTest(1, 2, 5));
    EXPECT_FALSE(provider->HitTest(1, 6, 5));
    EXPECT_TRUE(provider->HitTest(0, 7, 7));
    // The provider holds the decoded sheet, 16 * 8 * 4 = 512 bytes, so its reported size cannot be
    // smaller.
    EXPECT_GE(provider->GetMemorySize(), int64_t(16 * 8 * 4));
    // Unload gives up the sheet's pixels, while the provider itself stays in place for the
    // animation.
    provider->Unload();
    EXPECT_FALSE(provider->GetSheetImage().HasPixels());
}
} // namespace

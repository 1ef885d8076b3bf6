// Every font of the data set prints a line through the engine's font loader and text printer on
// the GL device, and keeps the kerning of its glyph file.
#include "ContentDisplayFixture.h"
#include "ContentPaths.h"
#include "platform/gl/Device9.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/TextPrinting.h"

#include <gtest/gtest.h>
#include <rapidxml.hpp>

namespace
{
class ContentFontsTest : public ContentTest::DisplayTest
{
  protected:
    void SetUp() override
    {
        // Fonts are registered globally, so each test starts with none left from an earlier one;
        // they are dropped again before the display is torn down.
        Render::ClearFonts();
        DisplayTest::SetUp();
    }
    void TearDown() override
    {
        Render::ClearFonts();
        DisplayTest::TearDown();
    }
};

// The first kerning pair of a glyph file, or false when it has none.
bool FirstKerning(const std::string& name, int& first, int& second, int& amount)
{
    // Reads the glyph file directly, without the engine's loader, so the result is an independent
    // value to hold GetKerning against. When there is no pair the three outputs stay untouched.
    std::string text = ContentTest::ReadData("font/" + name + ".xml");
    rapidxml::xml_document<char> document;
    document.parse<0>(&text[0]);
    const auto* kernings = document.first_node("font")->first_node("kernings");
    const auto* kerning = kernings ? kernings->first_node("kerning") : nullptr;
    if (!kerning)
        return false;
    first = std::atoi(kerning->first_attribute("first")->value());
    second = std::atoi(kerning->first_attribute("second")->value());
    amount = std::atoi(kerning->first_attribute("amount")->value());
    return true;
}

TEST_F(ContentFontsTest, EveryFontPrintsALine)
{
    const std::vector<std::string> names = ContentTest::AttributeList("resources/Fonts.xml", "Fonts", "font", "name");
    ASSERT_GE(names.size(), 11u);
    ASSERT_NE(std::find(names.begin(), names.end(), "Floraless12_green"), names.end());
    ASSERT_NE(std::find(names.begin(), names.end(), "Floraless22_yellow"), names.end());
    for (const std::string& name : names)
    {
        if (name == "default")
            continue;
        SCOPED_TRACE(name);
        Render::Texture texture(ContentTest::DataPath("font/" + name + ".png"), false, 1, 1);
        ASSERT_TRUE(texture.image.HasPixels());
        Render::BitmapFontData data;
        data.name = name;
        // The font points at this pass's own texture, which is gone when the pass ends, so a font
        // is printed only within its pass.
        data.texture = &texture;
        data.textureWidth = texture.GetNominalWidth();
        data.textureHeight = texture.GetNominalHeight();
        // The path goes in without its extension, unlike in FirstKerning.
        ASSERT_TRUE(data.LoadXml(ContentTest::DataPath("font/" + name)));
        Render::AddFont(data);
        texture.Upload(true);
        ASSERT_FALSE(texture.IsEmpty());

        const bool digits = name.find("digits") != std::string::npos;
        const int height = Render::GetFontHeight(name);
        // The captions' big faces print a shorter line, so that it fits the window.
        const std::string line = digits ? "1,234,567" : height > 36 ? "AVA 42" : "Brinemoor AVA 42";
        const int width = Render::GetStringWidth(line, name);
        // More than four pixels a character on average: the nine characters of "1,234,567" must
        // exceed 36.
        EXPECT_GT(width, int(line.size()) * 4);
        // Printing starts at x = 10, so this leaves ten pixels free on the right as well.
        EXPECT_LT(width, WIDTH - 20);
        EXPECT_GT(height, 8);

        int first = 0, second = 0, amount = 0;
        // Faces with "digits" in their name need no kerning pairs; any other face without one
        // fails.
        if (!digits)
        {
            ASSERT_TRUE(FirstKerning(name, first, second, amount)) << "no kerning pairs";
            Render::BitmapFontImpl* font = Render::FindFont(name);
            ASSERT_TRUE(font);
            EXPECT_FLOAT_EQ(float(amount), font->GetKerning(first, second));
        }

        _device->ResetViewport();
        _device->BeginFrame();
        _device->SetFullViewport();
        _device->Begin2D();
        Render::BindFont(name);
        const int top = 70;
        Render::PrintString(10.0f, float(top), line);
        _device->End2D();
        _device->EndScene();
        // Read before Present, since a swap need not keep the back buffer's contents.
        const std::vector<uint32_t> pixels = _device->GetDevice9()->ReadBackBuffer();
        _device->Present();

        // Glyph pixels land inside the line's box, and there are many of them.
        int inside = 0, outside = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
            {
                // The buffer's first row is the top of the picture while y counts upwards, so y =
                // 0 reads the last row. The mask drops alpha.
                const uint32_t p = pixels[size_t(HEIGHT - 1 - y) * WIDTH + size_t(x)] & 0xFFFFFF;
                const int bright = int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
                // The three channels are summed, 0 to 765, so faint glyph edges are ignored: (20,
                // 20, 20) gives 60 and is skipped, (40, 40, 40) gives 120 and counts.
                if (bright < 90)
                    continue;
                // The line hangs down from top, with two pixels of slack on each side. A width of
                // 100 and a height of 20 give x from 8 to 112 and y from 48 to 72.
                const bool inBox = x >= 8 && x <= 12 + width && y <= top + 2 && y >= top - height - 2;
                (inBox ? inside : outside)++;
            }
        EXPECT_GT(inside, int(line.size()) * 6);
        // One bright pixel elsewhere is enough to fail, so the cleared background must stay below
        // the threshold.
        EXPECT_EQ(0, outside);
    }
}
} // namespace

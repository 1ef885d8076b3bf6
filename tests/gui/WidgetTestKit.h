/*
 * Provides a fixture that gives widget tests a known global state and readable records of what
 * widgets do. SetUp swaps in a recording render device, empties the fonts, registry and message
 * queue, and captures played samples; TearDown undoes this and puts the previous device back.
 * Derived fixtures that override either method must call the base version, then use the helpers to
 * register textures, parse XML and read queued messages as text.
 */
#pragma once

#include "Core/Localization.h"
#include "Core/MessageManager.h"
#include "Core/Xml.h"
#include "gui/EngineWidgetKit.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/DigitGrouping.h"
#include "resources/FadingTexture.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"
#include "resources/TextPrinting.h"
#include "support/RecordingRenderDevice.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace WidgetTest
{
// A font whose printable ASCII glyphs and space are all 10 pixels wide, line height 20.
inline void AddFixedFont(const std::string& name)
{
    Render::BitmapFontData data;
    data.name = name;
    data.lineHeight = 20;
    data.ascent = 15;
    data.descent = 5;
    data.spaceWidth = 10;
    data.textureWidth = 1024;
    data.textureHeight = 64;
    // The 94 glyphs from '!' to '~' lie side by side and take 940 of the 1024 texture pixels.
    // Space has no glyph and gets its width from spaceWidth.
    int x = 0;
    for (int code = '!'; code <= '~'; ++code)
    {
        Render::BitmapFontData::Character c;
        c.code = code;
        c.B = 10;
        c.x = x;
        c.height = 20;
        x += 10;
        data.characters.push_back(c);
    }
    Render::AddFont(data);
}

// Recording device, a clean registry and queue, the fixed font "Fixed", a recorded sample log.
class WidgetFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        _previous = Render::device;
        Render::device = &device;
        // Must come before AddFixedFont, or it would remove the font again.
        Render::ClearFonts();
        Core::Localization::Reset();
        SetDigitGrouping(false);
        AddFixedFont("Fixed");
        Core::ResourceRegistry::Instance().Clear();
        Core::GetMessageManager().ClearAll();
        // The callback captures this fixture, so TearDown has to remove it before the object dies.
        GUI::SetWidgetSamplePlayer([this](const std::string& name) { samples.push_back(name); });
        Render::FadingTexture::SetDrawableDrawer(
            [](TText* text, const FPoint& at) { text->Draw(at.x, at.y); });
    }
    void TearDown() override
    {
        GUI::SetWidgetSamplePlayer(nullptr);
        Core::GetMessageManager().ClearAll();
        Core::ResourceRegistry::Instance().Clear();
        Render::ClearFonts();
        // Restored last, so that the registry and fonts are emptied while the recording device is
        // still current.
        Render::device = _previous;
    }

    // An opaque texture registered under the name, or one whose left half is transparent.
    Render::Texture* AddTexture(const std::string& name, int width, int height, bool leftHalfClear = false)
    {
        auto texture = boost::make_shared<Render::Texture>(width, height, uint8_t(255));
        if (leftHalfClear)
        {
            auto& pixels = texture->GetImage().pixels;
            // Pixels are four bytes with alpha last: at width 16, the alpha of x 3, y 2 is byte (2
            // * 16 + 3) * 4 + 3 = 143. This must precede BuildAlphaMask, which reads the image.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width / 2; ++x)
                    pixels[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3] = 0;
            texture->SetMask(true, 128);
            texture->SetMaskCellSize(1);
            texture->BuildAlphaMask(texture->GetImage(), 128, width, height, 1.0f, 1.0f);
        }
        texture->SetName(name);
        // The registry's shared pointer keeps the texture alive after this function returns, so
        // the raw pointer is good only until the registry is cleared.
        Core::ResourceRegistry::Instance().RegisterTexture(name, texture, name, "test");
        return texture.get();
    }

    // "name data int" of every queued message, oldest first; the queue is emptied.
    std::vector<std::string> TakeMessages()
    {
        std::vector<std::string> out;
        Core::MessageManagerImpl& queue = Core::GetMessageManager();
        while (queue.HasMessages())
        {
            const Message m = queue.PopMessage();
            // The space is added even when the data is empty, so a message "volume" with integer
            // 37 reads "volume  37" with two spaces. An integer of 0 is left out.
            std::string line = m.getPublisher() + " " + m.getData();
            if (m.getIntegerParam() != 0)
                line += " " + std::to_string(m.getIntegerParam());
            if (!m.getTargetLayer().empty())
                line += " @" + m.getTargetLayer();
            out.push_back(line);
        }
        return out;
    }

    // The documents are kept until the fixture is destroyed, so elements from earlier calls stay
    // valid. Text without a root element gives null.
    const TiXmlElement* Parse(const std::string& xml)
    {
        _documents.emplace_back(new TiXmlDocument);
        _documents.back()->Parse(xml.c_str());
        return _documents.back()->RootElement();
    }

    TestSupport::RecordingRenderDevice device;
    std::vector<std::string> samples;

  private:
    Render::RenderDeviceInterface* _previous = nullptr;
    std::vector<std::unique_ptr<TiXmlDocument>> _documents;
};

typedef std::vector<std::string> Lines;
} // namespace WidgetTest

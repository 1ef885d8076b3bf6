/*
 * Plays a movie inside a widget's rectangle and takes its orders as messages. OpenMovie makes the
 * player, called by the constructor or by "SetFileName"; Update advances it and reports the end,
 * and Draw paints its frame. Update, Draw and the playback messages check for a null player, since
 * the widget may have no file or may have been cleared. _hasSpriteTexture is worked out again
 * after an open or a restart and decides whether Draw paints.
 */
#include "gui/VideoWidget.h"

#include "Core/Color.h"
#include "Core/MessageManager.h"
#include "audio/video/VideoPlayer.h"
#include "render/RenderDeviceInterface.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace GUI
{
namespace
{
bool IsTrue(const char* value)
{
    return value != nullptr && (std::strcmp(value, "true") == 0 || std::strcmp(value, "1") == 0);
}

int IntAttribute(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value != nullptr ? std::atoi(value) : 0;
}

// Decimal integers between ';'; a part that is not a number counts as 0.
std::vector<int> SplitNumbers(const std::string& text)
{
    std::vector<int> numbers;
    size_t start = 0;
    for (;;)
    {
        const size_t end = text.find(';', start);
        // The last part has no ';' after it and takes the rest of the text. "10;;30" gives 10, 0,
        // 30, and an empty text gives a single 0, so the result is never empty.
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        numbers.push_back(static_cast<int>(std::strtol(part.c_str(), nullptr, 10)));
        if (end == std::string::npos)
        {
            return numbers;
        }
        start = end + 1;
    }
}
} // namespace

VideoWidget::VideoWidget(const std::string& widgetName, const TiXmlElement* element) : Widget(widgetName)
{
    // Frozen keeps MouseMove from dragging the widget; static makes MouseDown refuse the press,
    // which then passes to the next widget tried.
    freeze = true;
    isStatic = true;
    if (element == nullptr)
    {
        return;
    }
    _loop = IsTrue(element->Attribute("loop"));
    _vsync = IsTrue(element->Attribute("vsync"));
    if (const TiXmlElement* rectangle = element->FirstChildElement("rectangle"))
    {
        SetRectangle(IRect(IntAttribute(rectangle, "x"), IntAttribute(rectangle, "y"), IntAttribute(rectangle, "width"),
                           IntAttribute(rectangle, "height")));
    }
    if (const TiXmlElement* file = element->FirstChildElement("file"))
    {
        if (const char* path = file->Attribute("path"))
        {
            _filePath = path;
        }
    }
    if (!_filePath.empty())
    {
        OpenMovie();
    }
}

VideoWidget::~VideoWidget() = default;

void VideoWidget::SetRectangle(const IRect& rect)
{
    setClientRect(rect);
    _spriteRect = FRect(rect);
}

void VideoWidget::OpenMovie()
{
    // The old player is destroyed before the new one is built, so the widget never holds two at
    // once.
    _player.reset();
    _hasSpriteTexture = false;
    _player = std::make_unique<VideoPlayer>(_filePath, _loop, _vsync);
    _hasSpriteTexture = _player->GetFrameTexture() != nullptr;
    _spriteRect = FRect(clientRect);
    _isStoppedSent = false;
}

void VideoWidget::Update(float dt)
{
    if (!_player)
    {
        return;
    }
    _player->Update(dt);
    if (_player->IsFinished() && !_isStoppedSent)
    {
        // The flag is set before sending and cleared only by OpenMovie, so a movie restarted by
        // "Play" does not report its end again.
        _isStoppedSent = true;
        Core::GetMessageManager().putMessage(Message("VideoWidgetStopped", name));
    }
}

void VideoWidget::Draw()
{
    if (!_player || !_hasSpriteTexture)
    {
        return;
    }
    // At full alpha the picture needs no blending with what lies under it. Below 255 blending is
    // left alone, or a fading widget would show at full strength. Afterwards it is switched on,
    // not put back to a saved state.
    const bool opaque = Render::device != nullptr && Render::device->GetCurrentColor().alpha == 255;
    if (opaque)
    {
        Render::device->SetAlphaBlendEnabled(false);
    }
    _player->Draw(_spriteRect.xStart, _spriteRect.yStart, _spriteRect.xEnd - _spriteRect.xStart,
                  _spriteRect.yEnd - _spriteRect.yStart);
    if (opaque)
    {
        Render::device->SetAlphaBlendEnabled(true);
    }
}

void VideoWidget::AcceptMessage(const Message& message)
{
    const std::string& what = message.getPublisher();
    if (what == "Pause")
    {
        if (_player)
        {
            _player->SetPause(true);
        }
    }
    else if (what == "Continue")
    {
        if (_player)
        {
            _player->SetPause(false);
        }
    }
    else if (what == "Play")
    {
        if (_player)
        {
            _hasSpriteTexture = false;
            _player->Restart();
            _hasSpriteTexture = _player->GetFrameTexture() != nullptr;
            _player->SetPause(false);
        }
    }
    else if (what == "SetPosition")
    {
        const std::vector<int> numbers = SplitNumbers(message.getData());
        if (numbers.size() == 2)
        {
            // Two numbers move the widget and keep its size: "10;20" on a 320 by 240 widget gives
            // 10, 20, 320, 240. Four set both, and other counts are ignored.
            SetRectangle(IRect(numbers[0], numbers[1], clientRect.width, clientRect.height));
        }
        else if (numbers.size() == 4)
        {
            SetRectangle(IRect(numbers[0], numbers[1], numbers[2], numbers[3]));
        }
    }
    else if (what == "SetFileName")
    {
        _filePath = message.getData();
        if (!_filePath.empty())
        {
            OpenMovie();
        }
    }
    else if (what == "Clear")
    {
        // Path and rectangle stay, but "Play", "Pause" and "Continue" do nothing until
        // "SetFileName" opens a movie again.
        _player.reset();
        _hasSpriteTexture = false;
    }
}
} // namespace GUI

/*
 * Shows achievement boards one after another and lets the player dismiss the front one early.
 * ShowAchievement builds a board and queues it; Update runs the clock of the front board and of
 * the one on its way out. A board's scale, shift and opacity all follow from its own time, so
 * sending it away is just a jump of that clock. Drawing and hit tests use the values of the last
 * Update.
 */
#include "game/popups/AchievementPopups.h"

#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameInfo.h"
#include "game/tank/BeautyMover.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/ScreenImpl.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TextPrinting.h"

#include <algorithm>
#include <cmath>

namespace
{
// Offsets on the board beyond this many pixels are a damaged file: held there, the board's sums
// stay far inside int.
constexpr int MAX_OFFSET = 4096;

IPoint ChildIPoint(const TiXmlElement* element, const char* name)
{
    const TiXmlElement* child = element ? element->FirstChildElement(name) : nullptr;
    // An offset of 5000 becomes 4096 and one of -5000 becomes -4096. A missing element or
    // attribute counts as 0.
    return IPoint(std::clamp(Xml::ElemIntAttrOr(child, "x", 0), -MAX_OFFSET, MAX_OFFSET),
                  std::clamp(Xml::ElemIntAttrOr(child, "y", 0), -MAX_OFFSET, MAX_OFFSET));
}
} // namespace

AchievementPopups& GetAchievementPopups()
{
    // Built on the first call and shared by all callers from then on.
    static AchievementPopups popups;
    return popups;
}

AchievementPopups::AchievementPopup::AchievementPopup(const TText& text, const std::string& iconName,
                                                      const std::string& settingsPath)
    : _text(text)
{
    _board.SetTexture(GameWidgets::GetTexture("#StretchBoard"));
    _board.BuildHorizontalStripes(38, 38);
    _board.BuildVerticalStripes(36, 36);
    _icon = GameWidgets::GetTexture(iconName);
    // The scale starts at half size, swells slightly past full size to 1.01 and settles at 1; the
    // exit runs the same curve backwards.
    for (float key : {0.5f, 1.01f, 1.0f})
        _scaleCurve.addKey(key);
    _scaleCurve.CalculateGradient(false);

    Xml::TiXmlDocument document;
    const TiXmlElement* root = document.LoadFromFileSystem(settingsPath.c_str()) ? document.RootElement() : nullptr;
    if (!root)
        LogWarning("Achievement board settings \"" + settingsPath + "\": missing or damaged; defaults used");
    appearanceTime = Xml::ElemFloatAttrOr(root, "appearanceTime", 0.4f);
    _yInitialShift = Xml::ElemFloatAttrOr(root, "yInitialShift", 50.0f);
    _caption = ChildIPoint(root, "Caption");
    _textOffset = ChildIPoint(root, "Text");
    _iconOffset = ChildIPoint(root, "Icon");
    // The layout must come before the reading time and the text height below, which are both taken
    // from the laid-out text.
    _text.Layout();
    GameInfo* game = GameInfo::Current();
    totalTime = Xml::ElemFloatAttrOr(root, "totalTime", 0.0f) + (game ? game->GetLaidOutTextShowTime(&_text) : 0.0f);
    yShift = _yInitialShift;
    const int textHeight = _text.GetSize().y;
    const int iconHeight = _icon ? _icon->GetNominalHeight() : 0;
    size.x = static_cast<int>(static_cast<float>(_textOffset.x) + 250.0f + static_cast<float>(_iconOffset.x));
    // Vertical offsets count from the size.y edge, so negative ones add height. With a text 60
    // high at -20 and an icon 64 high at -10, the text needs 60 + 20 + 10 = 90 and the icon 64 +
    // 20 = 84, so the board is 90 high.
    size.y = std::max(textHeight - _textOffset.y - _iconOffset.y, iconHeight - 2 * _iconOffset.y);
}

void AchievementPopups::AchievementPopup::Update(float dt)
{
    // Done here and not in the constructor, so a board that waits in the queue makes its sound
    // when its turn comes.
    if (_firstFrame)
    {
        _firstFrame = false;
        GameWidgets::PlaySample("AchieveIn");
        WriteMessage("Achievement board shows");
    }
    time += dt;
    const float T = totalTime;
    const float a = appearanceTime;
    // The factor 4 cuts off the top of the sine: full opacity is reached at about 8% of the total
    // time and held until about 92%. For 5 seconds that is 0.4 to 4.6.
    alpha = math::Clamp(0.0f, 1.0f, 4.0f * std::sin(static_cast<float>(M_PI) * time / T));
    if (time <= a)
    {
        scale = _scaleCurve.getGlobalFrame(time / a);
        // The doubled time ends the slide halfway through the entrance: with 0.4 seconds the shift
        // reaches 0 at 0.2, while the scale goes on to the end.
        yShift = (1.0f - ease(math::Clamp(0.0f, 1.0f, 2.0f * time / a), 0.0f, 1.0f)) * _yInitialShift;
    }
    if (time > a && T - time > a)
    {
        scale = 1.0f;
        yShift = 0.0f;
    }
    const float r = T - time;
    if (r > 0.0f && r <= a)
    {
        scale = _scaleCurve.getGlobalFrame(r / a);
        // Mirrors the entrance: the shift stays 0 for the first half of the exit, then runs to
        // minus the initial shift, so the board keeps moving the way it came in.
        yShift = -ease(1.0f - math::Clamp(0.0f, 1.0f, 2.0f * r / a), 1.0f, 0.0f) * _yInitialShift;
    }
}

void AchievementPopups::AchievementPopup::Draw()
{
    if (!Render::device)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    Render::BeginAlpha(alpha);
    device.PushMatrix();
    device.Translate(
        math::Vector3(static_cast<float>(position.x), static_cast<float>(position.y + static_cast<int>(yShift)), 0.0f));
    device.ScaleUniform(scale);
    // The position is the board's centre: scaling happens around it, and then the origin moves to
    // the corner.
    device.Translate(math::Vector3(static_cast<float>(-(size.x / 2)), static_cast<float>(-(size.y / 2)), 0.0f));
    _board.Draw(IRect(0, 0, size.x, size.y));
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    if (registry.IsTextExists("NewAchievement"))
    {
        TText heading = registry.GetText("NewAchievement");
        heading.Draw(122.0f, static_cast<float>(size.y - 24));
    }
    else
    {
        // Fallback without the text resource; the Caption offset from the settings is used here
        // alone.
        Render::BindFont("Floraless22_yellow");
        Render::PrintString(static_cast<float>(_caption.x), static_cast<float>(size.y + _caption.y), "New Achievement!",
                            0.9f, 0, 4);
    }
    _text.Draw(static_cast<float>(_textOffset.x), static_cast<float>(size.y + _textOffset.y));
    if (_icon)
        _icon->DrawXY(_iconOffset.x, size.y - _icon->GetNominalHeight() + _iconOffset.y);
    device.PopMatrix();
    Render::EndAlpha();
}

bool AchievementPopups::AchievementPopup::IsHit(const IPoint& point) const
{
    const float w = static_cast<float>(size.x) * scale;
    const float h = static_cast<float>(size.y) * scale;
    const float cx = static_cast<float>(position.x);
    const float cy = static_cast<float>(position.y) + yShift;
    // The box follows the current scale. A 300 by 100 board at scale 0.5, centred on (830, 620)
    // with no shift, covers x from 755 to 904 and y from 595 to 644.
    const int x0 = math::Round(cx - w / 2.0f);
    const int y0 = math::Round(cy - h / 2.0f);
    const int width = math::Round(w);
    const int height = math::Round(h);
    if (point.x < x0 || point.y < y0 || point.x >= x0 + width || point.y >= y0 + height)
        return false;
    // The box's test reports a miss as true.
    return !_board.HitTest(static_cast<float>(point.x - x0), static_cast<float>(point.y - y0),
                           static_cast<float>(width), static_cast<float>(height));
}

bool AchievementPopups::AchievementPopup::IsSteady() const
{
    return appearanceTime < time && time < totalTime - appearanceTime;
}

bool AchievementPopups::AchievementPopup::OnMouseDown(const IPoint& point)
{
    pressed = IsHit(point) && IsSteady();
    return pressed;
}

void AchievementPopups::AchievementPopup::OnMouseUp(const IPoint& point)
{
    // Jumps to the start of the exit. IsSteady compares strictly, so at that very time it is
    // already false and a second click changes nothing.
    if (pressed && IsHit(point) && IsSteady())
        time = totalTime - appearanceTime;
    pressed = false;
}

void AchievementPopups::ShowAchievement(const TText& text, const std::string& iconName)
{
    AchievementPopupPtr board(new AchievementPopup(text, iconName, _settingsPath));
    _queue.push_back(board);
    board->position = Core::GetScreenImpl().isLayerOnScreen("ISpyLayer") ? IPoint(830, 665) : IPoint(830, 620);
    SendToTankWidget(Message("GetNewAchievment"));
}

void AchievementPopups::Update(float dt)
{
    // The leaving board goes first: one that moves over from the queue below has already had its
    // dt for this frame.
    if (_leaving)
    {
        _leaving->Update(dt);
        if (_leaving->time >= _leaving->totalTime)
        {
            _leaving.reset();
            WriteMessage("Achievement board gone");
        }
    }
    if (!_queue.empty())
    {
        AchievementPopupPtr front = _queue.front();
        front->Update(dt);
        // Handed over halfway through the exit, just as its slide begins. With 5 seconds in total
        // and 0.4 for the exit, that is at 4.8; the next board starts with the following Update.
        if (front->time >= front->totalTime - front->appearanceTime / 2.0f)
        {
            _leaving = front;
            _queue.pop_front();
        }
    }
}

bool AchievementPopups::OnMouseDown(const IPoint& point)
{
    return !_queue.empty() && _queue.front()->OnMouseDown(point);
}

void AchievementPopups::OnMouseUp(const IPoint& point)
{
    if (!_queue.empty())
        _queue.front()->OnMouseUp(point);
}

void AchievementPopups::Draw()
{
    if (!_queue.empty())
        _queue.front()->Draw();
    if (_leaving)
        _leaving->Draw();
}

void AchievementPopups::Clear()
{
    _queue.clear();
    _leaving.reset();
}

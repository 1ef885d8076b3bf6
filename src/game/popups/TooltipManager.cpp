/*
 * Keeps one tooltip at a time and moves it through waiting, fading in, staying and fading out.
 * ShowTooltip finds a place by id in the loaded settings and hands it to SetTooltip, which lays
 * the text out or leaves the shown tooltip to fade first. Update uses up the request each time it
 * runs, so callers must ask again before each Update for as long as the tooltip is wanted. Update
 * also places board and arrow from the anchor, and Draw only reads the result.
 */
#include "game/popups/TooltipManager.h"

#include "Core/Log.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/StretchBox.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>
#include <memory>

namespace
{
// Not owned: whoever sets it must set null again before destroying the object.
TooltipManager* replacement = nullptr;

// Sizes and offsets of the settings beyond this many pixels are a damaged file: held there, the
// board's sums stay far inside int.
constexpr int MAX_PIXELS = 4096;

int Pixels(const TiXmlElement* element, const char* name, int fallback)
{
    return std::clamp(Xml::ElemIntAttrOr(element, name, fallback), -MAX_PIXELS, MAX_PIXELS);
}

IPoint ChildIPoint(const TiXmlElement* element, const char* name)
{
    const TiXmlElement* child = element ? element->FirstChildElement(name) : nullptr;
    return IPoint(Pixels(child, "x", 0), Pixels(child, "y", 0));
}
} // namespace

// The manager is made on the first call that finds no replacement, so its settings are not read
// before then. Setting a replacement leaves an existing one untouched, and it is returned again
// once the replacement is null.
TooltipManager& GetTooltipManager()
{
    if (replacement)
        return *replacement;
    static std::unique_ptr<TooltipManager> manager;
    if (!manager)
        manager.reset(new TooltipManager());
    return *manager;
}

void SetTooltipManager(TooltipManager* manager)
{
    replacement = manager;
}

TooltipManager::TooltipManager(const std::string& settingsPath) : _settingsPath(settingsPath)
{
    _board = GameWidgets::GetTexture("#StretchBoard");
    _arrow = GameWidgets::GetTexture("#tooltip_arrow");
    if (_arrow)
        _arrowSize =
            FPoint(static_cast<float>(_arrow->GetImageRect().width), static_cast<float>(_arrow->GetImageRect().height));
    LoadSettings();
}

void TooltipManager::LoadSettings()
{
    Xml::TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (document.LoadFromFileSystem(_settingsPath.c_str()))
        root = document.RootElement();
    if (!root || std::string(root->Value()) != "Tooltip")
    {
        // The installed data always has it; without it every tooltip keeps the default look.
        LogWarning("Tooltip settings \"" + _settingsPath + "\": missing or without a Tooltip element");
        root = nullptr;
    }
    _leftCornersWidth = Pixels(root, "leftCornersWidth", 50);
    _rightCornersWidth = Pixels(root, "rightCornersWidth", 50);
    _topCornersHeight = Pixels(root, "topCornersHeight", 50);
    _bottomCornersHeight = Pixels(root, "bottomCornersHeight", 50);
    _textAdditionalSize = ChildIPoint(root, "TextAdditionalSize");
    // Holds the settings' size until SetTooltip adds a request's own extra size to it.
    _currentAdditionalSize = _textAdditionalSize;
    _settings.clear();
    for (const TiXmlElement* info = root ? root->FirstChildElement("TooltipInfo") : nullptr; info;
         info = info->NextSiblingElement("TooltipInfo"))
    {
        TooltipInfo entry;
        entry.Pos = ChildIPoint(info, "Pos");
        entry.dir = Xml::ElemIntAttrOr(info, "dir", 3);
        entry.group = Xml::ElemStringAttrOr(info, "group", "");
        // A later entry of the same id does not replace the first.
        _settings.emplace(Xml::ElemStringAttrOr(info, "id", ""), entry);
    }
}

void TooltipManager::ShowTooltip(const std::string& id, const std::string& textId, float showDelay)
{
    _showDelay = showDelay;
    _requested = true;
    // The request is renewed above even when nothing else changes. SetTooltip clears the id when
    // it takes a new tooltip, so the second call still goes through the lookup and stops at
    // SetTooltip's own test; from the third on this one ends it.
    if (_currentTooltipId == id && _currentTextId == textId)
        return;
    _currentTooltipId = id;
    auto found = _settings.find(id);
    if (found == _settings.end())
    {
        WriteError("Tooltip error! Id not exist: \"" + id + "\"!");
        // Stored under the unknown id, so the error is logged once and later calls find the
        // default entry.
        found = _settings.emplace(id, TooltipInfo()).first;
    }
    TooltipRequest request;
    request.textId = textId;
    request.anchor = found->second.Pos;
    request.direction = found->second.dir;
    request.showDelay = showDelay;
    request.group = found->second.group;
    SetTooltip(request);
}

void TooltipManager::SetTooltip(TooltipRequest request)
{
    _showDelay = request.showDelay;
    // The same place and text is the same tooltip: only the request is renewed, and the hover time
    // goes on counting instead of starting again.
    if (request.anchor == _anchor.Rounded() && request.textId == _currentTextId)
    {
        _requested = true;
        return;
    }
    _hoverTime = 0.0f;
    _currentTooltipId.clear();
    // A shown tooltip gives way at once only to one of the same, non-empty group, which then takes
    // over its current alpha.
    if (_shown && (request.group.empty() || request.group != _currentGroup))
    {
        // The shown tooltip fades out first; the new one is taken once it has gone.
        _requested = false;
        return;
    }
    _currentAdditionalSize =
        IPoint(_textAdditionalSize.x + request.extraSize.x, _textAdditionalSize.y + request.extraSize.y);
    _scale = request.scale;
    LayoutText(request.textId, request.anchor, request.direction, request.group);
    // With no time passing, this places board and arrow for the new text at once. Update clears
    // the request at its end, so the request has to be set after it.
    Update(0.0f);
    _requested = true;
}

void TooltipManager::LayoutText(const std::string& textId, const IPoint& anchor, int direction,
                                const std::string& group)
{
    _direction = direction;
    _text = Core::ResourceRegistry::Instance().GetText(textId);
    TextStyle* style = _text.GetStyle();
    const TextStyle old = *style;
    TextStyle centred = old;
    centred.font = Render::FontId("a_FuturaRound14");
    centred.align = 2;
    centred.valign = 2;
    _text.ReplaceStyle(old, centred);
    // The size depends on the font, so the layout must follow the change of style and come before
    // GetSize.
    _text.Layout();
    _textSize = _text.GetSize();
    _anchor = FPoint(anchor);
    _boardPosition = _anchor;
    _currentTextId = textId;
    _currentGroup = group;
}

void TooltipManager::Update(float dt)
{
    _updatedSinceHide = true;
    // Without a request the time runs back instead of dropping to zero, so a short gap costs only
    // its own length. With a delay of 0.5 s, 0.4 s of hovering and a gap of 0.1 s leave 0.3 s, and
    // 0.2 s more shows the tooltip.
    if (_requested)
        _hoverTime += dt;
    else if (!_shown)
        _hoverTime -= dt;
    if (_hoverTime < 0.0f)
        _hoverTime = 0.0f;
    if (_requested && _hoverTime >= _showDelay)
    {
        _hoverTime = _showDelay;
        if (!_shown)
            WriteMessage("Tooltip shows: " + _currentTextId);
        _shown = true;
    }
    // A request that returns during the fade-out lands here too: alpha rises again from where it
    // is, and the sound stays silent because _soundPlayed is reset only after a full fade.
    if (_shown && _requested)
    {
        _hideTime = 0.0f;
        _alpha += FADE_SPEED * dt;
        if (_alpha > 0.5f && !_soundPlayed)
        {
            _soundPlayed = true;
            GameWidgets::PlaySample("tip_show");
        }
        if (_alpha > 1.0f)
            _alpha = 1.0f;
    }
    if (_shown && !_requested)
    {
        _hideTime += dt;
        if (_hideTime >= HIDE_DELAY)
            _alpha -= FADE_SPEED * dt;
        if (_alpha < 0.0f)
        {
            _alpha = 0.0f;
            _shown = false;
            _hoverTime = 0.0f;
            _soundPlayed = false;
        }
    }

    // The whole board, corners included. With text 100 wide, no additional size, corners of 50 and
    // scale 1, w is 200 and ax 178. Direction 0 then puts the board's centre 89 left of the anchor
    // and the arrow 87 right of that centre, 2 pixels short of the anchor.
    const int w = _textSize.x + _currentAdditionalSize.x + _leftCornersWidth + _rightCornersWidth;
    const int h = _textSize.y + _currentAdditionalSize.y + _topCornersHeight + _bottomCornersHeight;
    const float ax = static_cast<float>(w) - 22.0f * _scale;
    const float ay = static_cast<float>(h) - 20.0f * _scale;
    switch (_direction)
    {
    case 0:
        _boardPosition = FPoint(_anchor.x - ax / 2.0f, _anchor.y);
        _arrowOffset = FPoint(ax / 2.0f - 2.0f, 0.0f);
        _arrowAngle = 0.0f;
        break;
    case 1:
        _boardPosition = FPoint(_anchor.x, _anchor.y - ay / 2.0f);
        _arrowOffset = FPoint(0.0f, ay / 2.0f - 2.0f);
        _arrowAngle = 90.0f;
        break;
    case 2:
        _boardPosition = FPoint(_anchor.x + ax / 2.0f, _anchor.y);
        _arrowOffset = FPoint(2.0f - ax / 2.0f, 0.0f);
        _arrowAngle = 180.0f;
        break;
    // Takes 3, which LoadSettings uses when "dir" is absent, and every value other than 0, 1 and
    // 2.
    default:
        _boardPosition = FPoint(_anchor.x, _anchor.y + ay / 2.0f);
        _arrowOffset = FPoint(0.0f, 2.0f - ay / 2.0f);
        _arrowAngle = 270.0f;
        break;
    }
    // A request lasts for one Update; if it is not renewed, the next one starts hiding the
    // tooltip.
    _requested = false;
}

// Hides when no Update has run since the previous call. The first call after an Update only clears
// the mark, so regular updates between the calls keep the tooltip alive.
void TooltipManager::HideUnlessRunAbove()
{
    if (_updatedSinceHide)
    {
        _updatedSinceHide = false;
        return;
    }
    Hide();
}

// Takes the tooltip away at once, without the fade. The text and anchor stay, so asking for the
// same one again needs no new layout but waits the full delay.
void TooltipManager::Hide()
{
    _hoverTime = 0.0f;
    _requested = false;
    _shown = false;
}

IPoint TooltipManager::InnerSize() const
{
    return IPoint(_textSize.x + _currentAdditionalSize.x, _textSize.y + _currentAdditionalSize.y);
}

// Up to 14 pixels of the board may hang over the screen's edge. With a half width of 100, a board
// at x = 60 gets 100 - 74 = 26, which puts its left edge at -14; at x = 980 on a screen 1024 wide
// it gets -42, and the right edge comes to 1038. Only the side nearer to the board is tested.
float TooltipManager::GetEdgeShift() const
{
    const IPoint inner = InnerSize();
    const float halfWidth =
        (static_cast<float>(_leftCornersWidth + _rightCornersWidth) * _scale + static_cast<float>(inner.x)) / 2.0f;
    const float x = _boardPosition.x;
    if (x < 512.0f)
    {
        const float shift = halfWidth - (x + 14.0f);
        return shift > 0.0f ? shift : 0.0f;
    }
    const float screenWidth = Render::device ? static_cast<float>(Render::device->GetScreenWidth()) : 1024.0f;
    const float over = (x + halfWidth - 14.0f) - screenWidth;
    return over > 0.0f ? -over : 0.0f;
}

void TooltipManager::Draw()
{
    // Leaves before BeginAlpha, so alpha and matrix calls stay paired.
    if (!_shown || !Render::device)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    Render::BeginAlpha(_alpha);
    const IPoint inner = InnerSize();
    const float w = static_cast<float>(inner.x);
    const float h = static_cast<float>(inner.y);
    const IPoint board = _boardPosition.Rounded();
    device.PushMatrix();
    device.Translate(
        math::Vector3(static_cast<float>(board.x + math::Round(GetEdgeShift())), static_cast<float>(board.y), 0.0f));
    device.Translate(math::Vector3(static_cast<float>(math::Round(-(_leftCornersWidth + w / 2.0f))),
                                   static_cast<float>(math::Round(-(_bottomCornersHeight + h / 2.0f))), 0.0f));
    // The inner matrix scales the board alone; the text is drawn after it is popped, at its own
    // size.
    device.PushMatrix();
    device.Scale(_scale, _scale, 1.0f);
    if (_board)
    {
        StretchBox box;
        box.SetTexture(_board);
        box.BuildHorizontalStripes(_leftCornersWidth, _rightCornersWidth);
        box.BuildVerticalStripes(_topCornersHeight, _bottomCornersHeight);
        // Dividing by the scale cancels the scaling of the full size, while the corners still
        // shrink or grow. At scale 0.5 a board 200 wide is built 400 wide and shows as 200, with
        // corners of 50 showing as 25.
        box.Draw(0.0f, (w + static_cast<float>(_leftCornersWidth + _rightCornersWidth)) / _scale, 0.0f,
                 (h + static_cast<float>(_topCornersHeight + _bottomCornersHeight)) / _scale);
    }
    device.PopMatrix();
    _text.Draw(static_cast<float>(math::Round(_leftCornersWidth + w / 2.0f)),
               static_cast<float>(math::Round(_bottomCornersHeight + h / 2.0f)));
    device.PopMatrix();

    device.PushMatrix();
    // Uses the position without the edge shift, so the arrow goes on pointing at the anchor when
    // the board is pushed back onto the screen.
    device.Translate(math::Vector3(_boardPosition.x + _arrowOffset.x, _boardPosition.y + _arrowOffset.y, 0.0f));
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), _arrowAngle);
    device.ScaleUniform(_scale);
    // The last step before drawing moves the texture by half its size, so the arrow turns and
    // scales about its own centre.
    device.Translate(math::Vector3(-_arrowSize.x / 2.0f, -_arrowSize.y / 2.0f, 0.0f));
    if (_arrow)
        _arrow->DrawXY(0, 0);
    device.PopMatrix();
    Render::EndAlpha();
}

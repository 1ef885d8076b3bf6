/*
 * Places and draws the balloons that fish show, in a local space where the origin is the point at
 * the fish and y runs up. On every update the base panel runs first, then the perspective and
 * appearance factors are refreshed, then Placement turns the fish's position and heading into
 * offsets and an edge correction. DrawContent reads those stored results, so both constructors run
 * Placement once to make a draw before the first update possible. The two balloon families share
 * the free functions for side, turn and offset but keep separate state. The speech balloon also
 * renders its bottom edge into a target that must be redrawn after each Placement.
 */
#include "game/fish/Balloons.h"

#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "effects/EffectLibrary.h"
#include "game/data/GameInfo.h"
#include "game/tank/BeautyMover.h"
#include "game/widgets/WidgetSupport.h"
#include "platform/Random.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Target.h"
#include "render/Texture.h"
#include "resources/Animation.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"

#include <cmath>

namespace
{
const float PI = 3.14159265f;
// The design screen the balloons stay inside.
const float SCREEN_WIDTH = 1024.0f;

// Without a render device (headless runs) a balloon takes no pictures: the registry would try
// to upload a missing one.
Render::Texture* Texture(const std::string& name)
{
    // Because of this null, code that uses a texture directly, such as GetImageRect or Bind, has
    // to test the pointer first.
    return Render::device ? GameWidgets::GetTexture(name) : nullptr;
}

float TextureW(const Render::Texture* texture)
{
    return float(GameWidgets::TextureWidth(texture));
}

float TextureH(const Render::Texture* texture)
{
    return float(GameWidgets::TextureHeight(texture));
}

// The texture on the rectangle from (x, y), y up.
void DrawStretched(Render::Texture* texture, float x, float y, float width, float height)
{
    // A missing texture is skipped, so one absent picture leaves a gap and the rest of the balloon
    // still draws.
    if (texture)
        texture->BindAndDraw(FRect(x, x + width, y, y + height), FRect(0.0f, 1.0f, 0.0f, 1.0f));
}

void DrawAt(Render::Texture* texture, float x, float y)
{
    DrawStretched(texture, x, y, TextureW(texture), TextureH(texture));
}

void DrawCentred(Render::Texture* texture, float x, float y)
{
    DrawAt(texture, x - TextureW(texture) * 0.5f, y - TextureH(texture) * 0.5f);
}

bool IsScreensaver()
{
    // Without a current game state the answer is false, so the click hint's pictures are loaded as
    // in normal play.
    const GameInfo* info = GameInfo::Current();
    return info && info->IsScreensaver();
}

float LerpRange(float a, float b, float e)
{
    // Values of e outside 0 to 1 stick to the ends, so callers may pass an overshooting e: from
    // -25 to 25, e = 0.25 gives -12.5 and e = 1.2 gives 25.
    if (e <= 0.0f)
        return a;
    if (e >= 1.0f)
        return b;
    return a + (b - a) * e;
}

// The horizontal offset that keeps a balloon over the fish on the side it faces, shared by both
// kinds: S with x swung to -S.x by the side, leaned by the heading and spread from the centre.
math::Vector3 BalloonOffset(const math::Vector3& shift, const FishPanelPoint& point, float e, float k)
{
    // Only x is altered. The side term passes through 0 at e = 0.5. The lean is held within 30 *
    // |k|, where the absolute value keeps the clamp bounds in order for a negative k. The spread
    // is 0 at x = 512, -25 at x = 0 and +25 at x = 1024.
    math::Vector3 offset = shift;
    offset.x = LerpRange(shift.x, -shift.x, e);
    const float lean = std::fabs(30.0f * k);
    offset.x += math::Clamp(-lean, lean, point.direction.x * 30.0f * k);
    offset.x += (point.position.x - 512.0f) * 25.0f / 512.0f;
    return offset;
}

// Step 1 of the placement: the side turns only for a screen difference above 0.2 pixel.
int UpdatedSide(int side, const FishPanelPoint& point)
{
    // Projects the fish and a point one heading vector ahead. Side 1 means the heading runs left
    // on screen, side 0 right. The dead band stops a fish that faces the viewer from flipping its
    // balloon: with the fish at 500, a point at 499.9 keeps side 0, one at 499.7 gives side 1.
    const float xf = FishPanelView::ScreenX(point.position);
    const float xd = FishPanelView::ScreenX(point.position + point.direction);
    if (xd < xf)
    {
        if (side == 0 && xf - xd > 0.2f)
            return 1;
    }
    else if (side == 1 && xd - xf > 0.2f)
    {
        return 0;
    }
    return side;
}

float StepSide(float progress, int side, float dt, float switchTime)
{
    // The step is the share of a whole turn that dt covers: 0.02 with a switch time of 0.5 gives
    // 0.04. A switch time of zero or less gives a full step and avoids the division.
    const float step = switchTime > 0.0f ? dt / switchTime : 1.0f;
    progress += side > progress ? step : -step;
    if (side == 1)
        progress = std::min(progress, 1.0f);
    else
        progress = std::max(progress, 0.0f);
    // Keeps the result between 0 and 1 even when a long frame makes the step larger than the whole
    // range.
    return math::Clamp(0.0f, 1.0f, progress);
}
} // namespace

// ---- speech balloon ------------------------------------------------------------------------------

SpeechBalloon::SpeechBalloon(const FishPanelPoint& fishPoint, const math::Vector3& balloonShift,
                             const math::Matrix4& orientation, const std::string& contentType,
                             const std::string& content, float lifetime, const FPoint& contentSize,
                             const std::string& removeCondition)
    : FishPanel(0, fishPoint, balloonShift, true, 1.0f, 0.5f, 0.5f, lifetime, removeCondition),
      _contentType(contentType), _balloonShift(balloonShift), _orientation(orientation)
{
    _kind = "SpeechBalloon";
    _content = content;
    _ruCorner = Texture("SpeakingBalloonRUCorner");
    _rdCorner = Texture("SpeakingBalloonRDCorner");
    _luCorner = Texture("SpeakingBalloonLUCorner");
    _ldCorner = Texture("SpeakingBalloonLDCorner");
    _rBorder = Texture("SpeakingBalloonRBorder");
    _uBorder = Texture("SpeakingBalloonUBorder");
    _lBorder = Texture("SpeakingBalloonLBorder");
    _dBorder = Texture("SpeakingBalloonDBorder");
    _body = Texture("SpeakingBalloonBody");
    _pointerBottom = Texture("SpeakingBalloonPointerBottom");
    _pointerTop = Texture("SpeakingBalloonPointerTop");
    // DrawContent tests the same condition before it draws the hint, so the two checks have to
    // stay in agreement.
    if (!IsScreensaver())
    {
        _hintMouse = Texture("NextClickMouse");
        _hintButton = Texture("NextClickButton");
    }

    if (contentType == "CONTENT_TYPE_TEXT")
    {
        // The size is known only after Layout, so the order of these calls matters.
        _text.reset(new TText(Core::ResourceRegistry::Instance().GetText(content)));
        _text->Layout();
        const IPoint size = _text->GetSize();
        _contentSize = FPoint(float(size.x), float(size.y));
        GameWidgets::PlaySample("FishBullon");
    }
    else if (contentType == "CONTENT_TYPE_PICTURE")
    {
        // The picture is null without a render device, hence the test before its size is read.
        _picture = Texture(content);
        if (_picture)
        {
            const IRect image = _picture->GetImageRect();
            _contentSize = FPoint(float(image.width), float(image.height));
        }
        GameWidgets::PlaySample("FishBullon");
    }
    else if (contentType == "CONTENT_TYPE_PARTICLE_EFFECT")
    {
        _effect = ParticleEffect(EffectLibrary::Instance().GetEffect(content));
        _effect.SetPosition(FPoint(0.0f, 0.0f));
        _effect.Reset();
        // An effect has no measured size here, so this is the one kind that uses the size passed
        // by the caller.
        _contentSize = contentSize;
    }
    else if (contentType == "CONTENT_TYPE_ANIMATION")
    {
        _animation = Core::ResourceRegistry::Instance().GetAnimation(content);
        if (_animation)
            _contentSize = FPoint(float(_animation->GetFrameWidth()), float(_animation->GetFrameHeight()));
    }

    // From here on the content width is final: the travel ends, the switch time and the strip's
    // size below all derive from it.
    const float pointerTop = TextureW(_pointerTop);
    if (pointerTop > _contentSize.x)
    {
        // Narrow content sits in the middle of the pointer.
        _contentOffset = FPoint((pointerTop - _contentSize.x) * 0.5f, 0.0f);
        // Widened after the offset is taken, since the offset needs the original width: a pointer
        // 60 wide over content 40 wide gives an offset of 10 and a width of 60. It also guarantees
        // that _rightEnd is not less than _leftEnd.
        _contentSize.x = pointerTop;
    }
    // The ends of the pointer centre's travel, measured from the outer edge of the left lower
    // corner. With a corner 20 wide, a pointer 60 wide and content 200 wide they are 50 and 190,
    // so the pointer stays under the content.
    _leftEnd = TextureW(_ldCorner) + pointerTop * 0.5f;
    _rightEnd = TextureW(_ldCorner) + _contentSize.x - pointerTop * 0.5f;
    // Wide balloons turn more slowly: content 200 over a pointer 60 gives about 1.67. The fallback
    // of 1 avoids dividing by a zero pointer width.
    _sideSwitchTime = pointerTop > 0.0f ? _contentSize.x / (2.0f * pointerTop) : 1.0f;

    // Progress is set straight to the chosen side, so a new balloon does not start with a turn.
    // The zero time step below then computes the placement without advancing it.
    _side = UpdatedSide(0, fishPoint);
    _sideProgress = float(_side);
    // Has to be set before Placement, which multiplies by it.
    _inversePerspective = 1.0f / FishPanelView::PerspectiveScale(fishPoint.position);
    Placement(0.0f);

    if (Render::device)
    {
        // Rounded up so a fractional content width still fits, and at least 1 by 1 so that the
        // target is never requested with an empty size.
        const int width = std::max(1, int(std::ceil(_contentSize.x)));
        const int height = std::max(1, int(TextureH(_dBorder)));
        _pointerStrip = Render::device->CreateRenderTarget(width, height, true, false, false, 0);
    }
    RedrawPointerStrip();
}

SpeechBalloon::~SpeechBalloon()
{
    // The target belongs to this balloon but can be released only through the device, so nothing
    // is done when the device is gone.
    if (_pointerStrip && Render::device)
        Render::device->DeleteRenderTarget(_pointerStrip);
}

float SpeechBalloon::Width(const Render::Texture* texture) const
{
    return TextureW(texture);
}

float SpeechBalloon::Height(const Render::Texture* texture) const
{
    return TextureH(texture);
}

void SpeechBalloon::SetAnchor(const math::Vector3& balloonShift, const math::Matrix4& orientation)
{
    // Only stored here; the offset changes at the next Placement, so a call made after
    // UpdateOnFish shows one update later.
    _balloonShift = balloonShift;
    _orientation = orientation;
}

void SpeechBalloon::AcceptMessage(const Message& message)
{
    if (!message.is("AddNextClick"))
    {
        FishPanel::AcceptMessage(message);
        return;
    }
    // Negative timer values are the wait before the hint shows, and a repeated message starts the
    // wait again. A stored count of 0 or 1 gives a wait of 5 and is raised by one; from 2 on the
    // wait is 10 and the count stays.
    _isHintOn = true;
    GameInfo* info = GameInfo::Current();
    const int count = info ? info->getLocalInt("countNextClick", 0) : 0;
    if (count > 1)
    {
        _hintTimer = -10.0f;
    }
    else
    {
        // A player's first two hints come sooner.
        _hintTimer = -5.0f;
        if (info)
            info->setLocalInt("countNextClick", count + 1);
    }
}

void SpeechBalloon::UpdateOnFish(float dt, const FishPanelPoint& fishPoint)
{
    FishPanel::UpdateOnFish(dt, fishPoint);
    _inversePerspective = 1.0f / FishPanelView::PerspectiveScale(_fishPoint.position);
    // The factor is 1 outside the two transitions. Placement and DrawContent both use it, so the
    // edge test measures the balloon at the size it is drawn.
    _appearanceFactor = _state == STATE_APPEARING || _state == STATE_DISAPPEARING ? AppearanceAlpha() : 1.0f;
    if (_animation)
        _animation->Update(dt);
    if (_contentType == "CONTENT_TYPE_PARTICLE_EFFECT")
        _effect.Update(dt);
    // The order matters: the strip is painted at the _balloonX that Placement has just computed.
    Placement(dt);
    RedrawPointerStrip();
    // Between 0 and 1 the timer runs five times as fast, so the hint fades in over 0.2 instead of
    // 1; after that the normal rate drives the button's pulse.
    if (_isHintOn)
        _hintTimer += _hintTimer >= 0.0f && _hintTimer < 1.0f ? 5.0f * dt : dt;
}

void SpeechBalloon::Placement(float dt)
{
    _side = UpdatedSide(_side, _fishPoint);
    _sideProgress = StepSide(_sideProgress, _side, dt, _sideSwitchTime);
    const math::Vector3& p = _fishPoint.position;
    // Depth widens the sway: z = 350 gives a factor of 1 and a sway of -25 to 25, z up to 245
    // gives 17.5 either way, and z from 700 on gives 50.
    const float g = math::Clamp(0.7f, 2.0f, p.z / 350.0f);
    const float a = -25.0f * g, b = 25.0f * g;
    _swayMin = a;
    _swayMax = b;
    const float e = ease(_sideProgress, 0.5f, 0.5f);
    _offset = BalloonOffset(_balloonShift, _fishPoint, e, _shiftFactor);
    _swayX = LerpRange(a, b, e);
    _balloonX = LerpRange(_leftEnd, _rightEnd, e);

    // The same scale that DrawContent applies, so the projected edges below match the drawn ones.
    const float m = _appearanceFactor * _inversePerspective;
    const math::Vector3 anchor = p + _offset;
    auto screenX = [&](float dx) { return FishPanelView::ScreenX(anchor + math::Vector3(dx * m, 0.0f, 0.0f)); };
    // The full distance the balloon can slide over the fish as e goes from 0 to 1: the sway of the
    // tip plus the pointer's travel along the bottom edge.
    const float span = (b - a) + (_rightEnd - _leftEnd);
    // Free space at each side, with margins of 15 on the left and 10 on the right; a negative
    // value is the overhang. The sum _swayX + _balloonX is how far the balloon's left edge lies
    // left of the fish point.
    const float left = screenX(-(_swayX + _balloonX)) - 15.0f;
    const float right =
        (SCREEN_WIDTH - 10.0f) - screenX(Width(_rdCorner) + Width(_ldCorner) - (_swayX + _balloonX) + _contentSize.x);
    // Cleared first, because the returns below leave a balloon that fits without any correction.
    _edgeCorrection = 0.0f;
    if (span <= 0.0f)
        return;
    float corrected;
    // Sliding takes up the overhang first and a plain shift takes the rest. With span 200 and e =
    // 0.5, left = -50 gives 0.25 and no shift; left = -150 gives -0.25, which clamps to 0 and
    // leaves a shift of 50. The left edge is tested first, so it wins when both overhang.
    if (left < 0.0f)
    {
        corrected = left / span + e;
        _edgeCorrection = std::max(0.0f, -span * corrected);
    }
    else if (right < 0.0f)
    {
        // The mirror case: with span 200 and e = 0.5, right = -150 gives 1.25, which clamps to 1
        // and leaves a shift of -50.
        corrected = e - right / span;
        _edgeCorrection = std::min(0.0f, -span * (corrected - 1.0f));
    }
    else
    {
        return;
    }
    corrected = math::Clamp(0.0f, 1.0f, corrected);
    _swayX = LerpRange(a, b, corrected);
    _balloonX = LerpRange(_leftEnd, _rightEnd, corrected);
}

void SpeechBalloon::RedrawPointerStrip()
{
    if (!_pointerStrip || !Render::device)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    // The strip is drawn in its own space, whatever the world matrix of the caller.
    device.PushMatrix();
    // PushMatrix and PopMatrix bracket the identity matrix, so the caller's transform survives.
    device.SetMatrix(math::Matrix4());
    device.BeginRenderTo(_pointerStrip, Color(0, 0, 0, 0));
    // One unit wider than the content, so the last column of the rounded-up target is covered too.
    DrawStretched(_dBorder, 0.0f, 0.0f, _contentSize.x + 1.0f, Height(_dBorder));
    // _balloonX counts from the corner's outer edge but the strip starts at the content, hence the
    // corner's width is taken off. With corner 20 and pointer 60, _balloonX = 50 puts the pointer
    // at 0.
    DrawAt(_pointerTop, _balloonX - Width(_ldCorner) - Width(_pointerTop) * 0.5f, 0.0f);
    device.EndRenderTo();
    device.PopMatrix();
}

void SpeechBalloon::DrawContent()
{
    if (!Render::device)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    const float w = _contentSize.x;
    float h = _contentSize.y;
    // The balloon grows by up to 4 * _shiftFactor in height as the hint fades in; a negative timer
    // adds nothing.
    if (_isHintOn)
        h += 4.0f * _shiftFactor * math::Clamp(0.0f, 1.0f, _hintTimer);
    device.PushMatrix();
    device.ScaleUniform(_appearanceFactor * _inversePerspective);
    device.Translate(math::Vector3(_edgeCorrection, 0.0f, 0.0f));

    const float dHeight = Height(_dBorder);
    // The lower left corner of the content area. It sits above the origin by the pointer tip and
    // the bottom border, and every other piece is laid out from it.
    const FPoint B(Width(_ldCorner) - (_swayX + _balloonX), dHeight + Height(_pointerBottom));
    DrawStretched(_body, B.x, B.y, w, h);
    DrawStretched(_rBorder, B.x + w, B.y, Width(_rBorder), h);
    DrawStretched(_uBorder, B.x, B.y + h, w, Height(_uBorder));
    DrawStretched(_lBorder, B.x - Width(_lBorder), B.y, Width(_lBorder), h);
    // The strip stands in for the bottom border between the two lower corners, with the upper part
    // of the pointer already in it.
    if (_pointerStrip)
    {
        _pointerStrip->Bind(0, 0);
        FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
        _pointerStrip->ScaleTexCoords(uv);
        Render::DrawRect(FRect(B.x, B.x + float(_pointerStrip->width), B.y - dHeight, B.y - dHeight + dHeight), uv);
    }
    DrawAt(_ruCorner, B.x + w, B.y + h);
    DrawAt(_rdCorner, B.x + w, B.y - dHeight);
    DrawAt(_luCorner, B.x - Width(_luCorner), B.y + h);
    DrawAt(_ldCorner, B.x - Width(_ldCorner), B.y - Height(_ldCorner));

    if (_pointerBottom)
    {
        // The tip leans toward the pointer in the strip.
        const float half = Width(_pointerBottom) * 0.5f, top = Height(_pointerBottom);
        // The quad's foot stays on the fish while its top is centred at -_swayX. The pointer in
        // the strip has its centre at B.x + _balloonX - Width(_ldCorner), which is also -_swayX,
        // so the halves meet as long as the strip was redrawn after Placement.
        _pointerBottom->Bind(0, 0);
        Render::DrawQuad(math::Vector3(-half, 0.0f, 0.0f), math::Vector3(half, 0.0f, 0.0f),
                         math::Vector3(-half - _swayX, top, 0.0f), math::Vector3(half - _swayX, top, 0.0f), 0.0f, 1.0f,
                         0.0f, 1.0f);
    }

    const FPoint at(B.x + _contentOffset.x, B.y + _contentOffset.y);
    if (_text)
        _text->Draw(at.x + w / 2.0f, at.y + h);
    else if (_picture)
        DrawAt(_picture, at.x, at.y);
    else if (_contentType == "CONTENT_TYPE_PARTICLE_EFFECT")
    {
        // Set at every draw, because the sway moves the content area from one update to the next.
        _effect.SetPosition(FPoint(at.x + w / 2.0f, at.y + h / 2.0f));
        _effect.Draw(nullptr);
    }
    else if (_animation)
        _animation->Draw(IPoint(int(std::lround(at.x)), int(std::lround(at.y))));

    if (_isHintOn && _hintTimer > 0.0f)
    {
        if (IsScreensaver())
        {
            // The hint's pictures were not loaded in this mode. Putting the timer back makes the
            // message below appear once per wait and not on every frame.
            _hintTimer = -5.0f;
            WriteMessage("Texture draw: try to draw _nextClickButton in Screensaver");
        }
        else
        {
            // The hint overlaps the lower right corner of the content area by 12 in both
            // directions.
            const float x = B.x + w - 12.0f, y = B.y - 12.0f;
            if (_hintTimer < 1.0f)
            {
                Render::BeginAlpha(_hintTimer);
                DrawAt(_hintMouse, x, y);
                Render::EndAlpha();
            }
            else
            {
                // The mouse stays opaque while the button pulses once per unit of time: its alpha
                // is 0.5 at 1.0, 1 at 1.25 and 0 at 1.75.
                DrawAt(_hintMouse, x, y);
                Render::BeginAlpha(0.5f + 0.5f * std::sin(2.0f * PI * _hintTimer));
                DrawAt(_hintButton, x, y);
                Render::EndAlpha();
            }
        }
    }
    device.PopMatrix();
}

// ---- think balloons ------------------------------------------------------------------------------

ThinkBalloonBase::ThinkBalloonBase(const FishPanelPoint& fishPoint, const math::Vector3& balloonShift, float lifetime,
                                   const std::string& removeCondition)
    : FishPanel(0, fishPoint, balloonShift, true, 1.0f, 0.5f, 0.5f, lifetime, removeCondition),
      _balloonShift(balloonShift)
{
    _kind = "ThinkBalloon";
    GameWidgets::PlaySample("FishBullon");
    // The path from the fish to the cloud in fractions of the end point: x advances evenly while y
    // starts slowly, so the trail leaves sideways and then bends upward. DrawContent scales it to
    // the real distance.
    for (const FPoint& key : {FPoint(0.0f, 0.0f), FPoint(0.4f, 0.15f), FPoint(0.8f, 0.6f), FPoint(1.0f, 1.0f)})
        _bubblePath.addKey(key);
    _bubblePath.CalculateGradient(false);
    _cloud = Texture("#TestBalloon");
    _smallBubble = Texture("#ThinkingBalloonLittleRound");
    _largeBubble = Texture("#ThinkingBalloonBigRound");
    auto half = [](const Render::Texture* texture)
    {
        // A missing picture counts as size zero, so Placement still works without a render device.
        if (!texture)
            return FPoint(0.0f, 0.0f);
        const IRect image = texture->GetImageRect();
        return FPoint(float(image.width) * 0.5f, float(image.height) * 0.5f);
    };
    _smallHalfSize = half(_smallBubble);
    _largeHalfSize = half(_largeBubble);
    _cloudHalfSize = half(_cloud);
    _inversePerspective = 1.0f / FishPanelView::PerspectiveScale(fishPoint.position);
    _side = UpdatedSide(0, fishPoint);
    // A random starting phase keeps several clouds from bobbing in step; a random value of 16384
    // starts half a turn in.
    _phase = float(Platform::Random()) / 32768.0f * 6.2831855f;
    Placement(0.00001f);
    _sideProgress = float(_side);
}

ThinkBalloonBase::~ThinkBalloonBase() = default;

void ThinkBalloonBase::UpdateOnFish(float dt, const FishPanelPoint& fishPoint)
{
    FishPanel::UpdateOnFish(dt, fishPoint);
    _inversePerspective = 1.0f / FishPanelView::PerspectiveScale(_fishPoint.position);
    _appearanceFactor = _state == STATE_APPEARING || _state == STATE_DISAPPEARING ? AppearanceAlpha() : 1.0f;
    // The bobbing repeats each time the phase grows by a full circle, which takes about 3.14 at
    // this rate.
    _phase += 2.0f * dt;
    Placement(dt);
}

void ThinkBalloonBase::Placement(float dt)
{
    _side = UpdatedSide(_side, _fishPoint);
    _sideProgress = StepSide(_sideProgress, _side, dt, _sideSwitchTime);
    const math::Vector3& p = _fishPoint.position;
    const float g = math::Clamp(0.7f, 2.0f, p.z / 350.0f);
    const float a = _cloudMin * g, b = _cloudMax * g;
    const float e = ease(_sideProgress, 0.5f, 0.5f);
    _offset = BalloonOffset(_balloonShift, _fishPoint, e, _shiftFactor);
    _cloudX = LerpRange(a, b, e);

    const float m = _appearanceFactor * _inversePerspective;
    const math::Vector3 anchor = p + _offset;
    // Only the cloud is kept on the screen, so its centre and half width are enough; the bubbles
    // lie between it and the fish.
    const float centre = FishPanelView::ScreenX(anchor + math::Vector3(-_cloudX * m, 0.0f, 0.0f));
    const float left = centre - _cloudHalfSize.x;
    const float right = (SCREEN_WIDTH - _cloudHalfSize.x) - centre;
    const float span = b - a;
    _edgeCorrection = 0.0f;
    if (span <= 0.0f)
        return;
    float corrected;
    // With a half width of 80 and the centre at 50, left is -30. At z = 350 the span is 200, so e
    // = 0.5 becomes 0.35 and _cloudX goes from 0 to -30, which moves the centre to 80. What the
    // slide cannot cover goes to _edgeCorrection, as in the speech balloon.
    if (left < 0.0f)
    {
        corrected = left / span + e;
        _edgeCorrection = std::max(0.0f, -span * corrected);
    }
    else if (right < 0.0f)
    {
        corrected = e - right / span;
        _edgeCorrection = std::min(0.0f, -span * (corrected - 1.0f));
    }
    else
    {
        return;
    }
    _cloudX = LerpRange(a, b, math::Clamp(0.0f, 1.0f, corrected));
}

void ThinkBalloonBase::DrawContent()
{
    if (!Render::device)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    // The scale comes first, so the offsets after it are in balloon units. The hop runs from x =
    // 20 to -20, at height 20 at both ends and 40 halfway.
    device.ScaleUniform(_appearanceFactor * _inversePerspective);
    // The cloud hops in an arc when the fish turns.
    device.Translate(math::Vector3(20.0f - 40.0f * _sideProgress, 20.0f + 20.0f * std::sin(PI * _sideProgress), 0.0f));
    const FPoint end(_edgeCorrection - _cloudX + _shiftFactor, 78.0f);
    auto at = [&](float t)
    {
        const FPoint p = _bubblePath.getGlobalFrame(t);
        // The clamp keeps a spline that overshoots its keys from carrying a bubble past either end
        // of the trail.
        return FPoint(end.x * math::Clamp(0.0f, 1.0f, p.x), end.y * math::Clamp(0.0f, 1.0f, p.y));
    };
    // The ranges do not overlap, so the order along the trail holds: the small bubble moves
    // between 0.02 and 0.18, the large one between 0.34 and 0.46, and the cloud between 0.90 and
    // 1.0.
    const FPoint small = at(0.1f + 0.08f * std::sin(_phase));
    const FPoint large = at(0.4f + 0.06f * std::sin(_phase + 0.15f));
    const FPoint cloud = at(0.95f + 0.05f * std::sin(_phase + 0.15f));
    DrawCentred(_smallBubble, small.x, small.y);
    DrawCentred(_largeBubble, large.x, large.y);
    // A second matrix level puts the origin at the cloud's centre, as DrawPicture expects. The
    // picture is drawn after the cloud so that it lies on top.
    device.PushMatrix();
    device.Translate(math::Vector3(cloud.x, cloud.y, 0.0f));
    DrawCentred(_cloud, 0.0f, 0.0f);
    DrawPicture();
    device.PopMatrix();
    device.PopMatrix();
}

ThinkBalloonByTexture::ThinkBalloonByTexture(const std::string& pictureName, const FishPanelPoint& fishPoint,
                                             const math::Vector3& balloonShift, float lifetime,
                                             const std::string& removeCondition)
    : ThinkBalloonBase(fishPoint, balloonShift, lifetime, removeCondition)
{
    // The panel's content keeps the plain name; the "#" is added only for the texture lookup.
    _content = pictureName;
    _picture = Texture("#" + pictureName);
    _halfWidth = TextureW(_picture) * 0.5f;
    _halfHeight = TextureH(_picture) * 0.5f;
}

void ThinkBalloonByTexture::DrawPicture()
{
    DrawAt(_picture, -_halfWidth, -_halfHeight);
}

ThinkBalloonAboutDecor::ThinkBalloonAboutDecor(const boost::shared_ptr<BeautyMover>& decoration,
                                               const FishPanelPoint& fishPoint, const math::Vector3& balloonShift,
                                               float lifetime, const std::string& removeCondition)
    : ThinkBalloonBase(fishPoint, balloonShift, lifetime, removeCondition), _decoration(decoration)
{
    // The size is read once, here. A null decoration leaves both sizes at zero, and DrawPicture
    // then draws nothing.
    if (_decoration)
    {
        _content = _decoration->GetName();
        _width = _decoration->GetWidth();
        _height = _decoration->GetHeight();
    }
}

boost::shared_ptr<BeautyMover> ThinkBalloonAboutDecor::MakeDecoration(const std::string& name)
{
    GameInfo* info = GameInfo::Current();
    // Null covers both a missing game state and an unknown name; the constructor accepts such a
    // null.
    if (!info || !info->FindDecorationDescription(name))
    {
        if (info)
            info->GetDecorationDescription(name);
        return boost::shared_ptr<BeautyMover>();
    }
    const DecorationDescription& description = info->GetDecorationDescription(name);
    boost::shared_ptr<BeautyMover> decoration(
        new BeautyMover(description, info->getGlobalString("DefaultBackground", ""), math::Vector3(0.0f, 0.0f, 0.0f),
                        false, description.type, name, 1.0f, false, false));
    decoration->AcceptMessage(Message("ChangeMode", "2D"));
    return decoration;
}

void ThinkBalloonAboutDecor::DrawPicture()
{
    // Written as !(x > 0) so that a size that is not a number is rejected along with zero and
    // negative ones, before the divisions below.
    if (!_decoration || !(_width > 0.0f) || !(_height > 0.0f) || !Render::device)
        return;
    // The smaller ratio keeps the proportions, and 1.5 times the half size fills three quarters of
    // the cloud. A half size of 80 by 60 and a decoration of 200 by 100 give 0.6, so it is drawn
    // 120 by 60.
    const float s = 1.5f * std::min(_cloudHalfSize.y / _height, _cloudHalfSize.x / _width);
    Render::device->PushMatrix();
    Render::device->ScaleUniform(s);
    // Given in the decoration's own units because it follows the scale; it centres the drawing on
    // the cloud.
    Render::device->Translate(math::Vector3(-_width / 2.0f, -_height / 2.0f, 0.0f));
    _decoration->DrawBaseTexture();
    Render::device->PopMatrix();
}

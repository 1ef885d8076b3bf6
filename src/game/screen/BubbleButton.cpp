/*
 * Draws a round glass button in layers and runs the bubbles that rise behind the glass while it is
 * hovered. SetState starts the fade between the two background faces, Update adds, moves and drops
 * bubbles and then fills two render targets, and Draw lays those targets between the face and the
 * glass. Bubble positions are in the space of the targets, whose centre matches the button's
 * centre, so presses are converted before they reach the bubbles. The targets can be missing at
 * any time, so they are made on demand and checked before use.
 */
#include "game/screen/BubbleButton.h"

#include "Core/Color.h"
#include "audio/AudioManager.h"
#include "game/tank/Bubble.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Target.h"
#include "render/Texture.h"
#include "resources/FadingTexture.h"

#include <cmath>
#include <functional>

namespace
{
const Color HELD_COLOR(220, 220, 220, 255);

// Smallest power of two not below value: 100 gives 128, 128 stays 128, and zero or a negative
// value gives 1. The value must not exceed 2^30, the largest power of two an int holds.
int NextPowerOfTwo(int value)
{
    int result = 1;
    while (result < value)
        result *= 2;
    return result;
}

// A function-local static, so the player is built on first use and one setting serves every bubble
// button.
std::function<void(const std::string&, float)>& SamplePlayer()
{
    static std::function<void(const std::string&, float)> player;
    return player;
}

void PlayBubbleSample(const std::string& name, float volume)
{
    if (SamplePlayer())
        SamplePlayer()(name, volume);
    else
        MM::AudioManager::Instance().PlaySample(name, false, volume, 1.0f, false);
}

// Takes the pointer by reference and clears it, so a second call does nothing and MakeTargets sees
// that the target has to be made again. The device deletes its own target while it exists; plain
// delete is for when the device is already gone.
void DeleteTarget(Render::Target*& target)
{
    if (!target)
        return;
    if (Render::device)
        Render::device->DeleteRenderTarget(target);
    else
        delete target;
    target = nullptr;
}

void DrawAt(Render::Texture* texture, float x, float y)
{
    if (texture)
        texture->DrawFPoint(FPoint(x, y));
}
} // namespace

void BubbleButtonSamplePlayer(std::function<void(const std::string&, float)> player)
{
    SamplePlayer() = std::move(player);
}

BubbleButton::BubbleButton(const std::string& name, const std::string& textureBase, const IPoint& position,
                           const FPoint& textShift, float rate)
    : Button(name, position.x, position.y, false, -1), _textShift(textShift), _rate(rate)
{
    _text = GameWidgets::GetTexture(textureBase + "UpText");
    _glass = GameWidgets::GetTexture(textureBase + "UpGlass");
    _background = GameWidgets::GetTexture(textureBase + "UpBackground");
    _overBackground = GameWidgets::GetTexture(textureBase + "OverBackground");
    const int w = GameWidgets::TextureWidth(_glass);
    const int h = GameWidgets::TextureHeight(_glass);
    // The glass alone sets the target size and the half-size offset, so the other textures are
    // placed as if they had its size. A glass of 100 by 100 gives targets of 128 by 128 and an
    // offset of 50, 50.
    _targetSize = IPoint(NextPowerOfTwo(w), NextPowerOfTwo(h));
    _offset = IPoint(w / 2, h / 2);
    _face.reset(new Render::FadingTexture(_background));
}

BubbleButton::~BubbleButton()
{
    DeleteTarget(_faceTarget);
    DeleteTarget(_bubblesTarget);
}

bool BubbleButton::SetState(int state)
{
    // While the state is locked only the step from over to down passes, so a hovered button can
    // still be pressed.
    if (_stateLocked && !(_state == STATE_OVER && state == STATE_DOWN))
        return false;
    // Repeating the current state must not start the fade or the hover clock again.
    if (state == _state)
        return false;
    if (state == STATE_OVER)
    {
        _face->FadeTo(_overBackground);
        // The caption's pulse is a sine of this time, so starting from zero makes it begin at its
        // natural size.
        _hoverTime = 0.0f;
    }
    else
    {
        _face->FadeTo(_background);
    }
    return Button::SetState(state);
}

void BubbleButton::MakeTargets()
{
    if (!Render::device)
        return;
    if (!_faceTarget)
        _faceTarget = Render::device->CreateRenderTarget(_targetSize.x, _targetSize.y, true, false, false, 0);
    if (!_bubblesTarget)
        _bubblesTarget = Render::device->CreateRenderTarget(_targetSize.x, _targetSize.y, true, false, false, 0);
}

void BubbleButton::ResetRenderTargets(bool release)
{
    if (release)
    {
        DeleteTarget(_faceTarget);
        DeleteTarget(_bubblesTarget);
    }
    else
    {
        MakeTargets();
    }
}

void BubbleButton::AddBubble()
{
    // With RandomUnit from 0 to 1, r runs from -0.7 to 0.7 and keeps the bubble off the glass's
    // edges. For a glass of 100 in a target of 128, x lies between 29 and 99 and y is 64 - 50 - 20
    // = -6, just outside the target.
    const float r = -0.7f + 1.4f * RandomUnit();
    const int look = RandomUnit() < 0.5f ? 1 : 0;
    const FPoint centre(float(_targetSize.x) / 2.0f - float(_offset.x) * r,
                        float(_targetSize.y) / 2.0f - float(_offset.y) - 20.0f);
    boost::shared_ptr<Bubble2D> bubble(
        new Bubble2D(3, look, centre, FPoint(0.0f, 0.0f), 2.0f, 1.0f, 1.0f, 0.0f, 0, 0));
    bubble->Update(0.0f);
    _bubbles.push_back(bubble);
}

void BubbleButton::DrawIntoTargets()
{
    MakeTargets();
    // Creation may have failed or there may be no device; the dereference below relies on this
    // check.
    if (!_faceTarget || !_bubblesTarget)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    device.BeginRenderTo(_faceTarget, Color(0, 0, 0, 0));
    if (_state == STATE_DOWN)
        Render::BeginColor(HELD_COLOR);
    // Centres the face in the target, so that the rectangle Draw centres on the button lays it
    // exactly over the face drawn directly.
    _face->Draw(IPoint(_targetSize.x / 2 - _offset.x, _targetSize.y / 2 - _offset.y));
    if (_state == STATE_DOWN)
        Render::EndColor();
    device.EndRenderTo();
    device.BeginRenderTo(_bubblesTarget, Color(0, 0, 0, 0));
    for (const boost::shared_ptr<Bubble2D>& bubble : _bubbles)
        bubble->Draw();
    device.EndRenderTo();
}

void BubbleButton::Update(float dt)
{
    Button::Update(dt);
    _hoverTime += dt;
    if (_state == STATE_OVER)
    {
        // The event's clock runs only while hovered, and one update may bring several bubbles.
        for (int n = _bubbleEvent.Update(dt); n > 0; --n)
        {
            AddBubble();
            // Picks sample 1, 2 or 3: a random 0.5 gives 1 + int(1.5) = 2.
            const int which = 1 + int(RandomUnit() * 3.0f);
            PlayBubbleSample("ButtonBubble" + std::to_string(which), 0.4f + 0.6f * RandomUnit());
        }
    }
    // A bubble leaves once it has risen out of the top of the targets.
    for (size_t i = 0; i < _bubbles.size();)
    {
        _bubbles[i]->Update(dt);
        // After an erase the next bubble moves into slot i, so the index advances only when
        // nothing was removed.
        if (_bubbles[i]->GetTop().y > float(_targetSize.y))
            _bubbles.erase(_bubbles.begin() + long(i));
        else
            ++i;
    }
    if (!_bubbles.empty() && Render::device && GameWidgets::GetGlobalBool("UseMultitexturing", false))
        DrawIntoTargets();
    // The rate scales only the face's fade; bubbles and caption run on plain time.
    _face->Update(dt * _rate);
}

void BubbleButton::Draw()
{
    if (!Render::device)
        return;
    const float x = float(_x);
    const float y = float(_y);
    _face->Draw(IPoint(_x - _offset.x, _y - _offset.y));
    if (!_bubbles.empty() && GameWidgets::GetGlobalBool("UseMultitexturing", false))
    {
        MakeTargets();
        if (_faceTarget && _bubblesTarget)
        {
            Render::RenderDeviceInterface& device = *Render::device;
            FRect face(0.0f, 1.0f, 0.0f, 1.0f);
            FRect bubbles(0.0f, 1.0f, 0.0f, 1.0f);
            // Fits the full 0 to 1 coordinates to each target's texture; the rectangle below
            // carries one set for each of the two stages.
            _faceTarget->ScaleTexCoords(face);
            _bubblesTarget->ScaleTexCoords(bubbles);
            device.BindRenderTarget(_faceTarget, 0, 0);
            device.BindRenderTarget(_bubblesTarget, 1, 1024);
            const float w = float(_targetSize.x);
            const float h = float(_targetSize.y);
            Render::DrawRectTexCoords(x - w / 2.0f, y - h / 2.0f, w, h, face.xStart, face.xEnd, face.yStart, face.yEnd,
                                      bubbles.xStart, bubbles.xEnd, bubbles.yStart, bubbles.yEnd);
            // Binding stage 0 alone switches the adding second stage off again: left on, it
            // would add its empty texture to everything drawn after.
            device.BindRenderTarget(_faceTarget, 0, 0);
            device.UnbindTextures(false);
        }
    }
    DrawAt(_glass, x - float(_offset.x), y - float(_offset.y));
    if (!_text)
        return;
    if (_state == STATE_OVER || _state == STATE_DOWN)
    {
        // Hovered, the scale swings between 0.97 and 1.03 about every 2.1 seconds; held, it stays
        // at 0.95.
        const float scale = _state == STATE_OVER ? 1.0f + 0.03f * std::sin(3.0f * _hoverTime) : 0.95f;
        Render::RenderDeviceInterface& device = *Render::device;
        device.PushMatrix();
        device.Translate(math::Vector3(x + _textShift.x, y + _textShift.y, 0.0f));
        device.ScaleUniform(scale);
        // Moving back by the half size after scaling makes the caption grow and shrink about its
        // centre instead of its top left corner.
        device.Translate(math::Vector3(-float(_offset.x), -float(_offset.y), 0.0f));
        if (_state == STATE_DOWN)
            Render::BeginColor(HELD_COLOR);
        _text->DrawFPoint(FPoint(0.0f, 0.0f));
        if (_state == STATE_DOWN)
            Render::EndColor();
        device.PopMatrix();
    }
    else
    {
        const IPoint shift = GameWidgets::RoundPoint(_textShift);
        DrawAt(_text, x + float(shift.x) - float(_offset.x), y + float(shift.y) - float(_offset.y));
    }
}

bool BubbleButton::HitTest(const IPoint& point)
{
    // Turns the screen point into texture pixels from the top left corner: with the button at x
    // 300 and an offset of 50, a point at 310 reads column 60. A pixel opaque in either the
    // background or the glass counts as a hit.
    const IPoint local(point.x - _x + _offset.x, point.y - _y + _offset.y);
    return GameWidgets::IsOpaqueAt(_background, local) || GameWidgets::IsOpaqueAt(_glass, local);
}

bool BubbleButton::MouseDown(const IPoint& point)
{
    if (HitTest(point))
    {
        // The same distance from the centre, taken from the targets' centre: 10 pixels to the
        // right in a target of 128 becomes x 74. Bubbles are pushed whether or not the base class
        // then accepts the press.
        const FPoint inTargets(float(_targetSize.x) / 2.0f + float(point.x - _x),
                               float(_targetSize.y) / 2.0f + float(point.y - _y));
        for (const boost::shared_ptr<Bubble2D>& bubble : _bubbles)
            bubble->PushAwayFrom(inTargets);
    }
    return Button::MouseDown(point);
}

bool BubbleButton::MouseUp(const IPoint& point)
{
    if (!HitTest(point))
        return Button::MouseUp(point);
    // The button goes back to normal although the pointer is still over it, and does so before the
    // messages go out, so their receivers find it already released.
    SetState(STATE_NORMAL);
    if (!_sendsMessages)
        return false;
    Send("press");
    Send("up");
    return true;
}

void BubbleButton::ResetState()
{
    // Drops bubbles still rising, so that none are left when the button is shown again.
    _bubbles.clear();
    Button::ResetState();
}

/*
 * Turns the mouse into a sponge and runs its look and sound, while the blots are handled by the
 * class's methods in TankDirt.cpp. Load has to come first, since it builds the grids, reads the
 * blot kinds and lays the dirt. _spongeMode decides where input goes: while it is set, the button
 * gets no presses. MouseMove samples the stroke; Update passes it through Deform to both grids and
 * then, unless the dirt is blocked, moves on the foam amount, the squeak and the blots.
 * DrawToolCursor shows the result.
 */
#include "game/screen/SpongePanel.h"

#include "Core/IGameInfo.h"
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "audio/AudioManager.h"
#include "effects/EffectLibrary.h"
#include "effects/ParticleEffect.h"
#include "game/screen/ScreenTooltips.h"
#include "game/screen/SendToTankScreen.h"
#include "game/widgets/HandEditBox.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/EffectHolder.h"
#include "render/Image.h"
#include "render/RenderDeviceInterface.h"
#include "render/Target.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr int GRID_POINTS = 15;
constexpr float PI_F = 3.1415927f;

IPoint MousePoint()
{
    return Core::GetInputSystem().GetMousePos();
}

FPoint ToFPoint(const IPoint& point)
{
    return FPoint(static_cast<float>(point.x), static_cast<float>(point.y));
}

bool DeviceAlive()
{
    // The device object can exist without its native device, so both are asked for.
    return Render::device && Render::device->GetNativeDevice() != nullptr;
}

float Sign(float value)
{
    return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
}
} // namespace

SpongePanel::SpongePanel(int drawPriority)
    : Panel(drawPriority), _spongeScale(new SmoothChangable<float>(1.0f, 0.25f, 0.5f, 0.5f, true)),
      _spongePosition(new SmoothChangable<FPoint>(FPoint(0.0f, 0.0f), 0.25f, 0.5f, 0.5f, true)),
      _effects(new EffectHolder())
{
}

// The device owns its targets and textures and frees those still alive when it shuts down,
// before the layers go: what is left here then is the device's.
SpongePanel::~SpongePanel()
{
    // ClearBlots tests just for the device object, so the test for a native device has to be made
    // here.
    if (DeviceAlive())
        ClearBlots();
    FreeFoamTarget();
}

// The target object is ours even when the device is gone: the device only drops its GPU objects.
void SpongePanel::FreeFoamTarget()
{
    if (!_foamTarget)
        return;
    if (Render::device)
        Render::device->DeleteRenderTarget(_foamTarget);
    else
        delete _foamTarget;
    // Cleared so that a later call, such as the destructor's after a "Deinit", does not free the
    // target twice.
    _foamTarget = nullptr;
}

void SpongePanel::Load(const TiXmlElement* element)
{
    Panel::Load(element);
    _name = "SpongePanel";
    if (!element)
        return;
    _lowestBlotY = Xml::ElemFloatAttr(element, "minYToPlaceBlot");
    _highestBlotY = Xml::ElemFloatAttr(element, "maxYToPlaceBlot");
    _timeOfDisappearance = Xml::ElemFloatAttr(element, "timeOfDisappearance");
    // The data gives the share that must be wiped, the threshold is the share that may remain: 95
    // percent gives 0.05.
    TankDirt::SetClearThreshold(1.0f - Xml::ElemFloatAttr(element, "allClearedPercent") / 100.0f);
    if (const TiXmlElement* sponge = element->FirstChildElement("sponge"))
    {
        _spongeTexture = GameWidgets::GetTexture(Xml::ElemStringAttr(sponge, "textureId"));
        _spongeAngle = Xml::ElemFloatAttr(sponge, "angle");
    }
    else
    {
        WriteError("SpongePanel: no \"sponge\" element");
    }
    _spongeGrid.reset(new Render::GridMesh(GRID_POINTS, GRID_POINTS, true));
    _foamGrid.reset(new Render::GridMesh(GRID_POINTS, GRID_POINTS, true));
    // One value for each grid point, 225 in all, at index j + 15 * i; Deform refuses to run on a
    // shorter array.
    _squeezeValues.assign(GRID_POINTS * GRID_POINTS, 0.0f);
    _squeezeTargets.assign(GRID_POINTS * GRID_POINTS, 0.0f);
    _spongeRect = _spongeTexture ? _spongeTexture->GetImageRect() : IRect(0, 0, 0, 0);
    FRect rect(static_cast<float>(_spongeRect.x), static_cast<float>(_spongeRect.x + _spongeRect.width),
               static_cast<float>(_spongeRect.y), static_cast<float>(_spongeRect.y + _spongeRect.height));
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    if (_spongeTexture)
        _spongeTexture->ScaleRects(rect, uv);
    _spongeGrid->SetRect(_spongeRect, uv);
    if (const TiXmlElement* rotated = element->FirstChildElement("spongeRotated"))
    {
        Render::Image footprint;
        footprint.Read(Xml::ElemStringAttr(rotated, "path"));
        TankDirt::SetFootprint(footprint);
    }
    if (const TiXmlElement* star = element->FirstChildElement("xpStar"))
        _pixelsPerStar = Xml::ElemFloatAttr(star, "opaquePixelsWeight");
    if (ParticleEffect* prototype = EffectLibrary::Instance().GetEffect("foamOnSponge"))
    {
        _foamEffect.reset(new ParticleEffect(prototype));
        // The foam is drawn into a target of its own that starts at (0, 0), so the effect sits at
        // half the sponge's size.
        _foamEffect->SetPosition(
            FPoint(static_cast<float>(_spongeRect.width / 2), static_cast<float>(_spongeRect.height / 2)));
        _foamEffect->Reset();
    }
    // The target's sides are the smallest powers of two that hold the sponge: 200 by 120 gives 256
    // by 128.
    _foamTargetSize = IPoint(1, 1);
    while (_foamTargetSize.x < _spongeRect.width)
        _foamTargetSize.x *= 2;
    while (_foamTargetSize.y < _spongeRect.height)
        _foamTargetSize.y *= 2;
    // Maps just the part of the target that the sponge uses; a width of 200 in 256 ends at u =
    // 0.78125.
    _foamGrid->SetRect(_spongeRect, 0.0f, static_cast<float>(_spongeRect.width) / _foamTargetSize.x, 0.0f,
                       static_cast<float>(_spongeRect.height) / _foamTargetSize.y);
    if (const TiXmlElement* dirt = element->FirstChildElement("bigDirt"))
        _bigDirtTexture = GameWidgets::GetTexture(Xml::ElemStringAttr(dirt, "textureId"));
    // Has to come before the "ShowPollution" below, which picks its blots from these kinds.
    ReadBlotKinds(element);
    if (const TiXmlElement* button = element->FirstChildElement("button"))
    {
        _buttonName = Xml::ElemStringAttr(button, "name");
        const IPoint at(_position.x + Xml::ElemIntAttr(button, "x"), _position.y + Xml::ElemIntAttr(button, "y"));
        _button.reset(new UsualButton(_buttonName, at, 3.0f, Xml::ElemStringAttr(button, "textureIdBase"), false, -1));
    }
    else
    {
        WriteError("SpongePanel: no \"button\" element");
    }
    AcceptMessage(Message("ShowPollution"));
    _strokeSamplePoint = _soundPoint = IPoint(-1, -1);
    _leftVolume = _rightVolume = 0.0f;
    _leftChannel = _rightChannel = -1;
}

void SpongePanel::SwitchOn()
{
    _leftVolume = _rightVolume = 0.0f;
    _spongeMode = true;
    _foamAmount = 0.0f;
    // The sponge grows from about 0.59 of its size and glides from the button to the mouse; Update
    // keeps moving the goal while the glide runs.
    _spongeScale->SetValue(0.5882353f);
    _spongeScale->ChangeTo(1.0f);
    const FPoint buttonAt = _button ? _button->GetPosition() : FPoint(0.0f, 0.0f);
    _spongePosition->SetValue(FPoint(buttonAt.x, buttonAt.y + 2.0f));
    _spongePosition->ChangeTo(ToFPoint(MousePoint()));
    // Tells the screen which tool has the mouse. Should the message come back here, "SpongePanel"
    // is not among the names that end the mode in AcceptMessage.
    Message announce("SetCursorMode", "SpongePanel");
    announce.getVariables().setInt("drawPriority", _drawPriority);
    SendToTankScreen(announce);
    WriteMessage("SpongePanel: the sponge is taken");
}

void SpongePanel::AcceptMessage(const Message& message)
{
    Panel::AcceptMessage(message);
    if ((_button && _button->IsDownMessage(message)) || message.is("SpongePanelRestore"))
    {
        SwitchOn();
        return;
    }
    if (_spongeMode && message.is("SetCursorMode"))
    {
        const std::string& tool = message.getData();
        // Another tool has taken the mouse, so the mode ends without the "ActivateCursorMode" that
        // MouseDown sends.
        if (tool == "CursorPanel" || tool == "FoodPanel" || tool == "MoveDecorationPanel" || tool == "LandingNetPanel")
        {
            _spongeMode = false;
            Panel::AcceptMessage(Message("Reset_STATE_APPEARANCE"));
            return;
        }
    }
    if (message.is("BlockDirtUpdate"))
    {
        _dirtBlocked = true;
    }
    else if (message.is("ShowPollution"))
    {
        // The fraction is dropped first, so 59.9 counts as 59. From 1 to 59 the present blots stay
        // as they are; at 0 or below the layout still runs, which clears the old blots and lifts
        // the block on the dirt.
        const int p = static_cast<int>(TankPollution());
        if (p <= 0 || p >= 60)
            PlacePollution();
    }
    else if (message.is("ShowFirstPollution"))
    {
        PlaceFirstPollution();
    }
    else if (message.is("DrawPollution"))
    {
        DrawPollution();
    }
    else if (message.is("Layer") && message.getData() == "Init")
    {
        SetFoamTarget(false);
    }
    else if (message.is("Layer") && message.getData() == "Deinit")
    {
        SetFoamTarget(true);
    }
    else if (message.is("KeyPress") && IGameInfo::Instance()->getGlobalBool("devMode", false) &&
             !HandEditBox::IsTyping())
    {
        // Code 112 sets the highest pollution and 99 sets none; both lay the blots anew at once,
        // past the 1 to 59 rule of "ShowPollution".
        const int code = std::atoi(message.getData().c_str());
        if (code == 112)
        {
            SetTankPollution(IGameInfo::Instance()->getGlobalFloat("maxPollution", 0.0f));
            PlacePollution();
        }
        else if (code == 99)
        {
            SetTankPollution(0.0f);
            PlacePollution();
        }
    }
}

// Makes the target when there is none, and frees it on release or when the device is gone. Update
// and DrawToolCursor call it with false for as long as the sponge is held, so the target is made
// again once the device is back.
void SpongePanel::SetFoamTarget(bool release)
{
    if (!DeviceAlive() || release)
    {
        FreeFoamTarget();
        return;
    }
    if (!_foamTarget)
        _foamTarget = Render::device->CreateRenderTarget(_foamTargetSize.x, _foamTargetSize.y, true, true, false, 0);
}

bool SpongePanel::MouseDown(IPoint& point)
{
    Core::InputSystemImpl& input = Core::GetInputSystem();
    // A press on the panel's own area puts the sponge back. The mode is dropped before the message
    // goes out, because the screen handles it before the call returns.
    if (_state == STATE_SHOWN && _spongeMode && _rect.Contains(point) && !input.IsRightButtonDown())
    {
        _spongeMode = false;
        SendToTankScreen(Message("ActivateCursorMode"));
        return true;
    }
    if (_state == STATE_DISAPPEARANCE || _state == STATE_BACKWARDS || _spongeMode)
        return false;
    return _button ? _button->MouseDown(point) : false;
}

void SpongePanel::MouseMove(const IPoint& point)
{
    if (_button)
        _button->MouseMove(point);
    // Eleven calls are counted and dropped and the twelfth is sampled, so the direction comes from
    // a longer way than one small step.
    if (_moveCounter <= 10)
    {
        ++_moveCounter;
        return;
    }
    _moveCounter = 0;
    const IPoint d(point.x - _strokeSamplePoint.x, point.y - _strokeSamplePoint.y);
    // The way since the last sample, turned back by the sponge's angle to match the unturned grid
    // that Deform works on.
    const FPoint r = ToFPoint(d).Rotated(-_spongeAngle * PI_F / 180.0f);
    if (r.y != 0.0f)
    {
        // Builds the line through the stroke's end at right angles to it. With angle 0, from (100,
        // 100) to (130, 110), r is (30, 10), the slope -3 and the intercept 110 + 390 = 500; the
        // side is the sign of 30 * -3 - 10, so -1.
        _strokeSlope = -r.x / r.y;
        const FPoint p(static_cast<float>(_strokeSamplePoint.x) + r.x, static_cast<float>(_strokeSamplePoint.y) + r.y);
        _strokeIntercept = p.y - _strokeSlope * p.x;
        _strokeSide = Sign(r.x * _strokeSlope - r.y);
    }
    else
    {
        // With r.y at zero the slope would need a division by zero, so slope and intercept keep
        // their last values.
        _strokeSide = Sign(static_cast<float>(MousePoint().y - _strokeSamplePoint.y));
    }
    _strokeSamplePoint = point;
    // Deform takes fresh targets while this is false; Update sets it back after Deform has run.
    _still = false;
}

void SpongePanel::MouseUp(const IPoint& point)
{
    if (_state == STATE_DISAPPEARANCE || _state == STATE_BACKWARDS || _spongeMode)
        return;
    if (_button)
        _button->MouseUp(point);
}

bool SpongePanel::HitTest(const IPoint& point)
{
    if (_spongeMode || _state == STATE_DISAPPEARANCE || _state == STATE_BACKWARDS)
        return false;
    return _button && _button->HitTest(point);
}

int SpongePanel::GetHoverState(const IPoint& point)
{
    return _button ? _button->GetHoverState(point) : 0;
}

void SpongePanel::Draw(IPoint&, float)
{
    // The sponge and the dirt are not drawn here: they go through DrawToolCursor and
    // DrawUnderPanels.
    if (_button)
        _button->Draw();
}

void SpongePanel::DrawToolCursor()
{
    if (!_spongeMode || _state != STATE_SHOWN || !_spongeTexture || !Render::device)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    const FPoint& at = _spongePosition->GetValue();
    // Read from the last call to the first: the grid is centred on its middle, scaled, turned,
    // then moved to its place. Without the centring the sponge would swing around its corner.
    device.PushMatrix();
    device.Translate(math::Vector3(at.x, at.y, 0.0f));
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), _spongeAngle);
    device.ScaleUniform(_spongeScale->GetValue());
    device.Translate(math::Vector3(-_spongeRect.width / 2.0f, -_spongeRect.height / 2.0f, 0.0f));
    _spongeTexture->Bind(0, 0);
    _spongeGrid->Draw();
    SetFoamTarget(false);
    if (_foamTarget)
    {
        // The foam shares the sponge's matrix and gets the same point offsets in Deform, so it
        // stays on the sponge however that is squeezed.
        device.SetBlendMode(2);
        _foamTarget->Bind(0, 0);
        _foamGrid->Draw();
        device.SetBlendMode(0);
    }
    device.PopMatrix();
}

void SpongePanel::Update(float dt)
{
    // The button's own test is used because HitTest answers false while the sponge is held.
    ScreenTooltips::ShowWhile(_button && _button->HitTest(MousePoint()), "TankSponge", "TankSpongeTooltip", 0.2f);
    Panel::Update(dt);
    if (_button)
        _button->Update(dt);
    _spongeScale->Update(dt);
    const IPoint mouse = MousePoint();
    const FPoint mousePoint = ToFPoint(mouse);
    if (_spongeMode)
    {
        _spongePosition->Update(dt);
        // While the glide from the button runs, its goal follows the mouse; afterwards the sponge
        // is set on the mouse directly and does not lag.
        if (_spongePosition->IsChanging())
            _spongePosition->ChangeTo(mousePoint);
        else
            _spongePosition->SetValue(mousePoint);
    }
    // At most one star an update, with the surplus kept: at 5000 pixels a star, 12000 give two
    // stars over two updates and leave 2000. A weight of zero gives none.
    if (_pixelsPerStar > 0.0f && _starPixels >= _pixelsPerStar)
    {
        _starPixels -= _pixelsPerStar;
        Message star("AddStar", 2);
        star.getVariables().setFPoint("Position", mousePoint);
        SendToTankScreen(star);
    }
    if (_spongeMode)
    {
        SetFoamTarget(false);
        if (_foamEffect)
            _foamEffect->Update(std::sqrt(_foamAmount) - std::sqrt(_previousFoamAmount));
        if (_foamTarget && _foamEffect && Render::device)
        {
            Render::RenderDeviceInterface& device = *Render::device;
            // The foam is drawn turned back by the sponge's angle about the middle; DrawToolCursor
            // turns the target forward by the same angle, so on screen the foam stands upright.
            device.BeginRenderTo(_foamTarget, Color(0, 0, 0, 0));
            device.PushMatrix();
            device.Translate(math::Vector3(_spongeRect.width / 2.0f, _spongeRect.height / 2.0f, 0.0f));
            device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), -_spongeAngle);
            device.Translate(math::Vector3(-_spongeRect.width / 2.0f, -_spongeRect.height / 2.0f, 0.0f));
            _foamEffect->Draw(nullptr);
            device.PopMatrix();
            device.EndRenderTo();
        }
        // Must run before _still is raised below, or it would never see a movement.
        Deform();
    }
    // "BlockDirtUpdate" freezes foam, squeak and blots until a layout lifts the block.
    if (_dirtBlocked)
        return;
    // Foam builds up or dies away fully in half a second.
    _foamAmount = _spongeMode ? std::min(1.0f, _foamAmount + 2.0f * dt) : std::max(0.0f, _foamAmount - 2.0f * dt);
    Squeak(dt);
    _still = true;
    // A sponge at rest takes a second to reach full blend; a new stroke sample makes Deform start
    // again from zero.
    _squeezeBlend = std::min(1.0f, _squeezeBlend + dt);
    UpdateDirt(dt);
    _previousFoamAmount = _foamAmount;
}

// Moves the points of both grids. Points behind the line that MouseMove built are squeezed by
// their distance from it, and a fixed bulge is added; all of it is scaled by the root of the foam
// amount, so a sponge without foam lies flat.
void SpongePanel::Deform()
{
    if (!_spongeGrid || !_foamGrid || _squeezeValues.size() < size_t(GRID_POINTS * GRID_POINTS))
        return;
    const float s = std::sqrt(_foamAmount);
    const float w = static_cast<float>(_spongeRect.width), h = static_cast<float>(_spongeRect.height);
    const int halfSum = (_spongeRect.width + _spongeRect.height) / 2;
    const IPoint m = MousePoint();
    // At blend 0 the old squeeze is held while the targets are renewed; they show as the blend
    // climbs in the updates that follow.
    if (!_still)
        _squeezeBlend = 0.0f;
    const float blend = _squeezeBlend;
    const int half = GRID_POINTS / 2;
    for (int i = 0; i < GRID_POINTS; ++i)
        for (int j = 0; j < GRID_POINTS; ++j)
        {
            const size_t k = size_t(j + GRID_POINTS * i);
            const float ox = (static_cast<float>(i + 1) / GRID_POINTS - 0.5f) * w;
            const float oy = (static_cast<float>(j + 1) / GRID_POINTS - 0.5f) * h;
            // Where the point lies on screen with the sponge's middle at the mouse, its turn left
            // out.
            const FPoint q(static_cast<float>(std::lround(m.x + ox)), static_cast<float>(std::lround(m.y + oy)));
            if (!_still)
            {
                const float slope = _strokeSlope;
                // The foot of the perpendicular from q on the line. For slope -3, intercept 500
                // and q (100, 100) it is (130, 110), about 31.6 away.
                const float xf = (slope * q.y + q.x - slope * _strokeIntercept) / (slope * slope + 1.0f);
                const float yf = slope * xf + _strokeIntercept;
                const float dist = std::hypot(q.x - xf, q.y - yf);
                // For that q the first factor is the sign of -300 + 500 - 100, so 1, and the
                // stroke side is -1: a negative product marks a point behind the stroke. With
                // halfSum 200 its target is 20 * 31.6 / 200, about 3.2. Points ahead get negative
                // targets, and the clamp below keeps the squeeze from going under 0.
                const float side = Sign(slope * q.x + _strokeIntercept - q.y) * _strokeSide < 0.0f ? -1.0f : 1.0f;
                _squeezeTargets[k] = halfSum != 0 ? -side * 20.0f * dist / static_cast<float>(halfSum) : 0.0f;
            }
            _squeezeTargets[k] *= s;
            _squeezeValues[k] =
                math::Clamp(0.0f, 20.0f, (1.0f - blend) * _squeezeValues[k] + blend * _squeezeTargets[k]) * s;
            const float t = static_cast<float>(j + 1) / (GRID_POINTS * 0.5f) - 1.0f;
            // Largest in the middle rows and growing over the first columns up to i = 6: at i = 4,
            // j = 7 it is 4 + 4 = 8.
            const float bulge =
                std::trunc(static_cast<float>(half - std::abs(j - half)) / 1.5f) + static_cast<float>(std::min(i, 6));
            // The squeeze counts for nothing at column 0 and in full from column 8 on. A squeeze
            // of 16 at i = 4 gives 8, which a bulge of 8 cancels at full foam.
            const float dx = _squeezeValues[k] * static_cast<float>(std::min(i, 8)) * 0.125f - bulge * s;
            // Spreads the rows away from the middle: t is 1 at the last row, which moves by 7 at
            // full foam, and near 0 at j = 7.
            const float dy = 7.0f * t * std::fabs(t) * s;
            _spongeGrid->SetPointPosition(i, j, dx, dy, 0);
            _foamGrid->SetPointPosition(i, j, dx, dy, 0);
        }
}

// One sample serves strokes mainly left or up, the other all the rest, even diagonals included.
// The one in use swells twice as fast as the other fades, so a turn crosses over between them.
void SpongePanel::Squeak(float dt)
{
    const IPoint mouse = MousePoint();
    MM::AudioManager& audio = MM::AudioManager::Instance();
    if (_spongeMode)
    {
        const int dx = mouse.x - _soundPoint.x, dy = mouse.y - _soundPoint.y;
        // Two pixels on either axis since the last call count as movement; less is taken for rest.
        const bool moving = dx * dx >= 4 || dy * dy >= 4;
        if (moving)
        {
            const bool leftward = (dx < 0 && dx * dx > dy * dy) || (dy < 0 && dy * dy > dx * dx);
            if (leftward)
            {
                // Started just when it is not playing already, or every update of a stroke would
                // add another sample.
                if (!audio.IsPlaying(_leftChannel))
                    _leftChannel = audio.PlaySample("SpongeLeft", true, 1.0f, 1.0f, false);
                _leftVolume += 4.0f * dt;
                _rightVolume -= 2.0f * dt;
            }
            else
            {
                if (!audio.IsPlaying(_rightChannel))
                    _rightChannel = audio.PlaySample("SpongeRight", true, 1.0f, 1.0f, false);
                _rightVolume += 4.0f * dt;
                _leftVolume -= 2.0f * dt;
            }
        }
        else
        {
            _leftVolume -= 2.0f * dt;
            _rightVolume -= 2.0f * dt;
        }
    }
    else
    {
        _leftVolume -= 2.0f * dt;
        _rightVolume -= 2.0f * dt;
    }
    for (auto channel : {std::make_pair(&_leftChannel, &_leftVolume), std::make_pair(&_rightChannel, &_rightVolume)})
    {
        int& id = *channel.first;
        float& volume = *channel.second;
        if (id > 0 && audio.IsPlaying(id))
        {
            if (volume > 0.0f)
            {
                volume = std::min(volume, 1.0f);
                audio.SetSampleVolume(id, volume);
            }
            else
            {
                audio.StopSample(id);
                id = -1;
                volume = 0.0f;
            }
        }
        else
        {
            // Without this the volume would go on falling below zero in silence, and the branch
            // above would stop the next sample as soon as it started.
            volume = 0.0f;
        }
    }
    _soundPoint = mouse;
}

/*
 * Draws picture buttons whose swelling, skew and shadow all follow one eased number, _press, and
 * adds a variant that swings and lights up to draw attention. SetState gives _press a new target,
 * Update moves it on and rewrites the mesh points from it, and Draw turns the same number into
 * scales and the shadow's alpha. The variant adds a second driver, a blink clock that reads an
 * angle curve and a light curve. It runs after the base class in both Update and Draw, because it
 * copies the main mesh's offsets and paints its light over the finished picture.
 */
#include "game/widgets/TankInterfaceButton.h"

#include "Core/IGameInfo.h"
#include "Core/Message.h"
#include "Core/math/MathUtils.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"

#include <algorithm>

#include <cstdlib>

namespace
{
// Gives back a mesh even for a null texture, then with size 0, so Update can write mesh points
// without a check; DrawMesh is where a null texture is skipped. The rect is only there for
// ScaleRects, which fits the texture coordinates to the picture. The mesh itself takes its size
// from TextureWidth and TextureHeight.
boost::shared_ptr<Render::GridMesh> MeshOver(Render::Texture* texture)
{
    boost::shared_ptr<Render::GridMesh> mesh(new Render::GridMesh(5, 5, false));
    FRect rect(0.0f, static_cast<float>(GameWidgets::TextureWidth(texture)), 0.0f,
               static_cast<float>(GameWidgets::TextureHeight(texture)));
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    if (texture)
        texture->ScaleRects(rect, uv);
    mesh->SetRect(IRect(0, 0, GameWidgets::TextureWidth(texture), GameWidgets::TextureHeight(texture)), uv);
    return mesh;
}

void DrawMesh(Render::Texture* texture, Render::GridMesh& mesh)
{
    if (!texture || !Render::device)
        return;
    texture->Bind(0, 0);
    mesh.Draw();
}

// Adds the keys to those already in the spline and computes the gradients once, after the last
// key, since a gradient depends on neighbouring keys.
void SetKeys(SplinePath<float>& spline, std::initializer_list<float> keys)
{
    for (float key : keys)
        spline.addKey(key);
    spline.CalculateGradient(false);
}
} // namespace

// The meshes are built in the body because they need the textures from the initializer list.
// _press starts at 0 with a duration of 0.15; its arguments are in the same order as in
// UsualSlider's constructor: value, duration, two ease factors, assured duration.
TankInterfaceButton::TankInterfaceButton(const std::string& name, const IPoint& position,
                                         const std::string& backgroundTexture, const std::string& mainTexture,
                                         const std::string& shadowTexture, const std::string& ownerPanel)
    : Button(name, position.x, position.y, false, -1), _background(GameWidgets::GetTexture(backgroundTexture)),
      _main(GameWidgets::GetTexture(mainTexture)), _shadow(GameWidgets::GetTexture(shadowTexture)),
      _press(0.0f, 0.15f, 0.5f, 0.5f, false), _ownerPanel(ownerPanel)
{
    _mainMesh = MeshOver(_main);
    _shadowMesh = MeshOver(_shadow);
}

TankInterfaceButton::~TankInterfaceButton() = default;

bool TankInterfaceButton::SetState(int state)
{
    // A locked button still lets a hover turn into a press; any other change is refused, and
    // _press keeps its target.
    if (_stateLocked && !(_state == STATE_OVER && state == STATE_DOWN))
        return false;
    if (state == _state)
        return false;
    // The targets are 0 at rest, _overValue (0.03 by default) under the pointer and -0.02 while
    // held. The sign matters later: positive values swell, skew and show the shadow, negative ones
    // shrink the pictures and hide it.
    if (state == STATE_NORMAL)
        _press.ChangeTo(0.0f);
    else if (state == STATE_OVER)
        _press.ChangeTo(_overValue);
    else if (state == STATE_DOWN)
        _press.ChangeTo(-0.02f);
    return Button::SetState(state);
}

void TankInterfaceButton::Update(float dt)
{
    Button::Update(dt);
    const float before = _press.GetValue();
    _press.Update(dt);
    const float v = _press.GetValue();
    // The earlier value is tested too, so that the frame on which _press lands on 0 still writes
    // zero offsets; without it the meshes would keep their last skew at rest.
    if (v > 0.0f || before > 0.0f)
    {
        const float width = static_cast<float>(_main ? _main->GetImageRect().width : 0);
        for (int j = 0; j < 5; ++j)
        {
            for (int i = 0; i < 5; ++i)
            {
                // The skew is zero in the middle column (i = 2) and changes sign between rows 2
                // and 3. With v = 0.03 and a width of 100, point (0, 0) moves by -2 * -2.667 *
                // 0.03 * 50 = 8 and point (4, 0) by -8, so row 0 narrows, while point (4, 4) moves
                // by 4 and row 4 widens.
                const float dx = (i - 2.0f) * (j - 8.0f / 3.0f) * v * width / 2.0f;
                _mainMesh->SetPointPosition(i, j, dx, 0.0f, 0);
                _shadowMesh->SetPointPosition(i, j, dx, 0.0f, 0);
            }
        }
    }
}

void TankInterfaceButton::DrawLayers(float v)
{
    // The shadow fades in with the swell: v = 0.015 gives 0.5, v = 0.03 gives 1, and a held button
    // at -0.02 is clamped to 0 and draws no shadow.
    const float shadowAlpha = math::Clamp(0.0f, 1.0f, v / 0.03f);
    if (shadowAlpha > 0.0f)
    {
        Render::BeginAlpha(shadowAlpha);
        DrawMesh(_shadow, *_shadowMesh);
        Render::EndAlpha();
    }
    DrawMesh(_main, *_mainMesh);
}

void TankInterfaceButton::Draw()
{
    if (!Render::device)
        return;
    const float v = _press.GetValue();
    const FPoint centre(_x + _shift.x, _y + _shift.y);
    if (_background)
    {
        const IPoint half(GameWidgets::TextureWidth(_background) / 2, GameWidgets::TextureHeight(_background) / 2);
        // The background moves less than the main picture, which uses a factor of 5: at v = 0.03
        // it grows to 1.09 against 1.15, and at v = -0.02 it shrinks to 0.94 against 0.9.
        const float scale = 3.0f * v + 1.0f;
        if (scale != 1.0f)
        {
            Render::device->PushMatrix();
            Render::device->Translate(math::Vector3(centre.x, centre.y, 0.0f));
            Render::device->ScaleUniform(scale);
            _background->DrawIPoint(IPoint(-half.x, -half.y));
            Render::device->PopMatrix();
        }
        else
        {
            _background->DrawFPoint(FPoint(centre.x - half.x, centre.y - half.y));
        }
    }
    const int w = GameWidgets::TextureWidth(_main);
    const int h = GameWidgets::TextureHeight(_main);
    Render::device->PushMatrix();
    // At rest the halves are whole numbers (a width of 101 gives 50), so the picture stays on
    // whole pixels when _shift is whole. This branch needs v and _angle to be exactly 0.
    if (v == 0.0f && _angle == 0.0f)
    {
        Render::device->Translate(math::Vector3(_x - w / 2 + _shift.x, _y - h / 2 + _shift.y, 0.0f));
    }
    else
    {
        // The order makes the picture scale and turn about its middle: the origin goes to the
        // button's centre first, and the last step pulls the mesh back by half its size.
        Render::device->Translate(math::Vector3(centre.x, centre.y, 0.0f));
        Render::device->ScaleUniform(5.0f * v + 1.0f);
        Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), _angle);
        Render::device->Translate(math::Vector3(-w / 2.0f, -h / 2.0f, 0.0f));
    }
    DrawLayers(v);
    Render::device->PopMatrix();
}

bool TankInterfaceButton::MouseUp(const IPoint& point)
{
    if (IsInactive())
        return false;
    // A click needs both the press and the release on the button. The state changes before the
    // messages are posted, and a release elsewhere only clears the flags.
    if (_pressed && HitTest(point))
    {
        SetState(STATE_OVER);
        GameWidgets::Post(_name, "press");
        GameWidgets::Post(_name, "up");
    }
    _pressed = false;
    _held = false;
    return false;
}

bool TankInterfaceButton::HitTest(const IPoint& point)
{
    // The point is taken relative to the button's centre, then to each picture's own corner: 10
    // pixels right of the centre is column 60 of a picture 100 wide. Neither _press nor _angle
    // enters, so the hit area stays put while the picture swells or swings, and the shadow does
    // not count.
    const IPoint s = GameWidgets::RoundPoint(_shift);
    const IPoint q(point.x - _x - s.x, point.y - _y - s.y);
    const IPoint b(q.x + GameWidgets::TextureWidth(_background) / 2, q.y + GameWidgets::TextureHeight(_background) / 2);
    const IPoint m(q.x + GameWidgets::TextureWidth(_main) / 2, q.y + GameWidgets::TextureHeight(_main) / 2);
    return GameWidgets::IsOpaqueAt(_background, b) || GameWidgets::IsOpaqueAt(_main, m);
}

StoreTankInterfaceButton::StoreTankInterfaceButton(const std::string& name, const IPoint& position,
                                                   const std::string& backgroundTexture, const std::string& mainTexture,
                                                   const std::string& shadowTexture, const std::string& lightTexture,
                                                   const std::string& ownerPanel)
    : TankInterfaceButton(name, position, backgroundTexture, mainTexture, shadowTexture, ownerPanel),
      _light(GameWidgets::GetTexture(lightTexture))
{
    _lightMesh = MeshOver(_light);
    // Both curves begin and end at 0, so a blink starts from and returns to the resting look. The
    // light rises to 0.5 three times on the way.
    SetKeys(_angleSpline, {0.0f, 0.0f, 2.04f, -1.42f, 1.25f, -1.04f, 0.46f, -0.37f, 0.0f});
    SetKeys(_lightSpline, {0.0f, 0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 0.0f});
}

StoreTankInterfaceButton::~StoreTankInterfaceButton() = default;

bool StoreTankInterfaceButton::SetState(int state)
{
    // Asking for the current state leaves the countdown alone. Any other request restarts the full
    // period, even one that the base class then refuses because the state is locked.
    if (state == _state)
        return false;
    _blinkCountdown = _blinkPeriod;
    return TankInterfaceButton::SetState(state);
}

void StoreTankInterfaceButton::StartBlink()
{
    // Restarting the period here also pushes back the next timed blink when this one came from a
    // message. That path does not ask IsBlinkAllowed. The swell goes to half the hover value,
    // 0.015, which scales the main picture to 1.075.
    _blinkCountdown = _blinkPeriod;
    _blinking = true;
    _blinkTime = 0.0f;
    _press.ChangeTo(_overValue / 2.0f);
}

void StoreTankInterfaceButton::AcceptMessage(const Message& message)
{
    Button::AcceptMessage(message);
    if (message.is("BlinkStore"))
    {
        StartBlink();
        GameWidgets::PlaySample("StoreButtonEffect");
    }
}

bool StoreTankInterfaceButton::IsBlinkAllowed() const
{
    IGameInfo* game = IGameInfo::Instance();
    // A missing game, a missing rank or text that is not a number all read as rank 0 and so pass
    // the test below.
    const int rank = game ? std::atoi(game->GetLocalString("Rank", "0").c_str()) : 0;
    if (rank > 4)
        return false;
    // Without the tank screen there is nothing to draw the player to.
    Core::GUIManager& layers = Core::GetGUIManager();
    if (!layers.isLayerLoaded("TankLayer"))
        return false;
    Layer* layer = layers.getLayer("TankLayer");
    GUI::Widget* tank = layer ? layer->getWidget("TankWidget") : nullptr;
    if (!tank)
        return false;
    if (tank->QueryState(Message("GetWidgetState")).getData() == "WithoutPanels")
        return false;
    return tank->QueryState(Message("StoreOpened")).getIntegerParam() == 0;
}

void StoreTankInterfaceButton::Update(float dt)
{
    TankInterfaceButton::Update(dt);
    if (_state != STATE_NORMAL)
    {
        _blinking = false;
    }
    else if (IsBlinkAllowed())
    {
        // The countdown runs only in the normal state while blinking is allowed. When
        // IsBlinkAllowed refuses, it pauses and later goes on from the same value.
        _blinkCountdown -= dt;
        if (_blinkCountdown < 0.0f)
            StartBlink();
    }
    if (_blinking)
    {
        _blinkTime += dt;
        if (_blinkTime > 1.0f)
        {
            _blinking = false;
            _press.ChangeTo(0.0f);
        }
        else
        {
            _angle = _angleSpline.getGlobalFrame(_blinkTime);
            _lightValue = _lightSpline.getGlobalFrame(_blinkTime);
        }
    }
    if (!_blinking)
    {
        // After a blink ends or is cut short, the angle and the light run back at 1 per unit of
        // dt: an angle of 0.4 becomes 0.3 after a step of 0.1. The clamp stops them at exactly 0,
        // which Draw compares against to return to its resting branch.
        _angle = _angle > 0.0f ? std::max(0.0f, _angle - dt) : std::min(0.0f, _angle + dt);
        _lightValue = std::max(0.0f, _lightValue - dt);
    }
    if (_lightValue > 0.0f)
    {
        for (int j = 0; j < 5; ++j)
        {
            for (int i = 0; i < 5; ++i)
            {
                // Copies the skew that the base Update has just written, so the light bends with
                // the main picture; this must stay after that call.
                const FPoint offset = _mainMesh->GetPointOffset(i, j, 0);
                _lightMesh->SetPointPosition(i, j, offset.x, offset.y, 0);
            }
        }
    }
}

void StoreTankInterfaceButton::Draw()
{
    TankInterfaceButton::Draw();
    const float a = math::Clamp(0.0f, 1.0f, _lightValue);
    if (a == 0.0f || !Render::device || !_light)
        return;
    const float v = _press.GetValue();
    // The light is placed by the main picture's size, so it lines up with a light texture of that
    // same size.
    const int w = GameWidgets::TextureWidth(_main);
    const int h = GameWidgets::TextureHeight(_main);
    Render::device->PushMatrix();
    if (v == 0.0f && _angle == 0.0f)
    {
        Render::device->Translate(math::Vector3(_x - w / 2 + _shift.x, _y - h / 2 + _shift.y, 0.0f));
    }
    else
    {
        const float grow = (5.0f * v + 1.0f) * (5.0f * v + 1.0f);
        Render::device->Translate(math::Vector3(_x + _shift.x, _y + _shift.y, 0.0f));
        Render::device->ScaleUniform(grow);
        Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), _angle);
        Render::device->Translate(math::Vector3(-w / 2.0f, -h / 2.0f, 0.0f));
    }
    Render::device->SetBlendMode(2);
    if (a < 1.0f)
        Render::BeginAlpha(a);
    DrawMesh(_light, *_lightMesh);
    if (a < 1.0f)
        Render::EndAlpha();
    // Blend mode and matrix are put back here, since the device is shared with whatever draws
    // next. The early return above comes before either is changed.
    Render::device->SetBlendMode(0);
    Render::device->PopMatrix();
}

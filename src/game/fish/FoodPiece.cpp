/*
 * Works out a flake's whole fall in the constructor, as one track of positions and one of
 * directions, and then only plays it back. Update moves _progress from 0 to 1 while the flake
 * falls; reaching 1 or dissolving away near the floor finishes it. PullTo hands the flake to a
 * fish and from then on sets its position, while Update runs the clock _eatTime and shrinks
 * _amountLeft. Draw shows that amount as opacity. A finished flake never leaves that state.
 */
#include "game/fish/FoodPiece.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameHelpers.h"
#include "game/data/GameInfo.h"
#include "game/data/TankInfo.h"
#include "game/data/ThreeD.h"
#include "game/fish/FishWorld.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "render/scene/ModelAnimation.h"
#include "render/scene/ModelNode.h"
#include "resources/ResourceRegistry.h"

#include <cmath>

namespace
{
const float PI = 3.14159265358979f;

// The share of the radius kept at angle k along an arc.
float Shrink(float k)
{
    // The result falls from 1 at k = 0 to 0.5 at k = 1.5 PI and stays there, with most of the loss
    // early: at k = 0.75 PI share is 0.5, g is 0.875 and the result 0.5625.
    const float share = math::Clamp(0.0f, 1.0f, k / (1.5f * PI));
    const float g = math::Clamp(0.0f, 1.0f, 1.0f - (1.0f - share) * (1.0f - share) * (1.0f - share));
    if (g <= 0.0f)
        return 1.0f;
    if (g >= 1.0f)
        return 0.5f;
    return 1.0f - g / 2.0f;
}

math::Vector3 OnCircle(const math::Matrix4& m, float angle, float radius, float pitch)
{
    return PolarToCartesian(angle, radius, pitch, -1.0f).TransformNormal(m);
}

math::Vector3 Unit(math::Vector3 v, const math::Vector3& fallback)
{
    // The negated test also catches a NaN length, for which a plain "less than" would be false.
    if (!(v.Length() >= 0.0001f))
        return fallback;
    return v.Normalize();
}
} // namespace

FoodPiece::FoodPiece(const FPoint& appearancePoint, const std::string& textureId, int satiety,
                     const std::string& backgroundName)
    : BaseTankItem("foodPiece", "", backgroundName), _floorLevel(100.0f + 100.0f * RandomUnit()),
      _direction(1.0f, 0.0f, 0.0f), _extraDepth(200.0f + 900.0f * RandomUnit()),
      _mirror(static_cast<float>(RandomSign())), _satiety(satiety)
{
    // Textures upload when fetched: without a device (tests, a headless check) the flake keeps
    // its path and its eating but draws nothing.
    if (Render::device)
    {
        Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
        _texture = registry.GetTexture(textureId, true);
        _shadow = registry.GetTexture("FoodPanelFoodPieceShadow", true);
    }
    const float w = _texture ? static_cast<float>(_texture->GetNominalWidth()) : 16.0f;
    const float h = _texture ? static_cast<float>(_texture->GetNominalHeight()) : 16.0f;
    _textureRect = IRect(0, 0, static_cast<int>(w), static_cast<int>(h));
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            const int i = row * 3 + column;
            const bool edgeMiddle = (row == 1) != (column == 1);
            // Raises the grid into a low dome: with w = 16 the corners stay at 0, the middles of
            // the edges rise to about 2.67 and the centre to about 5.33.
            const float z = (row == 1 && column == 1) ? w / 3.0f : (edgeMiddle ? w / 6.0f : 0.0f);
            _mesh[i] = math::Vector3(w * column / 2.0f, h * row / 2.0f, z);
            _meshUv[i] = FPoint(column / 2.0f, row / 2.0f);
        }
    }
    // The tracks need their keys before the first position can be read from them.
    BuildFallPath(appearancePoint);
    _position = _positionTrack.GetValue(0.0f);
}

FoodPiece::~FoodPiece() = default;

void FoodPiece::BuildFallPath(const FPoint& appearancePoint)
{
    const ThreeD& view = FishWorld::View();
    const math::Vector3 s = view.Get3DScreenPosFrom2DScreenPos(appearancePoint);
    const math::Vector3 e = view.GetViewDirection().first;
    math::Vector3 toScreen = s - e;
    const float length = toScreen.Length();
    // The start lies on the line from e through the clicked point, _extraDepth further out, so
    // depth varies while the flake still appears about where the click was. A zero length has no
    // direction to extend.
    math::Vector3 start = length > 0.0f ? e + toScreen.SetLength(length + _extraDepth) : s;
    start += math::Vector3(RandomFloat(-10.0f, 10.0f), RandomFloat(-10.0f, 10.0f), RandomFloat(-10.0f, 10.0f));
    _startAboveZero = start.y > 0.0f;

    std::vector<math::Vector3>& points = _fallPoints;
    points.clear();
    points.push_back(start);
    const float heading = 2.0f * PI * RandomUnit();
    math::Matrix4 m = MatrixForDirection(math::Vector3(std::cos(heading), 0.0f, std::sin(heading)));
    const float radius = 350.0f + 150.0f * RandomUnit();
    // Dividing by radius gives a wider circle a smaller angle, so the opening arc keeps a similar
    // length: with a factor of 0.7 the span is about 0.55 radians at radius 350 and 0.385 at 500.
    const float span = (0.7f + 0.4f * RandomUnit()) * (PI / 4.0f) * 350.0f / radius;
    const float step = span / (8.0f + 4.0f * RandomUnit());
    const math::Vector3 centre = start - OnCircle(m, step, radius, 0.0f);
    for (float k = step; k < span; k += step)
        points.push_back(centre + OnCircle(m, span * std::sin(PI * k / 2.0f), Shrink(k) * radius, 0.0f));

    math::Vector3 last = points.back();
    int swings = 1;
    // Every swing sinks the flake; the bound only guards against a path that would not.
    while (last.y > 0.0f && swings < 200)
    {
        const float w = 100.0f + 100.0f * RandomUnit();
        const float pitch = static_cast<float>(RandomSign()) * 5.0f;
        const math::Vector3 chord =
            points.size() >= 2 ? points.back() - points[points.size() - 2] : math::Vector3(1.0f, 0.0f, 0.0f);
        const math::Vector3 unitChord = Unit(chord, math::Vector3(1.0f, 0.0f, 0.0f));
        // The next swing's frame is turned 0.8 PI to 1.15 PI from the last horizontal heading,
        // roughly back on itself, which makes the flake rock to and fro.
        const FPoint turned = FPoint(unitChord.x, unitChord.z).Rotated(0.8f * PI + 0.35f * PI * RandomUnit());
        m = MatrixForDirection(Unit(math::Vector3(turned.x, 0.0f, turned.y), math::Vector3(1.0f, 0.0f, 0.0f)));
        const float a = (0.7f + 0.2f * RandomUnit()) * PI;
        const float fine = a / ((15.0f + 8.0f * RandomUnit()) * 2.3f);
        const float coarse = a / ((15.0f + 8.0f * RandomUnit()) * 0.8f);
        points.push_back(points.back());
        // Places the last point at angle step / 2 of the new circle, so the swings join up. Moving
        // last on to angle step lets the height test below judge this swing.
        const math::Vector3 c = points.back() - OnCircle(m, step / 2.0f, w, pitch);
        last = c + OnCircle(m, step, w, pitch);
        for (float k = step; k < a && last.y > 0.0f;)
        {
            last = c + OnCircle(m, k, Shrink(k) * w, pitch);
            points.push_back(last);
            // The increment is fine at both ends of a swing and coarse in the middle: the outer
            // sine is 0 at k = 0, 1 at k = a / 2 and 0 again at k = a. Points are played back at
            // equal intervals of progress, so the flake slows down where they lie close together.
            k += fine + (coarse - fine) * std::sin((PI / 2.0f) * (1.0f - std::cos(PI * k / a)));
        }
        ++swings;
    }

    const int n = static_cast<int>(points.size());
    float chordSum = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        _positionTrack.AddKey(points[static_cast<size_t>(i)], n > 1 ? static_cast<float>(i) / (n - 1) : 0.0f);
        if (i > 0)
            chordSum += points[static_cast<size_t>(i)].Distance(points[static_cast<size_t>(i - 1)]);
    }
    // Half the average number of points in a swing, for about two direction keys per swing instead
    // of one for each chord. With 120 points and 6 swings k is 10, and keys fall at i = 1, 11, 21
    // and so on.
    const int k = std::max(1, (n / swings) / 2);
    math::Vector3 lastDirection(1.0f, 0.0f, 0.0f);
    for (int i = 1; i < n; ++i)
    {
        // A swing's repeated point gives a zero chord: it keeps the direction before it.
        const math::Vector3 chord = points[static_cast<size_t>(i)] - points[static_cast<size_t>(i - 1)];
        lastDirection = Unit(chord, lastDirection);
        if ((i - 1) % k == 0)
            _directionTrack.AddKey(lastDirection, static_cast<float>(i) / n);
    }
    // The keys above are divided by n and stay short of 1, so this closing key has a time of its
    // own.
    _directionTrack.AddKey(lastDirection, 1.0f);
    _positionTrack.CalculateGradient(false);
    _directionTrack.CalculateGradient(false);
    // 50 units per second along the path; a path of no length is over at once.
    _fallRate = chordSum > 0.0f ? 50.0f / chordSum : 1000.0f;
}

void FoodPiece::Update(float dt)
{
    // A NaN, infinite or negative step counts as no time; a NaN would otherwise stay in the
    // running sums for good.
    if (!std::isfinite(dt) || dt < 0.0f)
        dt = 0.0f;
    _age += dt;
    _eatTime += dt;
    if (_state == STATE_FALLING)
    {
        // The rate is a share of the path per second: 1500 units give 50 / 1500, so the fall takes
        // 30 seconds.
        _progress += _fallRate * dt;
        if (_progress > 1.0f)
        {
            _progress = 1.0f;
            _state = STATE_FINISHED;
            _eatTime = 0.0f;
        }
        _position = _positionTrack.GetValue(_progress);
        _direction = Unit(_directionTrack.GetValue(_progress), _direction);
        // Dropping just below 1 starts the dissolving, and IsEdibleBy refuses the flake from then
        // on because it asks a falling one for a full 1. At 0.33 a second it is gone after about 3
        // seconds.
        if (_position.y <= _floorLevel && _amountLeft >= 1.0f)
            _amountLeft = 0.999f;
        if (_amountLeft < 1.0f)
        {
            _amountLeft -= 0.33f * dt;
            if (_amountLeft < 0.0f)
            {
                _amountLeft = 0.0f;
                _state = STATE_FINISHED;
                _eatTime = 0.0f;
            }
        }
    }
    else if (_state == STATE_EATEN)
    {
        // Eating lasts one second from the first PullTo, even if no further call comes.
        // _shownAmount changes only here, so it stays at 1 while a flake dissolves.
        _amountLeft = _shownAmount = math::Clamp(0.0f, 1.0f, 1.0f - _eatTime);
        if (_amountLeft <= 0.0f)
        {
            _state = STATE_FINISHED;
            _eater = -1;
            _eatTime = 0.0f;
        }
    }
    UpdateDeveloperView();
}

bool FoodPiece::IsDeveloperViewShown() const
{
    return FishWorld::GlobalBool("devMode", false) && Core::GetInputSystem().GetKeyState('J');
}

void FoodPiece::UpdateDeveloperView()
{
    if (!IsDeveloperViewShown())
        return;
    if (!_developerModel)
    {
        Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
        _developerModel = registry.GetModelAnimation("star");
        _developerTint = Color(static_cast<unsigned char>(RandomInt(64, 255)),
                               static_cast<unsigned char>(RandomInt(64, 255)),
                               static_cast<unsigned char>(RandomInt(64, 255)), 255);
        _developerSpin = RandomFloat(1.0f, 4.0f);
        WriteMessage("Food: developer view of a food piece");
    }
    if (!_developerModel || _developerModel->IsEmpty())
        return;
    math::Matrix4 scale, spin, tilt, place;
    scale.Scaling(3.0f, 3.0f, 3.0f);
    spin.RotationY(_developerSpin * _age);
    tilt.RotationAxis(math::Vector3(1.0f, 0.0f, 0.0f), -1.7f);
    place.Translation(_position.x, _position.y, _position.z);
    _developerModel->GetModel()->SetLocalTransform(scale * MatrixForDirection(_direction) * spin * tilt * place);
    _developerModel->Update(0.0f);
}

void FoodPiece::DrawDeveloperView()
{
    if (!_developerModel || _developerModel->IsEmpty())
        return;
    const bool tinted = Core::GetInputSystem().GetKeyState('K');
    if (tinted)
        Render::BeginColor(Color(_developerTint.red, _developerTint.green, _developerTint.blue,
                                 static_cast<unsigned char>(255.0f * math::Clamp(0.0f, 1.0f, _amountLeft))));
    _developerModel->Draw();
    if (tinted)
        Render::EndColor();
}

bool FoodPiece::IsFinished()
{
    return _state == STATE_FINISHED;
}

math::Vector3 FoodPiece::GetPosition()
{
    return _position;
}

bool FoodPiece::IsEdibleBy(int fishId) const
{
    return (_state == STATE_FALLING && _amountLeft >= 1.0f) || (_state == STATE_EATEN && _eater == fishId);
}

bool FoodPiece::HasFoodLeft() const
{
    return _amountLeft > 0.0f;
}

float FoodPiece::PullTo(const math::Vector3& mouth, const math::Vector3& throat, int fishId)
{
    if (_state == STATE_FINISHED)
        return 0.0f;
    if (_state != STATE_EATEN)
    {
        // Only the first call makes the claim and restarts the clock. Later calls do not compare
        // the id with _eater; IsEdibleBy is the test for that.
        _state = STATE_EATEN;
        _eatTime = 0.0f;
        _eater = fishId;
        _eatStart = _position;
    }
    // Time passes in Update but the flake moves only in this call, so it has to be repeated each
    // frame. At t = 0.105 the flake is half way to the mouth, at 0.21 in it, at 0.255 half way to
    // the throat and at 0.30 there.
    const float t = _eatTime;
    if (t < 0.21f)
    {
        _position = _eatStart + (mouth - _eatStart) * (t / 0.21f);
        return _position.Distance(mouth);
    }
    _position = mouth + (throat - mouth) * ((t - 0.21f) / 0.09f);
    return 0.0f;
}

int FoodPiece::Withdraw()
{
    // The satiety is paid out once: the first call finishes the flake and a second gets 0. A
    // partly dissolved flake still gives the full value.
    if (_state == STATE_FINISHED)
        return 0;
    _eater = -1;
    _eatTime = 0.0f;
    _state = STATE_FINISHED;
    return _satiety;
}

void FoodPiece::Release(int fishId)
{
    // A flake let go in the mouth is eaten away by its own update; only the claim goes.
    if (_eater == fishId)
        _eater = -1;
}

void FoodPiece::DrawMesh()
{
    // Each number is the first corner of one of the four cells in the 3 by 3 grid; 2 and 5 lie in
    // the last column and start none. Cell 4 uses points 4, 5, 7 and 8.
    static const int CELLS[4] = {0, 1, 3, 4};
    for (int i : CELLS)
    {
        Render::DrawQuad(_mesh[i], _mesh[i + 1], _mesh[i + 3], _mesh[i + 4], _meshUv[i].x, _meshUv[i + 1].x,
                         _meshUv[i].y, _meshUv[i + 3].y);
    }
}

void FoodPiece::Draw()
{
    Render::RenderDeviceInterface* renderDevice = Render::device;
    if (!renderDevice)
        return;
    if (_shadow && _position.y < 300.0f && _startAboveZero)
    {
        renderDevice->PushMatrix();
        renderDevice->Translate(math::Vector3(_position.x, 0.0f, _position.z));
        const math::Vector3 flat =
            Unit(math::Vector3(_direction.x, 0.0f, _direction.z), math::Vector3(0.0f, 0.0f, 1.0f));
        renderDevice->MultMatrix(
            MatrixRotationBetween(math::Vector3(0.0f, 0.0f, 1.0f), flat, math::Vector3(0.0f, 1.0f, 0.0f), false, 0.0f));
        math::Matrix4 quarter;
        quarter.RotationY(PI / 2.0f);
        renderDevice->MultMatrix(quarter);
        renderDevice->ScaleUniform(0.7f);
        renderDevice->Translate(
            math::Vector3(-_shadow->GetNominalWidth() / 2.0f, -_shadow->GetNominalHeight() / 2.0f, 0.0f));
        // The shadow darkens as the flake sinks: at y = 150 a whole flake gives 0.5 * 0.2 = 0.1.
        // While it is eaten both amounts shrink together, so the shadow fades with their square.
        const float alpha = math::Clamp(0.0f, 1.0f, 1.0f - _position.y / 300.0f) * _shownAmount * _amountLeft * 0.2f;
        Render::BeginColor(Color(255, 255, 255, static_cast<unsigned char>(255.0f * alpha)));
        _shadow->BindAndDrawAt(FPoint(0.0f, 0.0f), 0);
        Render::EndColor();
        renderDevice->PopMatrix();
    }
    if (IsDeveloperViewShown() && _developerModel)
    {
        DrawDeveloperView();
        return;
    }
    if (!_texture)
        return;
    renderDevice->SetDepthEnabled(true);
    renderDevice->PushMatrix();
    renderDevice->Translate(_position);
    renderDevice->MultMatrix(MatrixForDirection(_direction));
    math::Matrix4 quarter;
    quarter.RotationY(PI / 2.0f);
    renderDevice->MultMatrix(quarter);
    // The sign of _mirror flips the picture left to right; the shift after it puts the middle of
    // the texture on the position.
    renderDevice->Scale(_mirror * _scale, _scale, _scale);
    renderDevice->Translate(math::Vector3(-_textureRect.width / 2.0f, -_textureRect.height / 2.0f, 0.0f));
    const bool fading = _amountLeft < 1.0f;
    if (fading)
        Render::BeginColor(Color(255, 255, 255, static_cast<unsigned char>(255.0f * _amountLeft)));
    float themeAlpha = 0.0f;
    GameInfo* game = GameInfo::Current();
    PlayerInfo* player = game ? game->CurrentPlayerInfo() : nullptr;
    TankInfo* tank = player ? player->GetCurrentTankInfo() : nullptr;
    const std::string theme = tank ? tank->GetShownBackground() : std::string();
    if (theme == "Beach")
        themeAlpha = 0.5f;
    else if (theme == "Japan")
        themeAlpha = 0.4f;
    else if (theme == "Pirate")
        themeAlpha = 0.3f;
    _texture->Bind(0, 0);
    DrawMesh();
    if (themeAlpha > 0.0f)
    {
        // On some backgrounds the mesh is drawn a second time over the first, with themeAlpha as
        // opacity. The mode goes back to 0 afterwards, or later drawing would inherit it.
        renderDevice->SetBlendMode(2);
        Render::BeginColor(Color(255, 255, 255, static_cast<unsigned char>(255.0f * themeAlpha)));
        DrawMesh();
        Render::EndColor();
        renderDevice->SetBlendMode(0);
    }
    if (fading)
        Render::EndColor();
    renderDevice->PopMatrix();
    renderDevice->SetDepthEnabled(false);
}

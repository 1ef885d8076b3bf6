/*
 * Lays the tank's dirt out as blots, wipes them pixel by pixel and turns what is left back into
 * pollution. The two Place methods give each blot its own picture and sum the pixels into
 * _totalDirt. DrawPollution wipes along the mouse's way through WipeAt and DirtBlot::Erase;
 * UpdateDirt then drops finished blots, writes the pollution and runs the ending when none is
 * left. Cleaning therefore happens while drawing. The footprint and the clear threshold are shared
 * by all blots and have to be set before the first wipe.
 */
#include "game/screen/TankDirt.h"

#include "Core/IGameInfo.h"
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Script.h"
#include "Core/ScriptCalls.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "audio/AudioManager.h"
#include "effects/ParticleEffect.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/data/TankInfo.h"
#include "game/screen/SendToTankScreen.h"
#include "game/screen/SpongePanel.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/EffectHolder.h"
#include "platform/Random.h"
#include "render/DrawFunctions.h"
#include "render/Image.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <cmath>
#include <cstdio>

namespace
{
TankDirt::Footprint footprint;
float clearThreshold = 0.0f;

// rand() / 32768 of the game's generator: [0, 1).
float Random01()
{
    return static_cast<float>(Platform::Random()) / 32768.0f;
}

IPoint Nearest(const FPoint& point)
{
    return IPoint(static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y)));
}

IPoint MousePoint()
{
    return Core::GetInputSystem().GetMousePos();
}

// A placement tries this many positions for one blot before it gives up on a free place.
constexpr int PLACE_TRIES = 100;
// Draws of a kind that fits what remains before the layout stops: data without a fitting kind
// would otherwise draw for ever.
constexpr int PICK_TRIES = 1000;

// One guarded call of a global script function, its result handed to take; false when it failed.
template <class Take, class... A> bool CallScript(const std::string& name, Take take, const A&... arguments)
{
    return CallLuaGlobal(name, [&](const luabind::object& function)
                         { take(luabind::call_function<luabind::object>(function, arguments...)); });
}

IPoint PollutionPos()
{
    // Stays (0, 0) when the script fails or returns something other than a point.
    IPoint result(0, 0);
    CallScript("GetPollutionPos",
               [&](const luabind::object& value)
               {
                   if (boost::optional<IPoint> point = luabind::object_cast_nothrow<IPoint>(value))
                       result = *point;
               });
    return result;
}

void AllCleanedUp(const FPoint& mouse)
{
    CallScript(
        "FishAllCleanedUp", [](const luabind::object&) {}, mouse);
}
} // namespace

namespace TankDirt
{
Footprint& GetFootprint()
{
    return footprint;
}

// Keeps the picture's non-transparent pixels as offsets from its middle: in a 64 by 64 picture (0,
// 0) becomes (-32, -32) and (63, 63) becomes (31, 31). Columns are read from the left, so at
// MAX_FOOTPRINT it is the right side that is cut off.
void SetFootprint(const Render::Image& image)
{
    footprint = Footprint();
    footprint.width = image.width;
    footprint.height = image.height;
    // Without an alpha byte or with too few pixels the offsets stay empty, and Erase then clears
    // nothing.
    if (image.bytesPerPixel < 4 || image.pixels.size() < image.ExpectedSize())
        return;
    for (int x = 0; x < image.width && footprint.offsets.size() < MAX_FOOTPRINT; ++x)
        for (int y = 0; y < image.height && footprint.offsets.size() < MAX_FOOTPRINT; ++y)
            if (image.pixels[(size_t(y) * image.width + x) * image.bytesPerPixel + 3] != 0)
                footprint.offsets.push_back(IPoint(x - image.width / 2, y - image.height / 2));
}

float GetClearThreshold()
{
    return clearThreshold;
}

void SetClearThreshold(float threshold)
{
    clearThreshold = threshold;
}

// Erase writes into the pixels, so blots of one kind cannot share a picture: a wipe on one would
// show on all. Callers have to test for null.
boost::shared_ptr<Render::Texture> MakePrivateTexture(const std::string& path)
{
    boost::shared_ptr<Render::Texture> texture(new Render::Texture(path, true, 1, 1));
    if (!texture->GetImage().HasPixels())
    {
        WriteError("SpongePanel: the blot picture \"" + path + "\" has no pixels");
        return boost::shared_ptr<Render::Texture>();
    }
    return texture;
}
} // namespace TankDirt

int DirtBlot::Erase(const IPoint& point)
{
    const TankDirt::Footprint& print = TankDirt::GetFootprint();
    const IPoint half(print.width / 2, print.height / 2);
    const IPoint b = Nearest(position);
    // The blot's rectangle widened by half a footprint on every side; a point outside cannot touch
    // the blot. A 100 by 80 blot at (300, 200) with a 64 by 64 footprint gives 164 by 144 from
    // (268, 168).
    const IRect area(b.x - half.x, b.y - half.y, width + print.width, height + print.height);
    if (!area.Contains(point) || !texture)
        return 0;
    Render::Image& image = texture->GetImage();
    const int imageWidth = texture->GetNominalWidth();
    const int imageHeight = texture->GetNominalHeight();
    if (image.bytesPerPixel < 4 || image.pixels.size() < image.ExpectedSize())
        return 0;
    int n = 0;
    for (const IPoint& o : print.offsets)
    {
        // From the screen to the blot's own pixels: point (290, 210) with offset (15, -5) and the
        // blot at (300, 200) gives (5, 5).
        const int u = point.x + o.x - b.x;
        const int v = point.y + o.y - b.y;
        if (u < 0 || u >= imageWidth || v < 0 || v >= imageHeight || u >= image.width || v >= image.height)
            continue;
        uint8_t& alpha = image.pixels[(size_t(v) * image.width + u) * image.bytesPerPixel + 3];
        // Pixels wiped before are not counted again, so rubbing one place twice earns nothing
        // towards a star.
        if (alpha != 0)
        {
            alpha = 0;
            ++n;
        }
    }
    remainingPixels -= static_cast<float>(n);
    // Fade 2 means a whole blot. Once little enough is left it drops to 1, from where UpdateDirt
    // fades it out: with a threshold of 0.05 and 4000 pixels that happens at 200. Testing for fade
    // above 1 keeps a later wipe from starting the fade over.
    if (initialPixels > 0.0f && TankDirt::GetClearThreshold() >= remainingPixels / initialPixels && fade > 1.0f)
        fade = 1.0f;
    return n;
}

float SpongePanel::TankPollution() const
{
    GameInfo* game = GameInfo::Current();
    PlayerInfoPtr player = game ? game->GetCurrentPlayer() : PlayerInfoPtr();
    TankInfo* tank = player ? player->GetCurrentTankInfo() : nullptr;
    // Without a game, player or tank the pollution reads as 0, and SetTankPollution does nothing.
    return tank ? tank->pollution : 0.0f;
}

void SpongePanel::SetTankPollution(float pollution)
{
    GameInfo* game = GameInfo::Current();
    PlayerInfoPtr player = game ? game->GetCurrentPlayer() : PlayerInfoPtr();
    if (TankInfo* tank = player ? player->GetCurrentTankInfo() : nullptr)
        tank->pollution = pollution;
}

void SpongePanel::ReadBlotKinds(const TiXmlElement* element)
{
    _blotKinds.clear();
    _lightestBlot = DirtBlot();
    // Starts without a picture at the highest pollution: if no kind is lighter than that,
    // PlacePollution lays nothing.
    _lightestBlot.weight = IGameInfo::Instance()->getGlobalFloat("maxPollution", 0.0f);
    _secondBlot = DirtBlot();
    for (const TiXmlElement* child = element->FirstChildElement("blot"); child;
         child = child->NextSiblingElement("blot"))
    {
        DirtBlot kind;
        kind.weight = Xml::ElemFloatAttr(child, "weight");
        const std::string id = Xml::ElemStringAttr(child, "textureId");
        Render::Texture* registered = GameWidgets::GetTexture(id);
        kind.path = registered ? registered->GetPath() : std::string();
        // The count comes from the data, not from the picture. If it is higher than what the
        // picture holds, wiping cannot bring it to zero and the clear threshold has to finish the
        // blot.
        kind.initialPixels = kind.remainingPixels = static_cast<float>(Xml::ElemIntAttr(child, "opaquePixels"));
        kind.texture =
            kind.path.empty() ? boost::shared_ptr<Render::Texture>() : TankDirt::MakePrivateTexture(kind.path);
        if (!kind.texture)
        {
            WriteError("SpongePanel: blot \"" + id + "\" skipped: no picture");
            continue;
        }
        if (kind.weight < 1.0f)
        {
            // A layout subtracts whole weights: a lighter kind would never use anything up.
            WriteError("SpongePanel: blot \"" + id + "\" skipped: weight below 1");
            continue;
        }
        kind.fade = 2.0f;
        kind.width = kind.texture->GetNominalWidth();
        kind.height = kind.texture->GetNominalHeight();
        _blotKinds.push_back(kind);
        if (kind.weight < _lightestBlot.weight)
            _lightestBlot = kind;
        if (kind.weight > _secondBlot.weight)
            _secondBlot = kind;
    }
    // Brings _secondBlot down from the heaviest kind to the lightest one above _lightestBlot: with
    // weights 10, 25 and 40 it goes from 40 to 25.
    for (const DirtBlot& kind : _blotKinds)
        if (_lightestBlot.weight < kind.weight && kind.weight < _secondBlot.weight)
            _secondBlot = kind;
}

void SpongePanel::ClearBlots()
{
    for (DirtBlot& blot : _blots)
        if (blot.texture && Render::device)
            blot.texture->Release();
    _blots.clear();
}

// Lays random kinds until what remains is below the lightest weight. With pollution 70 and weights
// 10, 25 and 40, a 40 and then a 25 leave 5, which no blot stands for.
void SpongePanel::PlacePollution()
{
    const float p = TankPollution();
    _placedPollution = static_cast<float>(static_cast<int>(p));
    _disappearanceProgress = _cleaned = _previousCleaned = _starPixels = _totalDirt = 0.0f;
    ClearBlots();
    const float maxPollution = IGameInfo::Instance()->getGlobalFloat("maxPollution", 0.0f);
    _pollutionRatio = maxPollution > 0.0f ? p / maxPollution : 0.0f;
    int remaining = static_cast<int>(p);
    // Blots lie where the wipe reaches: the design screen, even on a wider back buffer.
    const int screenWidth = std::min(1024, Render::device ? Render::device->GetScreenWidth() : 1024);
    while (!_blotKinds.empty() && _lightestBlot.texture && _lightestBlot.weight <= remaining)
    {
        const int count = static_cast<int>(_blotKinds.size());
        DirtBlot pick = _blotKinds[std::min(count - 1, static_cast<int>(Random01() * count))];
        int draws = 0;
        while (remaining < pick.weight && ++draws < PICK_TRIES)
            pick = _blotKinds[std::min(count - 1, static_cast<int>(Random01() * count))];
        // When the tries run out the lightest is taken, which the loop's condition has shown to
        // fit.
        if (remaining < pick.weight)
            pick = _lightestBlot;
        // When nothing but the lightest fits, one blot of the next weight closes the layout
        // instead: with 20 left a 25 is laid, and -5 ends the loop.
        if (remaining < _secondBlot.weight && pick.weight == _lightestBlot.weight && _secondBlot.texture)
            pick = _secondBlot;
        bool placed = false;
        FPoint at;
        // The drawn kind is tried first, then the lightest. If both rounds fail, the last position
        // tried is used although it overlaps, so weight is still used up and the loop ends.
        for (int round = 0; round < 2 && !placed; ++round)
        {
            if (round == 1)
                pick = _lightestBlot;
            for (int attempt = 0; attempt < PLACE_TRIES && !placed; ++attempt)
            {
                // Keeps the whole blot, not just its top, between the two limits.
                at.y = _lowestBlotY + Random01() * (_highestBlotY - pick.height - _lowestBlotY);
                at.x = Random01() * static_cast<float>(screenWidth - pick.width);
                const IPoint a = Nearest(at);
                placed = true;
                for (const DirtBlot& other : _blots)
                {
                    const IPoint o = Nearest(other.position);
                    // The other blot widened left and up by the new one's size, so testing the new
                    // corner finds an overlap. Against a 100 by 80 blot at (300, 200), a 50 by 40
                    // one must keep its corner out of 150 by 120 from (250, 160).
                    const IRect taken(o.x - pick.width, o.y - pick.height, other.width + pick.width,
                                      other.height + pick.height);
                    if (taken.Contains(a))
                    {
                        placed = false;
                        break;
                    }
                }
            }
        }
        pick.position = at;
        pick.texture = TankDirt::MakePrivateTexture(pick.path);
        if (!pick.texture)
            break;
        if (Render::device)
            pick.texture->Upload(false);
        _totalDirt += pick.initialPixels;
        _blots.push_back(pick);
        remaining -= static_cast<int>(pick.weight);
    }
    // Lifted even when no blot was laid, so Update goes on with foam and squeak in a clean tank.
    _dirtBlocked = false;
}

void SpongePanel::PlaceFirstPollution()
{
    const float p = TankPollution();
    _placedPollution = p;
    const int c = static_cast<int>(p);
    _disappearanceProgress = _cleaned = _previousCleaned = _starPixels = _totalDirt = 0.0f;
    ClearBlots();
    // Below 60 nothing is laid, and the block on the dirt is left as it was.
    if (c < 60 || _blotKinds.empty())
    {
        _pollutionRatio = 0.0f;
        return;
    }
    const float maxPollution = IGameInfo::Instance()->getGlobalFloat("maxPollution", 0.0f);
    _pollutionRatio = maxPollution > 0.0f ? static_cast<float>(c) / maxPollution : 0.0f;
    // The first kind stands for the whole pollution whatever its weight, since UpdateDirt scales
    // by the share of pixels wiped.
    DirtBlot blot = _blotKinds.front();
    const IPoint at = PollutionPos();
    blot.position = FPoint(static_cast<float>(at.x), static_cast<float>(at.y));
    blot.texture = TankDirt::MakePrivateTexture(blot.path);
    if (!blot.texture)
        return;
    if (Render::device)
        blot.texture->Upload(false);
    _blots.push_back(blot);
    _totalDirt += blot.initialPixels;
    _dirtBlocked = false;
}

// Counts as cleaned the total less what the blots still have, so blots already removed count in
// full. Without the sponge nothing is erased and the sum alone is renewed.
void SpongePanel::WipeAt(const IPoint& point)
{
    _cleaned = _totalDirt;
    for (DirtBlot& blot : _blots)
    {
        if (_spongeMode)
            _starPixels += static_cast<float>(blot.Erase(point));
        _cleaned -= blot.remainingPixels;
    }
}

void SpongePanel::DrawPollution()
{
    if (_dirtBlocked)
        return;
    Render::BeginAlpha(math::Clamp(0.0f, 1.0f, 1.0f - _disappearanceProgress));
    // The comparison also keeps a total of zero out of the division below.
    if (_totalDirt > _cleaned && _bigDirtTexture)
    {
        // The film thins with the cleaning, but its first factor stops at 0.3: at a ratio of 0.5,
        // 4000 of 10000 pixels cleaned gives 0.6 * 0.5 = 0.3, and 9000 gives 0.3 * 0.5 = 0.15.
        Render::BeginAlpha(math::Clamp(0.3f, 1.0f, 1.0f - _cleaned / _totalDirt) * _pollutionRatio);
        _bigDirtTexture->DrawIPoint(IPoint(0, 0));
        Render::EndAlpha();
    }
    // The wipe works in the design screen, where the blots lie.
    const IPoint mouse = MousePoint();
    const IPoint m(math::ClampInt(0, 1024, mouse.x), math::ClampInt(0, 768, mouse.y));
    // The first draw has no earlier point; without this a line would be wiped from the corner.
    if (_previousWipePoint == IPoint(-1, -1))
        _previousWipePoint = m;
    const FPoint from(static_cast<float>(_previousWipePoint.x), static_cast<float>(_previousWipePoint.y));
    const FPoint step(static_cast<float>(m.x) - from.x, static_cast<float>(m.y) - from.y);
    const float dist = std::sqrt(step.x * step.x + step.y * step.y);
    // A fast mouse leaps between frames, so the way is wiped every 30 pixels: for 100 pixels at
    // 30, 60 and 90, with the end left to the WipeAt(m) further down.
    if (dist > 30.0f)
        for (int l = 1; static_cast<float>(l) * 30.0f < dist; ++l)
        {
            const float k = 30.0f * static_cast<float>(l) / dist;
            WipeAt(Nearest(FPoint(from.x + step.x * k, from.y + step.y * k)));
        }
    if (_spongeMode)
    {
        _strokeLength += dist;
        // One puff for every 60 pixels, the rest carried over: 50 from before and 100 new make two
        // puffs and leave 30. The length shrinks even if no effect was made, or the loop would not
        // end.
        while (_strokeLength > 60.0f)
        {
            if (EffectBase* effect = _effects->AddEffect("SpongeClean"))
            {
                const float k = dist > 0.0f ? _strokeLength / dist : 0.0f;
                if (auto* particles = dynamic_cast<ParticleEffect*>(effect))
                {
                    const IPoint at = Nearest(FPoint(from.x + step.x * k, from.y + step.y * k));
                    particles->SetPosition(FPoint(static_cast<float>(at.x), static_cast<float>(at.y)));
                }
                effect->Reset();
            }
            _strokeLength -= 60.0f;
        }
    }
    // Kept up without the sponge too, so that taking it does not wipe a line from some old place.
    _previousWipePoint = m;
    WipeAt(m);
    for (DirtBlot& blot : _blots)
    {
        if (!blot.texture)
            continue;
        // Erase changes the image in memory; this brings it to the device, and so has to follow
        // the wipes.
        if (blot.initialPixels > blot.remainingPixels && Render::device)
            blot.texture->Reupload();
        Render::BeginAlpha(math::Clamp(0.0f, 1.0f, blot.fade));
        blot.texture->DrawFPoint(blot.position);
        Render::EndAlpha();
    }
    // Closed before the effects are drawn, so they do not fade with the dirt.
    Render::EndAlpha();
    _effects->Draw();
}

void SpongePanel::UpdateDirt(float dt)
{
    // Blots above 1 are whole; from 1 they take a second to fade out.
    for (DirtBlot& blot : _blots)
        if (blot.fade <= 1.0f)
            blot.fade -= dt;
    std::vector<DirtBlot> kept;
    for (DirtBlot& blot : _blots)
    {
        // A blot wiped to its last pixel goes at once; a fading one keeps its remaining pixels in
        // the count until it goes.
        if (blot.fade <= 0.0f || blot.remainingPixels <= 0.0f)
        {
            if (blot.texture && Render::device)
                blot.texture->Release();
            continue;
        }
        kept.push_back(blot);
    }
    _blots.swap(kept);
    // Blots that went away count as cleaned.
    _cleaned = _totalDirt;
    for (const DirtBlot& blot : _blots)
        _cleaned -= blot.remainingPixels;

    const IPoint mouse = MousePoint();
    const FPoint mousePoint(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
    // A total of zero means that no blot was laid, and then nothing is announced.
    if (_blots.empty() && _disappearanceProgress <= 1.0f && _totalDirt > 0.0f)
    {
        _disappearanceProgress += _timeOfDisappearance > 0.0f ? dt / _timeOfDisappearance : 1.0f;
        SetTankPollution(0.0f);
        // The first pass announces; a later one, with the progress at 1, gives the mouse back.
        // Past 1 the outer condition fails, so the message does not go on being sent.
        if (!_allCleanAnnounced)
        {
            GameWidgets::PlaySample("TankClean");
            WriteMessage("SpongePanel: the tank is clean");
            _allCleanAnnounced = true;
            EffectBase* effect = _effects->AddEffect("AllCleanedUp");
            _allCleanEffect = dynamic_cast<ParticleEffect*>(effect);
            _allCleanPath = SplinePath<FPoint>();
            _allCleanPath.addKey(mousePoint);
            const int screenWidth = Render::device ? Render::device->GetScreenWidth() : 1024;
            const int screenHeight = Render::device ? Render::device->GetScreenHeight() : 768;
            const FPoint c(static_cast<float>(screenWidth / 2), static_cast<float>(screenHeight / 2));
            const FPoint toCentre(c.x - mousePoint.x, c.y - mousePoint.y);
            const float a0 = toCentre.x == 0.0f && toCentre.y == 0.0f ? 0.0f : std::atan2(toCentre.y, toCentre.x);
            // After the mouse's place, ten keys wind in around the middle of the screen, about 60
            // degrees apart, with the radius falling from 350 to 35. The first lies beyond the
            // middle as seen from the mouse.
            for (int k = 0; k < 10; ++k)
            {
                const float a = static_cast<float>(k) * 1.047f + a0;
                const float r = (1.0f - static_cast<float>(k) / 10.0f) * 350.0f;
                _allCleanPath.addKey(FPoint(c.x + std::cos(a) * r, c.y + std::sin(a) * r));
            }
            _allCleanPath.CalculateGradient(false);
            if (_allCleanEffect)
                _allCleanEffect->SetPosition(_allCleanPath.getGlobalFrame(0.0f));
            if (effect)
                effect->Reset();
            if (EffectBase* text = _effects->AddEffect("AllCleanedUpText"))
            {
                if (auto* particles = dynamic_cast<ParticleEffect*>(text))
                    particles->SetPosition(c);
                text->Reset();
            }
            _pathProgress = 0.0f;
            AllCleanedUp(mousePoint);
        }
        else if (_disappearanceProgress >= 1.0f)
        {
            _spongeMode = false;
            SendToTankScreen(Message("ActivateCursorMode"));
        }
    }
    else
    {
        // The wipes while drawing renew _cleaned but leave _previousCleaned alone, so this sees
        // all the cleaning since the last update.
        if (_cleaned > _previousCleaned && _totalDirt > 0.0f)
        {
            const float maxPollution = IGameInfo::Instance()->getGlobalFloat("maxPollution", 0.0f);
            // The pollution falls with the pixels: 80 laid out as 10000 pixels, with 2500 cleaned,
            // leaves 7500 * 80 / 10000 = 60.
            SetTankPollution(math::Clamp(0.0f, maxPollution, (_totalDirt - _cleaned) * _placedPollution / _totalDirt));
            // New cleaning makes the ending ready to play again and cuts short the effect of the
            // last one.
            _allCleanAnnounced = false;
            if (_allCleanEffect && _effects->IsRunning(_allCleanEffect))
                _allCleanEffect->Finish();
            _allCleanEffect = nullptr;
        }
    }
    _previousCleaned = _cleaned;
    if (_allCleanAnnounced)
    {
        // The effect runs the whole path in 1 / 0.75, about 1.33 seconds.
        _pathProgress = math::Clamp(0.0f, 1.0f, _pathProgress + 0.75f * dt);
        // The holder keeps the effects, so it is asked whether this one still runs before the
        // pointer is used.
        if (_allCleanEffect && !_effects->IsRunning(_allCleanEffect))
            _allCleanEffect = nullptr;
        // The exact comparison works because the clamp yields the limit 1 itself.
        if (_pathProgress == 1.0f && _allCleanEffect)
        {
            _allCleanEffect->Finish();
            _allCleanEffect = nullptr;
        }
        if (_allCleanEffect)
            _allCleanEffect->SetPosition(_allCleanPath.getGlobalFrame(_pathProgress));
    }
}

/*
 * Moves and draws flocks of small fish along randomised spline tracks. FishTrack::Read fills the
 * keys and spreads, Spawn gives every fish its own path from them, and Update advances each fish
 * by segment and fraction t. Drawing sorts a fish into a depth layer by its z and paints it as
 * three bent strips. The free functions work on a settings record that holds the flock:
 * StartFishFlock must have made one before updating or drawing does anything. The flock copies its
 * picture size from the record's texture, so the texture is chosen first.
 */
#include "ispy/FishFlock.h"

#include "Core/Log.h"
#include "Core/RandomColorBetween.h"
#include "game/data/GameHelpers.h"
#include "game/widgets/WidgetSupport.h"
#include "ispy/ISpyFishFlocks.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"

#include <boost/make_shared.hpp>
#include <rapidxml.hpp>

#include <cmath>

namespace
{
// Each component uniform in -spread..+spread, x first.
math::Vector3 RandomVector3(const math::Vector3& spread)
{
    // Separate statements fix the order of the random draws; constructor arguments could be
    // evaluated in any order.
    const float x = RandomBetween(-spread.x, spread.x);
    const float y = RandomBetween(-spread.y, spread.y);
    const float z = RandomBetween(-spread.z, spread.z);
    return math::Vector3(x, y, z);
}

// g must lie in 0..1, as a float outside the range of uint8_t has no defined conversion. The
// fraction is cut off: 255 at 0.5 gives 127.
uint8_t Scaled(uint8_t channel, float g)
{
    return static_cast<uint8_t>(static_cast<float>(channel) * g);
}
} // namespace

bool FishTrack::Read(const Xml::Node* element)
{
    keys.Clear();
    spreads.clear();
    startColor = Xml::NodeColorAttrOr(element, "startColor", Color());
    endColor = Xml::NodeColorAttrOr(element, "endColor", Color());
    numFishes = Xml::NodeIntAttrOr(element, "numFishes", 120);
    timeScale = Xml::NodeFloatAttrOr(element, "timeScale", 1.0f);
    pause = Xml::NodeFloatAttrOr(element, "pause", 0.0f);
    wave = Xml::NodeFloatAttrOr(element, "wave", 0.1f);
    static const char* const names[6] = {"x", "y", "z", "vx", "vy", "vz"};
    for (const Xml::Node* key = element->first_node("key"); key; key = key->next_sibling("key"))
    {
        float v[6] = {};
        bool whole = true;
        for (int i = 0; i < 6; ++i)
            whole = Xml::NodeReadFloatAttr(key, names[i], v[i]) && whole;
        if (!whole)
        {
            LogWarning("FishTrack: a key without all of x, y, z, vx, vy, vz skipped");
            continue;
        }
        // Key and spread are added together, after the check, so that index i means the same key
        // in both lists.
        keys.addKey(math::Vector3(v[0], v[1], v[2]));
        spreads.push_back(math::Vector3(v[3], v[4], v[5]));
    }
    return SegmentCount() >= 1;
}

FishFlock::FishFlock(int x, int y, int width, int height) : _x(x), _y(y), _width(width), _height(height) {}

// With RandomUnit in 0..1, t starts between -0.5 and 0.5. A fish below zero waits at its initial
// position, x -200, outside the flock space. There z is 0 and t gains 0.375 * 1.14 = 0.4275 per
// scaled second, so -0.5 takes about 1.2 seconds.
void FishFlock::Fishka::Randomize()
{
    size = 1.3f + RandomUnit() * 0.7f;
    t = RandomUnit() - 0.5f;
    wavePhase = RandomUnit() * 0.99f;
    RandomColorBetween(color, startColor, endColor);
    segment = 0;
    layer = 0;
    speed = 1.0f;
    timePhase = RandomUnit() * 10.0f;
}

void FishFlock::Spawn(const FishTrack& track, int count, float delay)
{
    _startDelay = delay;
    _timeScale = track.timeScale;
    _pause = track.pause;
    _fish.clear();
    _segmentCount = track.SegmentCount();
    if (_segmentCount < 1)
        return;
    const int n = count == 0 ? track.numFishes : count;
    for (int i = 0; i < n; ++i)
        _fish.push_back(boost::make_shared<Fishka>(_width, _height));
    for (const FishkaPtr& fish : _fish)
    {
        // The colours must be in place before Randomize, which mixes the fish's own colour from
        // them.
        fish->startColor = track.startColor;
        fish->endColor = track.endColor;
        fish->waveAmplitude = track.wave;
        fish->Randomize();
    }
    const std::vector<SplinePath<math::Vector3>::Key>& keys = track.keys.GetKeys();
    for (const FishkaPtr& fish : _fish)
    {
        fish->path.Clear();
        fish->segmentCount = track.SegmentCount();
        for (size_t i = 0; i < keys.size(); ++i)
        {
            const math::Vector3 spread = i < track.spreads.size() ? track.spreads[i] : math::Vector3();
            // Drawn anew for each fish and key: x 100 with a spread of 20 lands in 80..120.
            fish->path.addKey(keys[i].value + RandomVector3(spread));
        }
        fish->path.CalculateGradient(true);
    }
}

void FishFlock::Update(float dt)
{
    if (_startDelay > 0.0f)
    {
        // The delay runs out first, then the pause, both in unscaled time. With a delay of 0.05
        // and steps of 0.03, two calls return here and the third reaches the pause.
        _startDelay -= dt;
        return;
    }
    _pause -= dt;
    if (!(_pause < 0.0f))
        return;
    for (const FishkaPtr& fish : _fish)
        fish->Update(dt * _timeScale);
    // A flock without fish has nothing left to swim.
    if (_fish.empty() || _fish.front()->segment >= _segmentCount)
        _doneTimer += dt * 1.5f * _timeScale;
}

void FishFlock::Fishka::Update(float dt)
{
    const int n = static_cast<int>(path.GetKeys().size());
    if (segment >= n - 2)
        return;
    // Depth sets the pace: z 0 gives 0.375 and z -200 gives 0.125, so the farther fish covers its
    // segment at a third of the rate.
    const float s = (position.z + 300.0f) * speed / 800.0f;
    timePhase += s * dt;
    t += s * dt * 1.14f;
    wavePhase += s * dt * 4.0f;
    // 1.2566371 is 2 pi / 5, one full period of the sin(5 * wavePhase) in Draw, so the jump to 0
    // hardly shows.
    if (wavePhase < 0.0f || wavePhase > 1.2566371f)
        wavePhase = 0.0f;
    if (t > 1.0f)
    {
        segment += 1;
        t -= 1.0f;
        if (segment >= n - 2)
            layer = FishFlock::FINISHED;
    }
    if (t > 0.0f)
    {
        position = path.getFrame(segment, t);
        position.y += 20.0f * std::sin(timePhase) * std::sin(1.2f * timePhase + 2.0f);
    }
}

void FishFlock::Fishka::Draw(int askedLayer)
{
    const float z = position.z;
    // z -60 gives layer 1. The layer is worked out anew on each call, so between two updates a
    // fish matches just one of the layers 0..3 and is not drawn twice.
    if (layer != FishFlock::FINISHED)
        layer = z > -20.0f ? 0 : (z > -70.0f ? 1 : (z > -150.0f ? 2 : 3));
    if (askedLayer != layer)
        return;
    // z -160 with size 1.6 gives 0.5 * 1.6 * 0.25 = 0.2, so a picture 100 wide makes a fish 20
    // units long.
    const float f = (z + 300.0f) / 280.0f * size * 0.25f;
    math::Vector3 along = path.getGradient(segment, t);
    // A zero vector cannot be normalised. The check on side below covers a fish heading straight
    // along z.
    if (along.LengthSquared() <= 0.0f)
        return;
    along.Normalize();
    along *= f * static_cast<float>(width);
    math::Vector3 side;
    math::Cross(side, math::Vector3(0.0f, 0.0f, 1.0f), along);
    if (side.LengthSquared() <= 0.0f)
        return;
    side.Normalize();
    side *= f * static_cast<float>(height);

    const float w = std::sin(5.0f * wavePhase + 2.0f * math::PI) * waveAmplitude;
    const math::Vector3 wSide = side * w;
    along -= wSide * 1.5f;
    const math::Vector3 h = along * 0.33f;
    const math::Vector3& p = position;
    // Neighbouring strips share the edge at their common point, so the bent body has no gaps;
    // position is one end of the fish, not its middle.
    const math::Vector3 c[4] = {p + wSide * 1.25f, p + h - wSide, p + h * 2.0f, p + h * 3.0f + wSide};

    // z -150 gives 0.75. Blue is left out of the dimming, so distant fish turn bluish as they
    // fade.
    const float g = math::Clamp(0.0f, 1.0f, z / 600.0f + 1.0f);
    Render::BeginColor(Color(Scaled(color.red, g), Scaled(color.green, g), color.blue, Scaled(color.alpha, g)));
    FRect rect(0.0f, 1.0f, 0.0f, 1.0f);
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    Render::device->ApplyTextureScale(&rect, &uv);
    const float us[3][2] = {{0.0f, 0.34f}, {0.33f, 0.67f}, {0.66f, 1.0f}};
    const bool leftwards = along.x < 0.0f;
    for (int q = 0; q < 3; ++q)
    {
        const float u0 = uv.xStart + us[q][0] * (uv.xEnd - uv.xStart);
        const float u1 = uv.xStart + us[q][1] * (uv.xEnd - uv.xStart);
        const math::Vector3 lowA = c[q], lowB = c[q + 1];
        const math::Vector3 highA = lowA + side, highB = lowB + side;
        // Leftwards the edges change places, so the picture is not upside down.
        if (leftwards)
            Render::DrawQuad(highA, highB, lowA, lowB, u0, u1, uv.yStart, uv.yEnd);
        else
            Render::DrawQuad(lowA, lowB, highA, highB, u0, u1, uv.yStart, uv.yEnd);
    }
    Render::EndColor();
}

void FishFlock::Draw(int layer, float yOffset) const
{
    Render::device->SetMatrixMode(Render::MATRIX_PROJECTION);
    Render::device->PushMatrix();
    Render::device->SetOrthoProjection(-4.0f, 4.0f, -3.0f, 3.0f, 4.0f, 1000.0f);
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->LoadIdentity();
    Render::device->Translate(math::Vector3(-400.0f, yOffset - 300.0f, -400.0f));
    for (const FishkaPtr& fish : _fish)
        fish->Draw(layer);
    Render::device->PopMatrix();
    Render::device->SetMatrixMode(Render::MATRIX_PROJECTION);
    Render::device->PopMatrix();
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
}

boost::shared_ptr<FishFlockTrack> ReadFishFlockTrack(const rapidxml::xml_node<char>* trackNode)
{
    boost::shared_ptr<FishFlockTrack> track = boost::make_shared<FishFlockTrack>();
    if (!trackNode || !track->Read(trackNode))
        LogWarning("FishTrack with fewer than two keys: its flock swims nowhere");
    return track;
}

namespace
{
FishFlockPtr MakeFlock(const FishFlockSettings& record)
{
    const IRect picture = record.texture ? record.texture->GetImageRect() : IRect();
    return boost::make_shared<FishFlock>(picture.x, picture.y, picture.width, picture.height);
}
} // namespace

void StartFishFlock(FishFlockSettings& record, int trackIndex, float delay)
{
    // Made before the index is checked, so a bad index or a null track leaves an empty flock in
    // place of the old one.
    record.flock = MakeFlock(record);
    if (trackIndex < 0 || trackIndex >= static_cast<int>(record.tracks.size()))
        return;
    const boost::shared_ptr<FishFlockTrack>& track = record.tracks[static_cast<size_t>(trackIndex)];
    if (track)
        record.flock->Spawn(*track, record.fishCount, delay);
}

void UpdateFishFlock(FishFlockSettings& record, float dt)
{
    if (!record.flock)
        return;
    record.flock->Update(dt);
    if (!(record.flock->GetDoneTimer() > record.invisibleTime))
        return;
    record.ChooseTexture();
    record.flock = MakeFlock(record);
    record.invisibleTime = record.invisibleRnd1 + RandomUnit() * (record.invisibleRnd2 - record.invisibleRnd1);
    // 0.7 with three tracks gives 2. Without tracks the index 0 is out of range and StartFishFlock
    // leaves the flock empty.
    const int index = static_cast<int>(RandomUnit() * static_cast<float>(record.tracks.size()));
    StartFishFlock(record, index, 0.0f);
    record.flock->Update(dt);
}

void DrawFishFlockLayer(const FishFlockSettings& record, int layer)
{
    if (!record.flock || !record.texture)
        return;
    record.texture->Bind(0, 0);
    record.flock->Draw(layer, 0.0f);
}

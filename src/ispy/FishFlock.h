#pragma once

#include "Core/Color.h"
#include "Core/Xml.h"
#include "Core/math/SplinePath.h"
#include "Core/math/Vector3.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace Render
{
class Texture;
}

// Flocks of small fish swimming along closed tracks through a hidden-object scene, drawn in a
// perspective view in four depth layers between the scene's objects. Flock space: x 0..800 across,
// y 0..600 upwards, z the depth (0 at the screen, negative farther away). Main thread.

// One "FishTrack" element: key points with a random spread each, and the flock's look.
class FishTrack
{
  public:
    // Colours, counts and "key" children (x, y, z and the spread vx, vy, vz). A key that lacks
    // one of its six numbers is skipped with a log line. False when fewer than two keys remain:
    // such a track cannot move fish.
    bool Read(const Xml::Node* element);
    // Keys less one; -1 without keys.
    int SegmentCount() const { return keys.getSectors(); }

    SplinePath<math::Vector3> keys;
    std::vector<math::Vector3> spreads;
    int numFishes = 120;
    float timeScale = 1.0f;
    float pause = 0.0f;
    Color startColor;
    Color endColor;
    float wave = 0.1f;
};

class FishFlock
{
  public:
    class Fishka
    {
      public:
        Fishka(int pictureWidth, int pictureHeight) : width(pictureWidth), height(pictureHeight) {}
        void Randomize();
        void Update(float dt);
        // Sorts the fish into its depth layer; draws it when that is the layer asked.
        void Draw(int layer);

        float t = 1.0f; // negative while the fish waits for its start
        int segment = 0;
        float size = 1.0f;
        float wavePhase = 0.0f;
        float speed = 1.0f;
        int layer = 0; // 0..3, or FINISHED
        float timePhase = 0.0f;
        Color color;
        math::Vector3 position{-200.0f, -200.0f, 0.0f};
        int width;
        int height;
        int segmentCount = 0;
        SplinePath<math::Vector3> path; // the track's keys moved by the spread, closed
        Color startColor;
        Color endColor;
        float waveAmplitude = 0.1f;
    };
    typedef boost::shared_ptr<Fishka> FishkaPtr;

    static constexpr int FINISHED = 7;
    // The level reader's name of the track.
    typedef FishTrack Track;

    // The size of the picture every fish of the flock is drawn with.
    FishFlock(int x, int y, int width, int height);

    // count 0 takes the track's numFishes. A track without a segment makes no fish.
    void Spawn(const FishTrack& track, int count, float delay);
    // The level reader's form of Spawn; the third value is unused.
    void Start(const FishTrack& track, int count, int /*unused*/, float delay) { Spawn(track, count, delay); }
    void Update(float dt);
    // Draws the depth layer with the bound texture, in the flock's own projection; the caller
    // binds the texture first. yOffset moves the flock space up.
    void Draw(int layer, float yOffset) const;

    const std::vector<FishkaPtr>& GetFish() const { return _fish; }
    float GetDoneTimer() const { return _doneTimer; }
    float GetStartDelay() const { return _startDelay; }

  private:
    int _x, _y, _width, _height;
    std::vector<FishkaPtr> _fish;
    float _timeScale = 1.0f;
    float _pause = 0.0f;
    float _doneTimer = 0.0f;
    int _segmentCount = 0;
    float _startDelay = 0.0f;
};
typedef boost::shared_ptr<FishFlock> FishFlockPtr;

// The level reader's record of a track.
struct FishFlockTrack : FishTrack
{
};

struct FishFlockSettings;
// The slot's cycle: the flock swims, and once it has been away longer than its invisible time a
// new texture, flock, invisible time and track are chosen and it starts again without delay.
void UpdateFishFlock(FishFlockSettings& record, float dt);
// Binds the record's texture and draws the flock's depth layer.
void DrawFishFlockLayer(const FishFlockSettings& record, int layer);

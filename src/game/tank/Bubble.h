#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/math/SplinePath.h"
#include "Core/math/Vector3.h"
#include "game/tank/BaseTankItem.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <string>
#include <vector>

namespace Render
{
class Texture;
class VertexBufferIndexed;
} // namespace Render

// A soft soap bubble: a round texture on a fan of triangles whose outline is a closed spline
// through eight control points. At its start the outline is squeezed and springs back to a
// slightly pear-shaped rest form; a poke dents it and it springs back again; while alive it
// ripples and turns its highlight towards a fixed light point. Shape offsets are in texture
// units (1.0 = the texture's nominal width). Main thread.
class Bubble
{
  public:
    enum SizeClass
    {
        SIZE_BIG = 0,
        SIZE_AVERAGE = 1,
        SIZE_SMALL = 2,
        SIZE_LITTLE = 3
    };
    enum State
    {
        STATE_NONE = 0,
        STATE_ALIVE = 1,
        STATE_FINISHED = 2
    };
    static constexpr float TEXTURE_RADIUS = 0.484375f;
    static constexpr float POKE_RADIUS = 100.0f;
    static constexpr int CONTROL_POINTS = 8;

    // type: 0 squeezed from below, 1 squeezed along the appearance angle, 2 a light squeeze,
    // 3 no squeeze (a little bubble placed by its owner). textureType: 0 plain, 1 "Bright",
    // 2 "Alpha".
    Bubble(int sizeClass, float scaleBase, float appearanceAngle, int textureType, int type);
    Bubble(const Bubble&) = delete;
    Bubble& operator=(const Bubble&) = delete;
    virtual ~Bubble();

    virtual void Update(float dt);
    virtual void Draw();
    virtual float GetAngle();
    virtual void StartAppearance();
    virtual void UpdateShape(float dt);
    // Called when the bubble leaves the alive state.
    virtual void OnLeaveAlive() {}

    // Refuses 0, any change once finished and a change to the current state.
    bool SetState(int state);
    int GetState() const { return _state; }
    void SetAlphaFactor(float a);
    void SetAlpha(float a) { SetAlphaFactor(a); }
    void SetScale(float s) { _scale = s; }
    void SetSizeFactor(float s) { SetScale(s); }
    // The mouse pushes the bubble; d = bubble centre on screen - mouse point.
    void Poke(const FPoint& d);

    int GetSegmentCount() const { return _segmentCount; }
    // The segment index of control point i (0..7).
    int GetControlSegment(int i) const { return i * _segmentCount / CONTROL_POINTS; }
    const FPoint& GetSegmentTexturePoint(int i) const { return _segments[size_t(i)].texturePoint; }
    const FPoint& GetSegmentOffset(int i) const { return _segments[size_t(i)].offset; }
    const FPoint& GetCentreOffset() const { return _centreOffset; }
    FPoint GetRestOffset(int i) const { return _restOffsets[size_t(i)]; }
    float GetProgress() const { return _progress; }
    float GetTime() const { return _time; }
    float GetAlpha() const { return _alpha; }
    float GetScale() const { return _scale; }
    float GetWidth() const { return _width; }
    Render::Texture* GetTexture() const { return _texture; }

    // The texture id of a size class and texture type: "BubbleBig", "BubbleAverageBright"...
    static std::string TextureName(int sizeClass, int textureType);
    // The shared fan of a size class (null before the first bubble with a device).
    static Render::VertexBufferIndexed* GetSharedMesh(int sizeClass);
    // Drops the shared fans while their device lives (a device that goes away, tests).
    static void ReleaseSharedMeshes();

  protected:
    struct Segment
    {
        FPoint texturePoint;
        FPoint offset;
    };

    int _shapeType;
    float _appearanceAngle;
    int _sizeClass;
    FPoint _lightPoint = FPoint(0.0f, 600.0f);
    float _alpha = 0.0f;
    Render::VertexBufferIndexed* _mesh = nullptr;
    int _segmentCount;
    Render::Texture* _texture = nullptr;
    float _width = 0.0f;
    float _scale;
    FPoint _centreOffset;
    std::vector<Segment> _segments;
    SplinePath<FPoint> _outline;
    std::array<FPoint, CONTROL_POINTS> _restOffsets;
    float _time = 0.0f;
    std::array<SplinePath<FPoint>, CONTROL_POINTS + 1> _paths;
    float _progress = 0.0f;
    float _lastAppliedProgress = -1.0f;
    std::vector<FPoint> _texturePoints;
    float _alphaFactor = 1.0f;
    int _state = STATE_NONE;
    float _lastAngle = 0.0f;
};

// A bubble rising on the flat screen (the glass bubble buttons, the extras screen); the owner
// has set the transform of its coordinates.
class Bubble2D : public Bubble
{
  public:
    // motionKind 1 sways sideways, 0 does not; spare has no effect.
    Bubble2D(int sizeClass, int motionKind, const FPoint& position, const FPoint& velocity, float pushFactor,
             float scaleBase, float swayFadeInTime, float spare, int textureType, int type);

    void Update(float dt) override;
    void Draw() override;
    float GetAngle() override;

    // The lowest and the highest point of the bubble.
    FPoint GetBottom() const;
    FPoint GetTop() const;
    FPoint GetCentre() const { return _position + _swayOffset; }
    // Dents and pushes the bubble when the point is within the poke radius (after the push
    // factor); true when it did.
    bool PushAwayFrom(const FPoint& point);
    bool PushAwayFrom(const IPoint& point) { return PushAwayFrom(FPoint(float(point.x), float(point.y))); }

    const FPoint& GetVelocity() const { return _velocity; }
    const FPoint& GetAcceleration() const { return _acceleration; }
    const FPoint& GetPosition() const { return _position; }
    const FPoint& GetSwayOffset() const { return _swayOffset; }

  private:
    int _motionKind;
    FPoint _acceleration;
    float _swayProgress = 0.0f;
    float _swayFadeInTime;
    float _swayAmplitude;
    float _swayFrequency;
    float _swayPhase;
    FPoint _position;
    FPoint _swayOffset;
    FPoint _velocity;
    float _pushFactor;
};

// A bubble rising in the tank's 3D space, a tank item of type "bubble"; also the shell around
// coins, shells and stars (type 3, placed by its owner).
class Bubble3D : public Bubble, public BaseTankItem
{
  public:
    // motionKind: 0 none, 1 sideways, 2 circling.
    Bubble3D(int sizeClass, int motionKind, const math::Vector3& position, const math::Vector3& velocity,
             const std::string& name, const std::string& background, float sizeMultiplier, float swayFadeInTime,
             float disappearanceHeightShift, float appearanceAngle, int textureType, int type);

    void Update(float dt) override;
    void Draw() override;
    float GetAngle() override;
    void UpdateShape(float dt) override;

    void AcceptMessage(const Message& /*message*/) override {}
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& /*point*/) override {}
    void MouseMove(const IPoint& /*point*/) override {}
    bool IsMouseOver(const IPoint& point) override { return IsPicked(point); }
    int GetHoverState(const IPoint& /*point*/) override { return 0; }
    bool IsFinished() override { return GetState() == STATE_FINISHED; }
    math::Vector3 GetPosition() override { return _position + _swayOffset; }

    // Places the bubble so that it is seen at p (collectibles carrying a bubble).
    void SetVisiblePosition(const math::Vector3& p) { _position = p - _swayOffset; }
    void SetPosition(const math::Vector3& p) { SetVisiblePosition(p); }

    const math::Vector3& GetVelocity() const { return _velocity; }
    const math::Vector3& GetAcceleration() const { return _acceleration; }
    const math::Vector3& GetSwayOffset() const { return _swayOffset; }
    bool IsPushed() const { return _pushed; }
    float GetShadowScale() const { return _shadowScale; }

  private:
    FPoint ScreenPosition(const math::Vector3& p) const;

    int _motionKind;
    math::Vector3 _acceleration = math::Vector3(0.0f, 100.0f, 0.0f);
    float _swayProgress = 0.0f;
    float _swayFadeInTime;
    float _disappearanceHeightShift;
    bool _pushed = false;
    Render::Texture* _shadow = nullptr;
    float _shadowScale = 1.0f;
    float _swayAmplitude;
    float _swayFrequency;
    float _swayPhase;
    math::Vector3 _position;
    math::Vector3 _swayOffset = math::Vector3(0.0f, 0.0f, 0.0f);
    math::Vector3 _velocity;
};

typedef boost::shared_ptr<Bubble2D> Bubble2DPtr;
typedef boost::shared_ptr<Bubble3D> Bubble3DPtr;

// Weighted draws with r = rand() / 32768: the first index whose cumulative share of the total
// exceeds r, else the last. Zero or negative totals give 0.
int RandomOfFourWeights(float w0, float w1, float w2, float w3);
int RandomOfThreeWeights(float w0, float w1, float w2);
// 0 with probability a / (a + b), else 1.
int RandomWeightedBool(float a, float b);

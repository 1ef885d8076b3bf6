#pragma once

#include "Core/FPoint.h"
#include "Core/math/ParticleCurve.h"

#include <cstdint>
#include <string>
#include <vector>

class BinaryReader;
class BinaryWriter;
class ParticleBatch;
class TiXmlElement;

namespace Render
{
class Texture;
}

// The most particles one system keeps (the shared quad buffer holds that many).
constexpr int MAX_PARTICLES = 300;

// One emitter of a particle effect: a pool of particles born on an emitter shape, read from and
// written to effect files. Every system, prototype or running copy, sits on one global list for
// memory accounting. Main thread.
class AbstractParticleSystem
{
  public:
    explicit AbstractParticleSystem(int kind_);
    AbstractParticleSystem(const AbstractParticleSystem& other);
    AbstractParticleSystem& operator=(const AbstractParticleSystem&) = delete;
    virtual ~AbstractParticleSystem();

    virtual AbstractParticleSystem* Clone() const = 0;
    virtual void Upload() = 0;
    virtual void Release() = 0;
    virtual bool LoadXml(const TiXmlElement* element) = 0;
    virtual bool LoadBinary(BinaryReader& reader) = 0;
    virtual void SaveXml(TiXmlElement* element) const = 0;
    virtual void SaveBinary(BinaryWriter& writer) const = 0;
    virtual void Reset() = 0;
    virtual void Update(float dt) = 0;
    virtual void Draw(ParticleBatch* batch) = 0;
    virtual void DrawWithAlphaFactor(ParticleBatch* batch) = 0;
    virtual bool IsAdditive() const = 0;
    virtual bool IsFinished() const = 0;
    virtual bool IsEndless() const = 0;
    virtual void Finish() = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual void SetScale(float scale) = 0;
    virtual void SetAlphaFactor(float factor) = 0;
    virtual void SetColor(float red, float green, float blue) = 0;
    virtual void SetParamKeyValue(const std::string& param, unsigned key, float value) = 0;
    virtual int GetFrameWidth() const = 0;
    virtual int GetFrameHeight() const = 0;
    virtual std::string GetTextureName() const = 0;
    virtual Render::Texture* GetTexture() const = 0;
    virtual int GetMemoryInUse() const = 0;

    int kind;
    // The resource group the texture is looked up in; empty for copies.
    std::string group;
};

// Sum of GetMemoryInUse over every system alive, in creation order.
int GetParticleSystemsMemoryInUse();
// Systems alive, prototypes and running copies.
size_t GetParticleSystemCount();

// A texture name as the systems keep it: slashes forward, "textures/particles/" and the
// extension removed.
std::string NormalizeParticleTexturePath(const std::string& name);

// One animated parameter of the particles ("Param" in files).
class ParticleParam
{
  public:
    struct Key
    {
        float time = 0;
        bool fixedGrad = false;
        float valueLower = 0, valueUpper = 0;
        float lgradLower = 0, lgradUpper = 0;
        float rgradLower = 0, rgradUpper = 0;
    };

    // Null gives two zero keys at times 0 and 1.
    void ReadXml(const TiXmlElement* element);
    // False when the record is cut short or its key count cannot be right.
    bool ReadBinary(BinaryReader& reader);
    void WriteXml(TiXmlElement* element, const std::string& name) const;
    void WriteBinary(BinaryWriter& writer, const std::string& name) const;
    // Fills a particle's curve with this parameter's keys, randomised; the value at time 0.
    float MakeCurve(ParticleCurve& curve) const;

    bool similar = false;
    float removal = 0;
    // File values in degrees become radians for angle and spin.
    float factor = 1;
    std::vector<Key> keys;
};

class ParticleSystemVer2;

enum ParticleParamIndex
{
    PARAM_X,
    PARAM_Y,
    PARAM_SIZE,
    PARAM_ANGLE,
    PARAM_V,
    PARAM_SPIN,
    PARAM_RED,
    PARAM_GREEN,
    PARAM_BLUE,
    PARAM_ALPHA,
    PARAM_FPS,
    PARAM_YSIZE,
    PARAM_COUNT
};

// The parameter names in file order.
extern const char* const PARTICLE_PARAM_NAMES[PARAM_COUNT];

struct Particle
{
    void InitCurves(const ParticleSystemVer2& system);
    void UpdateAbsolute(float dt);
    void UpdateVelocity(float dt);
    void AdvanceFrames(float dt, float t);
    float NormalisedTime() const { return lifetime > 0 ? age / lifetime : 0.0f; }

    float lifetime = 0;
    // Negative while waiting to be born.
    float age = 0;
    float offsetX = 0, offsetY = 0;
    float birthX = 0, birthY = 0;
    float moveX = 0, moveY = 0;
    float direction = 0;
    bool alive = true;
    int frame = 0;
    int firstFrame = 0;
    int lastFrame = 0;
    float previousFps = 0;
    float framePhase = 0;
    float values[PARAM_COUNT] = {};
    ParticleCurve curves[PARAM_COUNT];
    const ParticleSystemVer2* owner = nullptr;
};

// The points of a mask emitter, in rows by alpha level; brighter rows emit more often.
class EmitterMask
{
  public:
    struct Point
    {
        int16_t x, y;
    };
    struct Row
    {
        // The level value while building, then level x point count.
        float weight;
        std::vector<Point> points;
    };

    // Points of the pixels within the alpha window, from the image centre.
    void Build(const uint8_t* pixels, int width, int height);
    uint8_t QuantizeAlpha(uint8_t alpha) const;
    Row& FindOrAddRow(uint8_t level);
    FPoint RandomPoint(float k) const;

    std::vector<Row> rows;
    uint8_t levels = 10;
    float totalWeight = 0;
    float scaleX = 1, scaleY = 1;
    uint8_t alphaMin = 1, alphaMax = 255;
};

// The one kind of particle system (kind 2).
class ParticleSystemVer2 final : public AbstractParticleSystem
{
  public:
    ParticleSystemVer2();
    ParticleSystemVer2(const ParticleSystemVer2& other);
    ~ParticleSystemVer2() override;

    AbstractParticleSystem* Clone() const override;
    void Upload() override;
    void Release() override;
    bool LoadXml(const TiXmlElement* element) override;
    bool LoadBinary(BinaryReader& reader) override;
    void SaveXml(TiXmlElement* element) const override;
    void SaveBinary(BinaryWriter& writer) const override;
    void Reset() override;
    void Update(float dt) override;
    void Draw(ParticleBatch* batch) override;
    void DrawWithAlphaFactor(ParticleBatch* batch) override;
    bool IsAdditive() const override { return additive; }
    bool IsFinished() const override { return finished; }
    bool IsEndless() const override { return !needStartDeadCounter; }
    void Finish() override;
    void SetPosition(float x, float y) override;
    void SetScale(float scale_) override { scale = scale_; }
    void SetAlphaFactor(float factor) override { alphaFactor = factor; }
    void SetColor(float red, float green, float blue) override;
    void SetParamKeyValue(const std::string& param, unsigned key, float value) override;
    int GetFrameWidth() const override { return frameWidth; }
    int GetFrameHeight() const override { return frameHeight; }
    std::string GetTextureName() const override { return textureName; }
    Render::Texture* GetTexture() const override { return texture; }
    int GetMemoryInUse() const override;
    void SetIgnoreFog(bool ignore) { ignoreFog = ignore; }

    ParticleParam* GetParam(const std::string& name);
    const ParticleParam* GetParam(const std::string& name) const;
    void SetTexture(const std::string& name);
    void LoadEmitterMask(const std::string& name);
    void EmitParticle(Particle& particle, int index);

    float lifeInitial = 1;
    float emitterAngle = 0;
    float emitterRange = 0;
    float emitterOrientation = 0;
    float shapeA = 1, shapeB = 1, shapeC = 0;
    std::vector<Particle> particles;
    float scale = 1;
    int numOfParticles = 1;
    float lifeVariation = 0;
    float time = 0;
    float startTime = 0;
    std::string name;
    std::string textureName;
    std::string texturePath;
    Render::Texture* texture = nullptr;
    bool isAnimation = false;
    int frameWidth = 1, frameHeight = 1;
    bool isScaledNonproportional = false;
    bool isEqualCreateTime = false;
    bool emitting = true;
    bool dying = false;
    int deadCount = 0;
    bool additive = false;
    int emitterType = 0;
    std::string emitterMask;
    EmitterMask mask;
    bool showEmitter = false;
    float bornTime = 0;
    bool needStartDeadCounter = false;
    float deadCountTime = 0;
    bool waiting = true;
    bool finished = false;
    ParticleParam params[PARAM_COUNT];
    float colorFactors[3] = {1, 1, 1};
    float alphaFactor = 1;
    float emitterX = 0, emitterY = 0;
    bool linkedParticles = false;
    bool orientParticles = false;
    bool isVelocity = false;
    bool isEqual = false;
    FPoint hotPoint = FPoint(0.5f, 0.5f);
    bool ignoreFog = false;

  private:
    void DrawParticles(ParticleBatch* batch, bool withAlphaFactor);
    float NewLifetime() const;
};

#pragma once

#include "Core/IPoint.h"
#include "Core/Xml.h"
#include "effects/ParticleEffect.h"
#include "effects/VisualObject.h"
#include "game/tank/TextureMesh.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class TiXmlElement;

namespace Render
{
class Texture;
}

// One visual layer of a decoration, made from an "item" element of the decorations file: a
// texture, a particle effect or a swaying mesh. Positions are in the base texture's pixels.
class BaseBeauty : public VisualObject
{
  public:
    explicit BaseBeauty(const IPoint& position) : _position(position) {}

    void Update(float /*dt*/) override {}
    void AcceptMessage(const Message& /*message*/) override {}
    bool MouseDown(const IPoint& /*point*/) override { return false; }
    void MouseUp(const IPoint& /*point*/) override {}
    void MouseMove(const IPoint& /*point*/) override {}
    bool IsMouseOver(const IPoint& /*point*/) override { return false; }
    int GetHoverState(const IPoint& /*point*/) override { return 0; }
    void KeyPress(int /*keyCode*/) override {}
    bool IsFinished() override { return false; }

    virtual void Restart() {}
    virtual std::string GetTypeName() const = 0;
    // Writes the layer into an "item" element; values at their defaults are left out.
    virtual void Save(TiXmlElement* element) const;
    virtual std::string GetDescription() const { return ""; }

    const IPoint& GetLayerPosition() const { return _position; }
    void SetLayerPosition(const IPoint& position) { _position = position; }

    // The layer of an "item" element, or null (logged) when its kind is unknown, a required
    // attribute is missing, a number does not read or its texture is not in the registry.
    static boost::shared_ptr<BaseBeauty> Create(const Xml::Node* item, const std::string& unknownKindMessage);

  protected:
    IPoint _position;
};

typedef boost::shared_ptr<BaseBeauty> BaseBeautyPtr;
typedef std::vector<BaseBeautyPtr> BeautyLayerList;
typedef boost::shared_ptr<BeautyLayerList> BeautyLayerListPtr;

class TextureBeauty : public BaseBeauty
{
  public:
    TextureBeauty(const IPoint& position, Render::Texture* texture, const std::string& textureId);
    void Draw() override;
    bool IsMouseOver(const IPoint& point) override;
    std::string GetTypeName() const override { return "static"; }
    void Save(TiXmlElement* element) const override;

  private:
    Render::Texture* _texture;
    std::string _textureId;
};

class EffectBeauty : public BaseBeauty
{
  public:
    EffectBeauty(const IPoint& position, const std::string& name, float minPause, float maxPause);
    void Draw() override;
    void Update(float dt) override;
    void UploadResources() override;
    void ReleaseResources() override;
    void Restart() override;
    std::string GetTypeName() const override { return "effect"; }
    void Save(TiXmlElement* element) const override;

  private:
    ParticleEffect _effect;
    float _minPause;
    float _maxPause;
    std::string _name;
};

// A plant picture on a mesh whose vertices sway, the higher the more.
class WaterPlantBeauty : public BaseBeauty
{
  public:
    struct Settings
    {
        float timeScale = 1.0f;
        float maxShift = 0.0f;
        int meshW = 1;
        int meshH = 1;
        float angle = 0.0f;
    };
    WaterPlantBeauty(const IPoint& position, Render::Texture* texture, const std::string& textureId,
                     const Settings& settings);
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    bool IsMouseOver(const IPoint& point) override;
    std::string GetTypeName() const override { return "mesh"; }
    void Save(TiXmlElement* element) const override;
    std::string GetDescription() const override;

    const TextureMesh& GetMesh() const { return *_mesh; }
    const std::vector<std::vector<SwayOscillator>>& GetOscillators() const { return _oscillators; }
    int GetMeshW() const { return _meshW; }
    int GetMeshH() const { return _meshH; }
    float GetTimeScale() const { return _timeScale; }
    float GetAngle() const { return _angle; }

  private:
    void BuildMesh();

    float _timeScale;
    Render::Texture* _texture;
    std::string _textureId;
    TextureMeshPtr _mesh;
    float _maxShift;
    std::vector<std::vector<SwayOscillator>> _oscillators;
    int _meshW;
    int _meshH;
    float _angle;
};

// Strict number reading of the decorations file: false (and out untouched) when the attribute is
// there but is not a whole decimal number or a decimal number.
bool ReadDecorationInt(const Xml::Node* node, const char* name, int& out, bool& present);
bool ReadDecorationFloat(const Xml::Node* node, const char* name, float& out, bool& present);
// The INFO line of a failed check of the decorations file.
void DecorationAssert(bool condition, const std::string& message, int line);

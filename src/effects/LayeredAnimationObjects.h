#pragma once

#include "Core/Color.h"
#include "Core/FRect.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>

class ParticleEffect;
class TiXmlElement;

namespace Core
{
class Timer;
}

namespace Render
{
class Animation;
class Texture;
} // namespace Render

// One named object of a layered-animation layer, in layer coordinates (y up). Owned by its
// AnimLayer; scripts hold references only. Main thread.
class LayerObject
{
  public:
    explicit LayerObject(const TiXmlElement& element);
    virtual ~LayerObject();
    LayerObject(const LayerObject&) = delete;
    LayerObject& operator=(const LayerObject&) = delete;

    virtual void Draw();
    virtual void Update(float dt);
    // A command of the object's kind; unknown commands do nothing.
    virtual void Do(const std::string& command);
    virtual void Release();
    virtual void Upload();

    std::string name;
    float x = 0, y = 0;
    float scale = 1, scaleX = 1, scaleY = 1;
    // Degrees about z.
    float angle = 0;
    // The pivot's offset from the centre, unscaled.
    float rotX = 0, rotY = 0;
    bool isVisible = true;
    Color color;

  protected:
    // Colour, translation to the pivot and rotation around DrawPlaced; scaleFirst scales the
    // world by (scaleX * scale, scaleY * scale) before the rotation.
    void DrawWithPlacement(bool scaleFirst);
    virtual void DrawPlaced() {}
    // The quad of a picture of image size W x H and nominal size w x h at the current placement.
    void DrawPictureQuad(float imageWidth, float imageHeight, float nominalWidth, float nominalHeight, bool flipH,
                         bool flipV);
    FRect PictureRect(float imageWidth, float imageHeight, float nominalWidth, float nominalHeight, bool flipH,
                      bool flipV) const;
};

// "Texture": a registry texture ('#' first), an own texture file, or a plain rectangle.
class LoTexture final : public LayerObject
{
  public:
    explicit LoTexture(const TiXmlElement& element);
    ~LoTexture() override;

    void Draw() override;
    void Do(const std::string& command) override;
    void Release() override;
    void Upload() override;

    Render::Texture* GetTexture() const { return texture; }
    bool IsUploaded() const { return uploaded; }
    bool IsAdditive() const { return additive; }

    // The program's frame timer, paused while a registry group uploads; null pauses nothing.
    static void SetFrameTimer(Core::Timer* timer);

  private:
    void DrawPlaced() override;
    std::string RegistryGroup() const;

    Render::Texture* texture = nullptr;
    std::unique_ptr<Render::Texture> ownTexture;
    uint8_t flipH = 0, flipV = 0;
    float width = 0, height = 0;
    bool hasTexture = false;
    bool isRegistryTexture = false;
    std::string texturePath;
    std::string registryName;
    bool additive = false;
    bool uploaded = false;
};

// "Effect": a running copy of an effect of the library, drawn in layer space.
class LoEffect final : public LayerObject
{
  public:
    explicit LoEffect(const TiXmlElement& element);
    ~LoEffect() override;

    void Draw() override;
    void Update(float dt) override;
    void Do(const std::string& command) override;

    // Null after "Finish".
    ParticleEffect* GetEffect() const { return effect.get(); }

  private:
    void MakeEffect();

    std::unique_ptr<ParticleEffect> effect;
    std::string effectName;
};

// "Symbol": a cell of the 52 x 52 symbol sheet "#ReceiversSymbols", cycling 40 frames every 1 / 0.7 s.
class LoSymbol final : public LayerObject
{
  public:
    explicit LoSymbol(const TiXmlElement& element);

    void Draw() override;
    void Update(float dt) override;

    static const int CELL = 52;
    static const int CELLS_PER_ROW = 19;
    // The sheet cell shown at this time.
    int CurrentFrame() const;
    // u0, u1, v0, v1 of a cell in the 1024 x 512 sheet.
    static void CellUv(int frame, float& u0, float& u1, float& v0, float& v1);

    int startFrame = 0;
    float time = 0;

  private:
    void DrawPlaced() override;

    Render::Texture* texture = nullptr;
};

// "Animation": a frame animation of the registry, by name.
class LoAnimation final : public LayerObject
{
  public:
    explicit LoAnimation(const TiXmlElement& element);
    ~LoAnimation() override;

    // The current frame, as a picture of the frame's size; nothing without the animation.
    void Draw() override;
    void Update(float dt) override;
    void Release() override;
    void Upload() override;

    // Null when the registry has no animation of that name.
    Render::Animation* GetAnimation() const { return animation.get(); }

  private:
    void DrawPlaced() override;

    std::string animationName;
    boost::shared_ptr<Render::Animation> animation;
};

// The layer object of an element by its name ("Texture", "Effect", "Animation", "Symbol");
// null, for the caller to skip, for another name or an element without "name". Caller owns it.
LayerObject* CreateLayerObject(const TiXmlElement& element);

// What layer sets make their objects with: the program installs its application's factory;
// null puts CreateLayerObject back. Main thread.
typedef LayerObject* (*LayerObjectFactory)(const TiXmlElement& element);
void SetLayerObjectFactory(LayerObjectFactory factory);
LayerObject* MakeLayerObject(const TiXmlElement& element);

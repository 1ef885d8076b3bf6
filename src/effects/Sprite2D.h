#pragma once

#include "effects/DisplayObject2D.h"
#include "effects/SpritePicture.h"

#include <array>

class TiXmlElement;

// A scene node with a picture (texture or frame animation), its eight anchor points, a hot spot
// offset, an optional affector whose alpha, rotation or scale it copies before drawing, and an
// optional shared distortion grid. Main thread only.
class Sprite2D : public DisplayObject2D
{
  public:
    // Without picture.
    Sprite2D(const std::string& name, const FPoint& position);
    Sprite2D(const std::string& name, const std::string& textureName, const FPoint& position);
    // The atlas name is accepted for hidden-object items; the texture is found by its name.
    Sprite2D(const std::string& name, const std::string& textureName, const FPoint& position,
             const std::string& atlasName);
    Sprite2D(const std::string& name, const std::string& textureName, const FPoint& position,
             const TiXmlElement* animation);
    ~Sprite2D() override;

    void Draw() override;
    void Update(float dt) override;
    bool MouseDown(const IPoint& point) override;
    bool IsMouseOver(const IPoint& point) override;

    FPoint GetPosition() const override;
    FPoint GetGlobalPosition() const override;
    FPoint GetLocalPosition() const override;
    void SetDistortion(const GridMeshPtr& grid) override;
    IRect GetRect() const override;
    IRect GetPictureRect() const override;
    Render::Texture* GetTexture() const override;
    // Queues the sprite and its subtree into the batch; null draws them at once on the same path.
    void DrawToBatch(Render::SpriteBatch* batch) override;
    void DrawSelf() override;
    bool HitTestLocal(const IPoint& point) override;

    void ComputeAnchorPoints();
    std::array<FPoint, 8> GetAnchorPoints() const { return _anchors; }
    void SetAffector(const DisplayObject2DPtr& affector, bool copyAlpha, bool copyRotation, bool copyScale);
    void SetUpgradeName(const std::string& name) { upgradeName = name; }
    bool HasPicture() const { return _picture && !_hasNoPicture; }
    // Whether the sprite draws a still picture without an alpha channel as it is (no parent,
    // grid, affector, turn, scale, see-through or blending mode of its own), and where: its
    // picture's rectangle in the 2D pass.
    bool GetOpaqueArea(FRect& area) const;
    const SpritePicturePtr& GetPicture() const { return _picture; }
    bool IsAnimation() const { return _isAnimation; }
    bool HasAffector() const { return _hasAffector; }
    const DisplayObject2DPtr& GetAffector() const { return _affector; }

    FPoint offset;
    bool rotatesParent = false;
    bool visible = true;

  protected:
    void CopyAffector();
    void ReadTexture(const std::string& textureName);
    // Binds the picture to stage 0 when it is shown.
    void BindShownPicture();
    // The still picture as one quad of the batch at the origin of the current transform.
    void QueuePicture(Render::SpriteBatch& batch);

    int _width = 0;
    int _height = 0;
    std::array<FPoint, 8> _anchors;
    SpritePicturePtr _picture;
    bool _isAnimation = false;
    DisplayObject2DPtr _affector;
    bool _hasAffector = false;
    bool _copyAlpha = false;
    bool _copyScale = false;
    bool _copyRotation = false;
    GridMeshPtr _grid;
    bool _hasGrid = false;
};

typedef boost::shared_ptr<Sprite2D> Sprite2DPtr;

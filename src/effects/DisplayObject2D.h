#pragma once

#include "Core/Color.h"
#include "Core/FPoint.h"
#include "Core/FRect.h"
#include "Core/IRect.h"
#include "effects/VisualObject.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace Render
{
class GridMesh;
class SpriteBatch;
class Texture;
} // namespace Render

class DisplayObject2D;
typedef boost::shared_ptr<DisplayObject2D> DisplayObject2DPtr;
typedef boost::shared_ptr<Render::GridMesh> GridMeshPtr;

// Node of a 2D sprite scene: owns its children, knows its parent by a plain pointer, and places
// them with its position, rotation (radians, kept in [0, 2 pi)) and scale. y grows upwards.
// Drawn in the screen's 2D pass; main thread only.
class DisplayObject2D : public VisualObject
{
  public:
    DisplayObject2D(const std::string& name, const std::string& textureName, const FPoint& position);
    ~DisplayObject2D() override;

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseHover(const IPoint& point) override;
    bool IsMouseOver(const IPoint& point) override;
    int GetHoverState(const IPoint& point) override;
    void KeyPress(int keyCode) override;
    bool IsFinished() override;
    void Pause() override;
    void Resume() override;

    virtual FPoint GetPosition() const;
    virtual FPoint GetGlobalPosition() const;
    virtual FPoint GetLocalPosition() const;
    virtual void SetDistortion(const GridMeshPtr& grid);
    virtual void UpdateGlobalPosition();
    virtual IRect GetRect() const;
    virtual IRect GetPictureRect() const;
    virtual FRect GetBounds() const;
    virtual void OnGlobalPositionChanged();
    virtual void DrawOverlay();
    virtual Render::Texture* GetTexture() const;
    virtual GridMeshPtr GetDistortion() const;
    // Queues the node and its subtree into the batch, for many sprites drawn with few calls. A
    // plain node draws nothing on this path, its children neither.
    virtual void DrawToBatch(Render::SpriteBatch* batch);
    virtual void DrawSelf();
    virtual bool HitTestLocal(const IPoint& point);
    virtual void AddChild(const DisplayObject2DPtr& child);

    void SetRotation(float angle);
    void SetRotationDegrees(int degrees);
    float GetRotation() const { return _rotation; }
    float GetAccumulatedScaleX() const;
    float GetAccumulatedScaleY() const;
    float GetAccumulatedRotation() const;
    // With a batch every child queues into it (DrawToBatch); without one every child draws.
    void DrawChildren(Render::SpriteBatch* batch = nullptr);
    void UpdateChildren(float dt);
    void PushTransform();
    void PopTransform();
    void UndoParentTransform();

    const std::string& GetName() const { return _name; }
    const std::string& GetTextureName() const { return _textureName; }
    int GetKind() const { return _kind; }
    DisplayObject2D* GetParent() const { return _parent; }
    bool HasParent() const { return _hasParent; }
    const std::vector<DisplayObject2DPtr>& GetChildren() const { return _children; }

    // Plain members: the sprite-tree reader and the hidden-object code write them directly.
    FPoint position;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float alpha = 1.0f;
    bool inheritRotation = true;
    bool inheritScale = true;
    int normalBlending = 1;
    Color color = Color(255, 255, 255, 255);
    std::string upgradeName;

  protected:
    int _kind = 0;
    std::string _name;
    bool _hasNoPicture = false;
    std::vector<DisplayObject2DPtr> _children;
    DisplayObject2D* _parent = nullptr;
    bool _hasParent = false;
    std::string _textureName;
    float _rotation = 0.0f;
};

// The union of two edge rectangles: the smaller starts and the larger ends.
FRect UniteRects(const FRect& a, const FRect& b);

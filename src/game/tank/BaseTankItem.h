#pragma once

#include "Core/Color.h"
#include "Core/IPoint.h"
#include "Core/math/Matrix4.h"
#include "Core/math/Vector3.h"
#include "effects/VisualObject.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace Render
{
class ShaderProgram;
}

namespace SceneGraph
{
class ModelNode;
}

// The base of everything that lives in a tank: fish, decorations and plants, food, coins, shells,
// stars and bubbles. Adds a kind name, the item's id, a 24-bit pick serial and the depth fog the
// item draws with. Main thread.
class BaseTankItem : public VisualObject
{
  public:
    // The picked-item value meaning "nothing under the mouse".
    static const int NO_PICKED_ITEM = 0xFFFFFF;

    BaseTankItem(const std::string& type, const std::string& name, const std::string& backgroundName);
    ~BaseTankItem() override;

    void MouseHover(const IPoint& /*point*/) override {}
    void KeyPress(int /*keyCode*/) override {}
    void UploadResources() override {}
    void ReleaseResources() override {}

    virtual void DrawAfter() {}
    virtual void DrawLast() {}
    virtual void UpdateTime(float /*dt*/) {}
    virtual void Hook2(int /*a*/, int /*b*/) {}
    virtual bool UpdateIdleReaction(float /*dt*/) { return false; }
    virtual bool React() { return false; }
    virtual bool IsDecoration() { return false; }
    virtual math::Vector3 GetPosition() { return math::Vector3(0.0f, 0.0f, 0.0f); }
    virtual std::string GetType() { return _type; }
    virtual void Hook0() {}
    // Sets the device fog for an item at a tank-space position; the item's Draw brackets its
    // geometry with this and EndFog.
    virtual void BeginFog(const std::string& type, const math::Vector3& position, const math::Matrix4& model);
    virtual void PickRender(const IPoint& /*mouse*/) {}
    virtual bool PickTest(const IPoint& /*mouse*/) { return false; }

    void EndFog();
    // Takes the fog colour and the allowed placement height from the background's description;
    // an empty name changes nothing.
    void SetBackground(const std::string& backgroundName);

    // IsMouseOver and GetHoverState of the kinds found by the pick pass.
    bool IsPicked(const IPoint& point) const;
    int GetHoverStateByPick(const IPoint& point);

    const std::string& GetName() const { return _name; }
    int GetPickSerial() const { return _pickSerial; }
    const Color& GetFogColor() const { return _fogColor; }
    int GetAllowedPlacementHeight() const { return _allowedPlacementHeight; }
    Render::ShaderProgram* GetFogShader() const { return _fogShader; }

    // The fog colour scaled by a height factor: each colour byte times the factor, truncated and
    // clamped to 0..255; alpha unchanged.
    static Color ScaleFogColor(const Color& color, float factor);
    // The pick pass: the tank sets "none" before it, the item found stores its serial.
    static void SetPickedItemId(int serial);
    static int GetPickedItemId();
    // The colour an item draws itself in during the pick pass.
    static Color PickColor(int serial);
    // The pick test of coins, shells and stars: whether the mouse ray through the device's view
    // and projection meets a sphere given in the node's own space (a sphere behind the eye counts
    // too). False without a device or node.
    static bool PickTestSphere(const IPoint& mouse, const boost::shared_ptr<SceneGraph::ModelNode>& node,
                               const math::Vector3& centre, float radius);
    // The counter the next item's serial comes from (tests set it near the wrap).
    static void SetSerialCounter(int value);

  protected:
    std::string _type;
    std::string _name;
    int _pickSerial;
    Render::ShaderProgram* _pickShader = nullptr;
    Render::ShaderProgram* _fogShader = nullptr;
    Color _fogColor;
    int _allowedPlacementHeight = 700;
};

typedef boost::shared_ptr<BaseTankItem> BaseTankItemPtr;

// Whether the render device can run the game's shader programs for an item of the type (a fish's
// programs skin its model, so they need the device's skinning).
bool CanRunShaderPrograms(const std::string& type);

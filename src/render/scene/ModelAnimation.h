#pragma once

#include "render/scene/ModelNode.h"

#include <rapidxml.hpp>

namespace Render
{

class ModelAnimation;
typedef boost::shared_ptr<ModelAnimation> ModelAnimationPtr;

// A drawable 3D model resource: the root of a loaded scene graph placed once by the description's
// scaling, rotation and translation. The registry keeps one per description entry and hands out
// clones, each with its own pose and animation state. Main thread.
class ModelAnimation
{
  public:
    // "path" names the model without extension: path + ".bin" is read when it exists, else the
    // XML document at path itself. An unreadable model leaves this empty.
    explicit ModelAnimation(const rapidxml::xml_node<char>* element);
    explicit ModelAnimation(const SceneGraph::ModelNodePtr& model);
    virtual ~ModelAnimation();

    // A deep copy: nodes, meshes and animations are cloned, not shared.
    virtual ModelAnimationPtr Clone() const;

    // Current transforms back to base, then the model's update (animations, world transforms).
    void Update(float dt);
    // The tree in pre-order with the depth test on and v flipped in texture stage 0.
    void Draw();

    const SceneGraph::ModelNodePtr& GetModel() const { return _model; }
    bool IsEmpty() const { return !_model; }

  private:
    SceneGraph::ModelNodePtr _model;
};

} // namespace Render

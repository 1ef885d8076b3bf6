#pragma once

#include "render/scene/ModelNode.h"

#include <string>

namespace SceneGraph
{

// Turns one model file into a model node with its hierarchy, meshes, bones, materials and
// animations. One instance may load any number of files, one after the other. Main thread.
class ContentProvider
{
  public:
    virtual ~ContentProvider();

    // Empty when the file cannot be used.
    virtual ModelNodePtr Load(const std::string& path) = 0;
};

} // namespace SceneGraph

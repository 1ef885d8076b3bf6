#pragma once

#include "Core/math/Vector3.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>

class Eyes;
class Face;
class Fins;
class GlobalAnimations;
class Tail;

namespace Render
{
class ModelAnimation;
}

// The animated parts of a fish model shown outside a tank fish (the encyclopedia's viewer, the
// display fish of the popups): face, fins, tail, eyes and the whole-body animations over them,
// made on one model and stepped together. Main thread.
class FishRig
{
  public:
    FishRig();
    ~FishRig();
    FishRig(const FishRig&) = delete;
    FishRig& operator=(const FishRig&) = delete;

    // Makes the parts on the model for the species (animationId picks the eyes' limits and the
    // fins' kind); the eyes start looking along eyeDirection. beforeAnimations, when given, runs
    // on the new face, fins, tail and eyes before the whole-body animations are made, which stop
    // the species' own animations: states set there start with the model as the parts left it.
    // Without a model the parts are released and false is returned.
    bool Build(const boost::shared_ptr<Render::ModelAnimation>& model, const std::string& animationId, int speciesIndex,
               const math::Vector3& eyeDirection, const std::function<void(FishRig&)>& beforeAnimations = {});
    void Release();
    bool IsBuilt() const { return static_cast<bool>(face); }

    // One frame of the parts: the face, the fins (while moveFins), the tail, the eyes with the
    // fish's facing and where its eyes are, then the whole-body animations.
    void Update(float dt, const math::Vector3& facing, const math::Vector3& eyePoint, bool moveFins = true);

    boost::shared_ptr<Face> face;
    boost::shared_ptr<Fins> fins;
    boost::shared_ptr<Tail> tail;
    boost::shared_ptr<Eyes> eyes;
    boost::shared_ptr<GlobalAnimations> globalAnimations;
};

/*
 * Builds the parts of a model in dependency order, steps them together and drops them in reverse.
 * The face pointer doubles as the built flag, which Update checks before it touches the other
 * parts.
 */
#include "game/fish/FishRig.h"

#include "game/fish/Eyes.h"
#include "game/fish/Face.h"
#include "game/fish/FinsAndTail.h"
#include "game/fish/GlobalAnimations.h"
#include "render/scene/ModelAnimation.h"

FishRig::FishRig() = default;

FishRig::~FishRig() = default;

bool FishRig::Build(const boost::shared_ptr<Render::ModelAnimation>& model, const std::string& animationId,
                    int speciesIndex, const math::Vector3& eyeDirection,
                    const std::function<void(FishRig&)>& beforeAnimations)
{
    // Released before the model is checked, so a failed Build leaves no parts of the previous
    // model.
    Release();
    if (!model || model->IsEmpty())
        return false;
    face.reset(new Face());
    face->Init(model);
    fins.reset(new Fins());
    fins->Init(model, animationId);
    tail.reset(new Tail());
    tail->Init(model, animationId);
    eyes.reset(new Eyes(model, eyeDirection, animationId));
    // IsBuilt is already true here while globalAnimations is still null, so the callback must not
    // call Update.
    if (beforeAnimations)
        beforeAnimations(*this);
    globalAnimations.reset(new GlobalAnimations());
    globalAnimations->Init(model, face, fins, tail, eyes, speciesIndex);
    return true;
}

void FishRig::Release()
{
    globalAnimations.reset();
    eyes.reset();
    tail.reset();
    fins.reset();
    face.reset();
}

void FishRig::Update(float dt, const math::Vector3& facing, const math::Vector3& eyePoint, bool moveFins)
{
    if (!IsBuilt())
        return;
    face->Update(dt);
    if (moveFins)
        fins->Update(dt);
    tail->Update(dt);
    eyes->Update(facing, eyePoint, dt);
    // Stepped last, after the parts it was given in Init.
    globalAnimations->Update(dt);
}

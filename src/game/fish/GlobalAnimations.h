#pragma once

#include "game/fish/PartAnimation.h"

class Eyes;
class Face;
class Fins;
class Tail;

// A fish's whole-body tricks (sneezing, laughing, spinning...). While a trick plays the face,
// eyes, fins and tail are suspended; the trick's finished event brings the fish back to its
// default and resumes them. Owned by the fish through a shared pointer; main thread.
class GlobalAnimations
{
  public:
    enum State
    {
        STATE_DEFAULT = 0
    };

    GlobalAnimations() = default;
    GlobalAnimations(const GlobalAnimations&) = delete;
    GlobalAnimations& operator=(const GlobalAnimations&) = delete;

    void Init(const Render::ModelAnimationPtr& model, const boost::shared_ptr<Face>& face,
              const boost::shared_ptr<Fins>& fins, const boost::shared_ptr<Tail>& tail,
              const boost::shared_ptr<Eyes>& eyes, int speciesIndex);
    void Update(float dt);

    void SetState(const std::string& name, float fadeInTime, float fadeOutTime);
    void Set_STATE_DEFAULT(float fadeTime);
    bool Finished() const;

    int GetState() const { return _state; }
    const PartAnimationMap& GetAnimations() const { return _animations; }

    // The trick id of a name, 0 for a name outside the table.
    static int TrickId(const std::string& name);
    static const char* TrickName(int id);

  private:
    void StartState();
    void OnTrickFinished();

    int _state = STATE_DEFAULT;
    bool _started = false;
    int _speciesIndex = 0;
    boost::shared_ptr<Face> _face;
    boost::shared_ptr<Fins> _fins;
    boost::shared_ptr<Tail> _tail;
    boost::shared_ptr<Eyes> _eyes;
    PartAnimationMap _animations;
    float _fadeInTime = 0.0f;
    float _fadeOutTime = 0.0f;
    float _progress = 0.0f;
    FishParts::FinishedListeners _listeners;
};
typedef boost::shared_ptr<GlobalAnimations> GlobalAnimationsPtr;

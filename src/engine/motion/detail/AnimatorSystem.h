#pragma once
// Advances every enabled animator once a frame, after the timed sequences, in game time.

#include <vector>

#include "engine/core/Engine.h"

namespace gw {

class Animator;

class AnimatorSystem final : public EngineModule {
  public:
    explicit AnimatorSystem(Engine& /*engine*/) {}

    void Add(Animator& a);
    void Remove(Animator& a);
    void AfterSequences(float dt) override;
    int count() const;

  private:
    std::vector<Animator*> animators_;
    bool holes_ = false;
};

}  // namespace gw

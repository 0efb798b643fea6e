#include "engine/motion/detail/AnimatorSystem.h"

#include <algorithm>

#include "engine/motion/Animator.h"

namespace gw {

void AnimatorSystem::Add(Animator& a) {
    if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end())
        animators_.push_back(&a);
}

void AnimatorSystem::Remove(Animator& a) {
    // Emptied in place: an animator's event may disable another while the list is walked.
    for (Animator*& p : animators_)
        if (p == &a) {
            p = nullptr;
            holes_ = true;
        }
}

void AnimatorSystem::AfterSequences(float dt) {
    // Animators enabled by events of this pass join the end and step this frame too.
    for (size_t i = 0; i < animators_.size(); ++i)
        if (Animator* a = animators_[i]) a->Advance(dt);
    if (holes_) {
        std::erase(animators_, nullptr);
        holes_ = false;
    }
}

int AnimatorSystem::count() const {
    return static_cast<int>(std::count_if(animators_.begin(), animators_.end(),
                                          [](const Animator* a) { return a != nullptr; }));
}

}  // namespace gw

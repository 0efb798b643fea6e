/*
 * Runs a component's enable and disable transitions and manages the sequences it owns. Engine,
 * scene, transform and name are reached through the game object, so those accessors need it to be
 * set. Sequences are started by the engine's scheduler, while the list here serves for stopping
 * and counting them.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace gw {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
Engine& Component::engine() const {
    return gameObject_->engine();
}
Scene* Component::scene() const {
    return gameObject_->scene();
}
const std::string& Component::name() const {
    return gameObject_->name();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    // The flag changes even on an inactive object, where no hook runs here.
    enabled_ = e;
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return;
    if (e) {
        if (!awoken_) {
            // Set before the call, so toggling enabled inside Awake cannot run Awake twice.
            awoken_ = true;
            Awake();
        }
        // Awake may have disabled the component, or a nested toggle may already have called
        // OnEnable.
        if (enabled_ && !enableCalled_) {
            enableCalled_ = true;
            OnEnable();
            // OnEnable may itself disable the component or deactivate the object, so both are
            // checked again before joining the frame list.
            if (enabled_ && gameObject_->activeInHierarchy()) engine().AddLive(*this);
        }
    } else {
        engine().RemoveLive(*this);
        // OnDisable runs only to match an earlier OnEnable.
        if (enableCalled_) {
            enableCalled_ = false;
            OnDisable();
        }
    }
}

Sequence Component::StartSequence(Sequence seq) {
    if (!seq.valid()) return seq;
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) {
        Log::Warning("a sequence could not start on '{}': the object is inactive",
                     gameObject_ ? gameObject_->name() : std::string("?"));
        return seq;
    }
    engine().sequences().Start(*this, seq.state());
    return seq;
}

void Component::StopSequence(const Sequence& seq) {
    // A sequence owned by another component is ignored.
    if (!seq.valid() || seq.state()->owner != this) return;
    if (gameObject_ && gameObject_->inScene()) engine().sequences().Stop(seq.state());
}

void Component::StopAllSequences() {
    // Moving the list out first keeps the loop valid if stopping a sequence changes the member.
    auto seqs = std::move(sequences_);
    sequences_.clear();
    for (auto& s : seqs) {
        s->scheduled = false;
        if (s->scheduler) s->scheduler->Stop(s);
    }
}

int Component::RunningSequenceCount() const {
    int n = 0;
    for (const auto& s : sequences_)
        if (s->scheduled && !s->done) ++n;
    return n;
}

}  // namespace gw

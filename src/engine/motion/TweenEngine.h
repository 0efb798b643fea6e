#pragma once
// The tween engine: timed changes of positions, rotations, scales, colours, fills, light
// intensities, blend-shape weights and free float values, with easing, loops and callbacks.
//
//   auto& tweens = engine.ModuleOrCreate<TweenEngine>();
//   tweens.Move(door.transform(), open, 1.0f).SetEase(Ease::InOutSine).OnComplete([this] { ... });
//   tweens.Value(*this, 0, 100, 1.0f, [mesh](float w) { mesh->SetBlendShapeWeight(0, w); });
//   tweens.Intensity(*lamp, 0, 0.5f).SetLoops(-1, LoopType::Yoyo);
//
// Timing: tweens advance once a frame after the timed sequences, by the frame's game time (so
// they stand still at time scale 0) unless `SetIgnoreTimeScale()` puts them on real time. A tween
// takes its first step in the frame after the one that created it, and reads its start value at
// that first step (after its delay), so a tween queued behind a delay starts from wherever the
// target is by then.
//
// Lifetime: every tween has a target (a transform's object, a component, or the owner of a free
// value) and dies with it, silently: a tween killed by its target's destruction calls none of its
// callbacks, since they would mostly reach into what was destroyed. A finished tween calls
// OnUpdate, then OnComplete once (after its final value is applied; for loops after the last
// loop), then OnKill. `Kill` calls OnKill only, `Kill(true)` completes first.
//
// Handles (`Tween`) are small values that stay safe forever: once their tween is gone, or the
// engine itself, every call on them does nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/motion/Ease.h"

namespace gw {

class GameObject;
class Light;
class SkinnedMeshRenderer;
class TweenEngine;
class Transform;

enum class LoopType : std::uint8_t {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // loops alternate forwards and backwards
};

// A handle on a tween. Setters return the handle so calls chain; they may be called at any time
// while the tween lives (a delay set after the tween started has no effect).
class Tween {
  public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // `loops` is the total number of runs (1 = no repeat, 0 counts as 1), -1 for endless.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds to wait before the first step; the start value is read when the wait ends.
    Tween& SetDelay(float seconds);
    // Real time instead of game time: keeps running at time scale 0 (pause menus).
    Tween& SetIgnoreTimeScale(bool ignore = true);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    void Pause();
    void Play();
    // Ends the tween now. With `complete`, it first jumps to its final value and calls OnUpdate
    // and OnComplete as if it had finished.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    // Alive: neither finished, killed nor dead with its target.
    bool IsActive() const;
    // Alive and not paused.
    bool IsPlaying() const;
    // Loops completed so far (tests, debug views); 0 once the tween is gone.
    int CompletedLoops() const;

    bool operator==(const Tween&) const = default;

  private:
    friend class TweenEngine;
    Tween(TweenEngine* engine, LifeId engineLife, std::uint32_t slot, std::uint32_t generation)
        : engine_(engine), engineLife_(engineLife), slot_(slot), generation_(generation) {}
    TweenEngine* live() const;

    TweenEngine* engine_ = nullptr;
    LifeId engineLife_;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

class TweenEngine final : public EngineModule {
  public:
    // Shakes draw their directions from the engine's random source, so a seeded run replays
    // exactly.
    explicit TweenEngine(Engine& engine);
    ~TweenEngine() override;
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // Transforms. Rotations take the shortest way; Euler angles are in degrees.
    Tween Move(Transform& target, const Vec3& to, float duration);
    Tween LocalMove(Transform& target, const Vec3& to, float duration);
    Tween Rotate(Transform& target, const Vec3& eulerDegrees, float duration);
    Tween Rotate(Transform& target, const Quat& to, float duration);
    Tween LocalRotate(Transform& target, const Vec3& eulerDegrees, float duration);
    Tween LocalRotate(Transform& target, const Quat& to, float duration);
    Tween Scale(Transform& target, const Vec3& to, float duration);
    Tween Scale(Transform& target, float to, float duration);
    // Moves to the world position `to` in `jumps` hops (0 or fewer count as one) that each rise
    // `power` units above the straight line; the ease shapes the whole flight.
    Tween Jump(Transform& target, const Vec3& to, float power, int jumps, float duration);
    // Shakes the local position about where it is when the shake starts and ends exactly there.
    // `vibrato` is the number of direction changes per second, `randomness` (0..180 degrees) how
    // far each new direction strays from the reverse of the last one; `fadeOut` shrinks the swing
    // to nothing over the shake; `snapping` rounds the position to whole units.
    Tween ShakePosition(Transform& target, float duration, float strength = 1.0f, int vibrato = 10,
                        float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    Tween ShakePosition(Transform& target, float duration, const Vec3& strength, int vibrato = 10,
                        float randomness = 90.0f, bool snapping = false, bool fadeOut = true);

    // Components.
    Tween Intensity(Light& light, float to, float duration);
    Tween BlendShapeWeight(SkinnedMeshRenderer& mesh, int index, float to, float duration);

    // Any float or colour property of `target` through a getter and a setter (image fill
    // amounts, text colours...). The getter is read once, when the tween starts.
    Tween To(const Object& target, std::function<float()> get, std::function<void(float)> set,
             float to, float duration);
    Tween To(const Object& target, std::function<Color()> get,
             std::function<void(const Color&)> set, const Color& to, float duration);

    // A free value from `from` to `to`, handed to `onValue` at every step. It belongs to `owner`
    // (normally the component that starts it) and dies with it.
    Tween Value(const Object& owner, float from, float to, float duration,
                std::function<void(float)> onValue);

    // By target. A game object stands for its own tweens and those of its transform and of its
    // components (free values included). Each returns how many tweens it affected.
    int Kill(const Object& target, bool complete = false);
    int Kill(const Transform& target, bool complete = false);
    int Pause(const Object& target);
    int Pause(const Transform& target);
    int Play(const Object& target);
    int Play(const Transform& target);
    bool IsTweening(const Object& target, bool onlyPlaying = false) const;
    bool IsTweening(const Transform& target, bool onlyPlaying = false) const;
    int KillAll(bool complete = false);

    // Tweens alive now (including paused and delayed ones).
    int activeCount() const;
    // A live tween as diagnostics see it: the object it belongs to, what it changes, and whether
    // it loops for ever (a pulsing light is a state that lasts, not a tween that was forgotten).
    struct Info {
        const GameObject* holder = nullptr;
        const void* target = nullptr;
        bool endless = false;
    };
    // Calls `fn` for each tween alive now (the soak run: which objects a growing count is on).
    void ForEachActive(const std::function<void(const Info&)>& fn) const;

    void AfterSequences(float dt) override;

  private:
    friend class Tween;
    enum class Kind : std::uint8_t;
    struct Cold;
    struct Data;
    struct Extra;
    struct Block;
    struct Slot {
        std::uint32_t generation = 1;
        std::uint32_t index = 0;  // position in `tweens_` or `incoming_`
        bool incoming = false;
        bool used = false;
    };

    Tween Create(Kind kind, const void* key, const Object& owner, void* target, float duration);
    Data* Find(std::uint32_t slot, std::uint32_t generation);
    const Data* Find(std::uint32_t slot, std::uint32_t generation) const;
    Extra& ExtraOf(std::uint32_t slot);
    const Extra& ExtraOf(std::uint32_t slot) const;
    using FloatSetter = std::function<void(float)>;
    FloatSetter& SetterOf(std::uint32_t slot);
    Cold& ColdOf(std::uint32_t slot);
    void Capture(Data& d);
    void Apply(Data& d, float eased);
    void Step(Data& d, float dt);
    Data& At(std::uint32_t slot);
    void Finish(std::uint32_t slot, bool complete);
    void MergeIncoming();
    void Compact();
    template <class Fn>
    int ForTarget(const void* key, const GameObject* holder, Fn&& fn);
    float NextRandom();

    Engine& engine_;
    Life life_;
    std::vector<Data> tweens_;
    // Tweens created while callbacks run wait here, so the main list never moves under a
    // running tween; they join at the end of the pass.
    std::vector<Data> incoming_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    static constexpr std::uint32_t kBlockShift = 6;
    static constexpr std::uint32_t kBlockMask = (1u << kBlockShift) - 1;
    std::vector<std::unique_ptr<Block>> blocks_;
    int busy_ = 0;  // > 0 while the pass or a callback runs
    bool anyDead_ = false;
};

}  // namespace gw

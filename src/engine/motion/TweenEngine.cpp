#include "engine/motion/TweenEngine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace gw {

namespace {
// Steps that land within this much of a loop's end count as reaching it, so that a 1 s tween
// at a fixed 1/60 s frame ends after 60 frames whatever the rounding of the frame time.
constexpr double kTimeSlack = 1e-6;
// Endless loops count on forever; the count is folded back by an even amount (keeping the
// direction of back-and-forth loops) long before it could overflow.
constexpr int kLoopFold = 1 << 30;

Vec4 ToVec4(const Vec3& v) {
    return Vec4{v, 0.0f};
}
Vec4 ToVec4(const Quat& q) {
    return Vec4{q.x, q.y, q.z, q.w};
}
Vec4 ToVec4(const Color& c) {
    return Vec4{c.r, c.g, c.b, c.a};
}
Quat ToQuat(const Vec4& v) {
    return Quat{v.w, v.x, v.y, v.z};
}
Color ToColor(const Vec4& v) {
    return Color{v.x, v.y, v.z, v.w};
}
// a(1 - t) + bt lands on a and b exactly at t = 0 and t = 1, which a + (b - a)t does not.
template <class V>
V Mix(const V& a, const V& b, float t) {
    return a * (1.0f - t) + b * t;
}
const GameObject* HolderOf(const Object& o) {
    if (const auto* go = dynamic_cast<const GameObject*>(&o)) return go;
    if (const auto* c = dynamic_cast<const Component*>(&o)) return &c->gameObject();
    return nullptr;
}
float SanitiseDuration(float d) {
    return d >= 0.0f && std::isfinite(d) ? d : 0.0f;
}
// A tween belongs to `key` itself, or (with a holder) to anything of that game object.
template <class Extra>
bool Matches(const Extra& x, const void* key, const GameObject* holder) {
    return x.key == key || (holder && x.holder == holder);
}
template <class Extra>
void OnUpdateOf(const Extra& x) {
    if (x.cold && x.cold->onUpdate) x.cold->onUpdate();
}
}  // namespace

enum class TweenEngine::Kind : std::uint8_t {
    Move,
    LocalMove,
    Rotate,
    LocalRotate,
    Scale,
    Jump,
    Shake,
    Intensity,
    BlendShape,
    FloatProperty,
    ColorProperty,
    Value,
};

// What a tween needs only now and then: callbacks, property accessors, shake waypoints. Kept
// apart from the per-step data, and at a fixed address, so that a callback can run while the
// tween lists change around it.
struct TweenEngine::Cold {
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;
    std::function<float()> getFloat;
    std::function<Color()> getColor;
    std::function<void(const Color&)> setColor;
    Vec3 strength{0};  // shake
    float randomness = 0;
    std::vector<Vec3> shake;  // offsets from the origin; the last is zero

    void Reset() {
        onUpdate = nullptr;
        onComplete = nullptr;
        onKill = nullptr;
        getFloat = nullptr;
        getColor = nullptr;
        setColor = nullptr;
        shake.clear();
    }
};

// The switches the pass tests on every tween, read together in one comparison.
struct TweenState {
    bool started = false;
    bool paused = false;
    bool dead = false;
    bool unscaled = false;
};
// Started, playing, alive as far as the engine knows, on game time: the common case.
constexpr auto kRunningOnGameTime =
    std::bit_cast<std::uint32_t>(TweenState{true, false, false, false});

// What the pass reads at every step of a running tween, and nothing more: the list of these
// streams through the cache once a frame, so its size is most of the pass's cost when thousands
// of tweens run. The rest of a tween lives with its slot (`Extra`).
struct TweenEngine::Data {
    double time = 0;         // within the current loop
    double invDuration = 0;  // 1 / duration, or 0
    // The transform, light or mesh; for float properties and values, the setter (`FloatSetter`
    // in the slot's block).
    void* target = nullptr;
    LifeId owner;  // the object the tween belongs to
    Vec4 from{0};
    Vec4 to{0};
    float duration = 0;
    // Low bits of the frame count: only compared for equality with the current frame.
    std::uint32_t createdFrame = 0;
    int loopsDone = 0;
    std::uint32_t slot = 0;
    Kind kind = Kind::Value;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    TweenState state;
    bool hasUpdate = false;  // an OnUpdate callback is set

    bool backward() const { return loopType == LoopType::Yoyo && (loopsDone & 1) != 0; }
};

// The rest of a tween, at a fixed address for as long as its slot exists (slots are reused, never
// dropped): read at starts, loop ends, completion and by the lookups by target.
struct TweenEngine::Extra {
    const void* key = nullptr;
    const GameObject* holder = nullptr;  // the object the target belongs to
    int loops = 1;
    float delay = 0;
    float power = 0;  // jump height; for shakes, > 0 when the swing fades out
    int count = 0;    // jumps, blend-shape index, shake vibrato
    bool snapping = false;
    std::unique_ptr<Cold> cold;  // kept (cleared) with the slot for the next tween in it

    bool fadeOut() const { return power > 0; }  // shakes only
};

// Slots come in blocks so that growing the slot list never moves a tween's `Extra` or setter:
// a setter may be running when a tween it starts needs a new slot. The setters of float
// properties and values run at every step, so they sit densely together, apart from the rest.
struct TweenEngine::Block {
    static constexpr std::uint32_t kSize = kBlockMask + 1;
    std::array<FloatSetter, kSize> setters;
    std::array<Extra, kSize> extras;
};

inline TweenEngine::Extra& TweenEngine::ExtraOf(std::uint32_t slot) {
    return blocks_[slot >> kBlockShift]->extras[slot & kBlockMask];
}
inline const TweenEngine::Extra& TweenEngine::ExtraOf(std::uint32_t slot) const {
    return blocks_[slot >> kBlockShift]->extras[slot & kBlockMask];
}
inline TweenEngine::FloatSetter& TweenEngine::SetterOf(std::uint32_t slot) {
    return blocks_[slot >> kBlockShift]->setters[slot & kBlockMask];
}

// ---- handle ----

TweenEngine* Tween::live() const {
    return engine_ && engineLife_.alive() ? engine_ : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenEngine* e = live())
        if (auto* d = e->Find(slot_, generation_)) d->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenEngine* e = live()) {
        if (auto* d = e->Find(slot_, generation_)) {
            e->ExtraOf(d->slot).loops = loops < 0 ? -1 : std::max(1, loops);
            d->loopType = type;
        }
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenEngine* e = live())
        if (auto* d = e->Find(slot_, generation_); d && !d->state.started)
            e->ExtraOf(d->slot).delay = SanitiseDuration(seconds);
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (TweenEngine* e = live())
        if (auto* d = e->Find(slot_, generation_)) d->state.unscaled = ignore;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenEngine* e = live())
        if (auto* d = e->Find(slot_, generation_)) {
            d->hasUpdate = static_cast<bool>(callback);
            e->ColdOf(slot_).onUpdate = std::move(callback);
        }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenEngine* e = live())
        if (e->Find(slot_, generation_)) e->ColdOf(slot_).onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (TweenEngine* e = live())
        if (e->Find(slot_, generation_)) e->ColdOf(slot_).onKill = std::move(callback);
    return *this;
}

void Tween::Pause() {
    if (TweenEngine* e = live())
        if (auto* d = e->Find(slot_, generation_)) d->state.paused = true;
}

void Tween::Play() {
    if (TweenEngine* e = live())
        if (auto* d = e->Find(slot_, generation_)) d->state.paused = false;
}

void Tween::Kill(bool complete) {
    TweenEngine* e = live();
    if (!e) return;
    auto* d = e->Find(slot_, generation_);
    if (!d || d->state.dead || !d->owner.alive()) return;
    ++e->busy_;
    e->Finish(d->slot, complete);
    if (--e->busy_ == 0) e->MergeIncoming();
}

bool Tween::IsActive() const {
    const TweenEngine* e = live();
    const auto* d = e ? e->Find(slot_, generation_) : nullptr;
    return d && !d->state.dead && d->owner.alive();
}

bool Tween::IsPlaying() const {
    const TweenEngine* e = live();
    const auto* d = e ? e->Find(slot_, generation_) : nullptr;
    return d && !d->state.dead && d->owner.alive() && !d->state.paused;
}

int Tween::CompletedLoops() const {
    const TweenEngine* e = live();
    const auto* d = e ? e->Find(slot_, generation_) : nullptr;
    return d && !d->state.dead ? d->loopsDone : 0;
}

// ---- engine ----

TweenEngine::TweenEngine(Engine& engine) : engine_(engine) {}

TweenEngine::~TweenEngine() = default;

float TweenEngine::NextRandom() {
    return engine_.random().Value();
}

TweenEngine::Data* TweenEngine::Find(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    if (!s.used || s.generation != generation) return nullptr;
    return s.incoming ? &incoming_[s.index] : &tweens_[s.index];
}

TweenEngine::Data& TweenEngine::At(std::uint32_t slot) {
    const Slot& s = slots_[slot];
    return s.incoming ? incoming_[s.index] : tweens_[s.index];
}

const TweenEngine::Data* TweenEngine::Find(std::uint32_t slot, std::uint32_t generation) const {
    return const_cast<TweenEngine*>(this)->Find(slot, generation);
}

TweenEngine::Cold& TweenEngine::ColdOf(std::uint32_t slot) {
    Extra& x = ExtraOf(slot);
    if (!x.cold) x.cold = std::make_unique<Cold>();
    return *x.cold;
}

Tween TweenEngine::Create(Kind kind, const void* key, const Object& owner, void* target,
                          float duration) {
    static_assert(sizeof(Data) <= 88, "the per-step data streams through the cache every frame");
    std::uint32_t slot;
    if (freeSlots_.empty()) {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        if ((slot & kBlockMask) == 0) blocks_.push_back(std::make_unique<Block>());
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    }
    std::vector<Data>& list = busy_ > 0 ? incoming_ : tweens_;
    Slot& s = slots_[slot];
    s.used = true;
    s.incoming = busy_ > 0;
    s.index = static_cast<std::uint32_t>(list.size());
    Data& d = list.emplace_back();
    d.kind = kind;
    d.slot = slot;
    d.duration = SanitiseDuration(duration);
    d.invDuration = d.duration > 0 ? 1.0 / d.duration : 0.0;
    d.createdFrame = static_cast<std::uint32_t>(engine_.time().frameCount);
    d.target = target;
    Extra& x = ExtraOf(slot);
    x.key = key;
    x.holder = HolderOf(owner);
    x.loops = 1;
    x.delay = 0;
    x.power = 0;
    x.count = 0;
    x.snapping = false;
    d.owner = owner.lifeId();
    return Tween(this, life_.id(), slot, s.generation);
}

Tween TweenEngine::Move(Transform& target, const Vec3& to, float duration) {
    Tween h = Create(Kind::Move, &target, target.gameObject(), &target, duration);
    At(h.slot_).to = ToVec4(to);
    return h;
}

Tween TweenEngine::LocalMove(Transform& target, const Vec3& to, float duration) {
    Tween h = Create(Kind::LocalMove, &target, target.gameObject(), &target, duration);
    At(h.slot_).to = ToVec4(to);
    return h;
}

Tween TweenEngine::Rotate(Transform& target, const Vec3& eulerDegrees, float duration) {
    return Rotate(target, math::Euler(eulerDegrees), duration);
}

Tween TweenEngine::Rotate(Transform& target, const Quat& to, float duration) {
    Tween h = Create(Kind::Rotate, &target, target.gameObject(), &target, duration);
    At(h.slot_).to = ToVec4(glm::normalize(to));
    return h;
}

Tween TweenEngine::LocalRotate(Transform& target, const Vec3& eulerDegrees, float duration) {
    return LocalRotate(target, math::Euler(eulerDegrees), duration);
}

Tween TweenEngine::LocalRotate(Transform& target, const Quat& to, float duration) {
    Tween h = Create(Kind::LocalRotate, &target, target.gameObject(), &target, duration);
    At(h.slot_).to = ToVec4(glm::normalize(to));
    return h;
}

Tween TweenEngine::Scale(Transform& target, const Vec3& to, float duration) {
    Tween h = Create(Kind::Scale, &target, target.gameObject(), &target, duration);
    At(h.slot_).to = ToVec4(to);
    return h;
}

Tween TweenEngine::Scale(Transform& target, float to, float duration) {
    return Scale(target, Vec3{to}, duration);
}

Tween TweenEngine::Jump(Transform& target, const Vec3& to, float power, int jumps, float duration) {
    Tween h = Create(Kind::Jump, &target, target.gameObject(), &target, duration);
    At(h.slot_).to = ToVec4(to);
    Extra& x = ExtraOf(h.slot_);
    x.power = power;
    x.count = std::max(1, jumps);
    return h;
}

Tween TweenEngine::ShakePosition(Transform& target, float duration, float strength, int vibrato,
                                 float randomness, bool snapping, bool fadeOut) {
    return ShakePosition(target, duration, Vec3{strength}, vibrato, randomness, snapping, fadeOut);
}

Tween TweenEngine::ShakePosition(Transform& target, float duration, const Vec3& strength,
                                 int vibrato, float randomness, bool snapping, bool fadeOut) {
    Tween h = Create(Kind::Shake, &target, target.gameObject(), &target, duration);
    Extra& x = ExtraOf(h.slot_);
    x.count = std::max(0, vibrato);
    x.snapping = snapping;
    x.power = fadeOut ? 1.0f : 0.0f;
    Cold& c = ColdOf(h.slot_);
    c.strength = glm::abs(strength);
    c.randomness = std::clamp(randomness, 0.0f, 180.0f);
    return h;
}

Tween TweenEngine::Intensity(Light& light, float to, float duration) {
    Tween h = Create(Kind::Intensity, &light, light, &light, duration);
    At(h.slot_).to.x = to;
    return h;
}

Tween TweenEngine::BlendShapeWeight(SkinnedMeshRenderer& mesh, int index, float to,
                                    float duration) {
    Tween h = Create(Kind::BlendShape, &mesh, mesh, &mesh, duration);
    At(h.slot_).to.x = to;
    ExtraOf(h.slot_).count = index;
    return h;
}

Tween TweenEngine::To(const Object& target, std::function<float()> get,
                      std::function<void(float)> set, float to, float duration) {
    Tween h = Create(Kind::FloatProperty, &target, target, nullptr, duration);
    Data& d = At(h.slot_);
    d.to.x = to;
    d.target = &SetterOf(h.slot_);
    *static_cast<FloatSetter*>(d.target) = std::move(set);
    ColdOf(h.slot_).getFloat = std::move(get);
    return h;
}

Tween TweenEngine::To(const Object& target, std::function<Color()> get,
                      std::function<void(const Color&)> set, const Color& to, float duration) {
    Tween h = Create(Kind::ColorProperty, &target, target, nullptr, duration);
    At(h.slot_).to = ToVec4(to);
    Cold& c = ColdOf(h.slot_);
    c.getColor = std::move(get);
    c.setColor = std::move(set);
    return h;
}

Tween TweenEngine::Value(const Object& owner, float from, float to, float duration,
                         std::function<void(float)> onValue) {
    Tween h = Create(Kind::Value, &owner, owner, nullptr, duration);
    Data& d = At(h.slot_);
    d.from.x = from;
    d.to.x = to;
    d.target = &SetterOf(h.slot_);
    *static_cast<FloatSetter*>(d.target) = std::move(onValue);
    return h;
}

[[gnu::noinline]] void TweenEngine::Capture(Data& d) {
    auto* t = static_cast<Transform*>(d.target);
    Extra& x = ExtraOf(d.slot);
    switch (d.kind) {
        case Kind::Move:
        case Kind::Jump:
            d.from = ToVec4(t->position());
            break;
        case Kind::LocalMove:
        case Kind::Shake:
            d.from = ToVec4(t->localPosition());
            break;
        case Kind::Rotate:
            d.from = ToVec4(t->rotation());
            break;
        case Kind::LocalRotate:
            d.from = ToVec4(t->localRotation());
            break;
        case Kind::Scale:
            d.from = ToVec4(t->localScale());
            break;
        case Kind::Intensity:
            d.from.x = static_cast<Light*>(d.target)->intensity();
            break;
        case Kind::BlendShape:
            d.from.x = static_cast<SkinnedMeshRenderer*>(d.target)->GetBlendShapeWeight(x.count);
            break;
        // Getters are the caller's code and may start tweens, which can move `d`: the value is
        // stored through the slot afterwards.
        case Kind::FloatProperty:
            if (x.cold && x.cold->getFloat) {
                const std::uint32_t slot = d.slot;
                const float v = x.cold->getFloat();
                At(slot).from.x = v;
            }
            return;
        case Kind::ColorProperty:
            if (x.cold && x.cold->getColor) {
                const std::uint32_t slot = d.slot;
                const Color c = x.cold->getColor();
                At(slot).from = ToVec4(c);
            }
            return;
        case Kind::Value:
            break;
    }
    if (d.kind != Kind::Shake) return;

    // The shake's waypoints: each swing heads back roughly the way the last one came, strays by
    // up to `randomness` degrees, and (with the fade) is a little shorter than the one before.
    Cold& c = ColdOf(d.slot);
    std::vector<Vec3>& pts = c.shake;
    pts.clear();
    const int n = std::max(2, static_cast<int>(static_cast<float>(x.count) * d.duration));
    const float maxAxis = std::max({c.strength.x, c.strength.y, c.strength.z});
    const Vec3 axisScale = maxAxis > 0 ? c.strength / maxAxis : Vec3{0};
    float magnitude = maxAxis;
    const float decrease = magnitude / static_cast<float>(n);
    float angle = NextRandom() * 360.0f;
    for (int i = 0; i < n - 1; ++i) {
        if (i > 0) angle = angle - 180.0f + (NextRandom() * 2.0f - 1.0f) * c.randomness;
        const Quat spin = math::AngleAxis((NextRandom() * 2.0f - 1.0f) * c.randomness, math::kUp);
        const float rad = angle * math::kDeg2Rad;
        const Vec3 dir = spin * Vec3{std::cos(rad), std::sin(rad), 0.0f};
        pts.push_back(dir * magnitude * axisScale);
        if (x.fadeOut()) magnitude -= decrease;
    }
    pts.push_back(Vec3{0});
}

[[gnu::always_inline]] inline void TweenEngine::Apply(Data& d, float e) {
    // The setters of property and value tweens are the caller's code: they come last, and `d`
    // is not touched after them (they may start tweens that move the lists).
    auto* t = static_cast<Transform*>(d.target);
    switch (d.kind) {
        case Kind::Move:
            t->SetPosition(Mix(Vec3{d.from}, Vec3{d.to}, e));
            return;
        case Kind::LocalMove:
            t->SetLocalPosition(Mix(Vec3{d.from}, Vec3{d.to}, e));
            return;
        case Kind::Scale:
            t->SetLocalScale(Mix(Vec3{d.from}, Vec3{d.to}, e));
            return;
        case Kind::Rotate:
        case Kind::LocalRotate: {
            const Quat from = ToQuat(d.from);
            const Quat to = ToQuat(d.to);
            const Quat q = e == 0.0f ? from : e == 1.0f ? to : math::SlerpUnclamped(from, to, e);
            if (d.kind == Kind::Rotate)
                t->SetRotation(q);
            else
                t->SetLocalRotation(q);
            return;
        }
        case Kind::Jump: {
            // Each hop is a parabola over its share of the flight: 4p(1 - p) peaks at 1.
            const Extra& x = ExtraOf(d.slot);
            const float hops = e * static_cast<float>(x.count);
            const float p = hops - std::floor(hops);
            const float lift = x.power * 4.0f * p * (1.0f - p);
            t->SetPosition(Mix(Vec3{d.from}, Vec3{d.to}, e) + Vec3{0, lift, 0});
            return;
        }
        case Kind::Shake: {
            const Extra& x = ExtraOf(d.slot);
            const std::vector<Vec3>& pts = x.cold->shake;
            const int n = static_cast<int>(pts.size());
            const float seg = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(n);
            const int i = std::min(static_cast<int>(seg), n - 1);
            const Vec3 prev = i == 0 ? Vec3{0} : pts[static_cast<size_t>(i - 1)];
            Vec3 p = Vec3{d.from} + Mix(prev, pts[static_cast<size_t>(i)],
                                        std::min(1.0f, seg - static_cast<float>(i)));
            if (x.snapping) p = glm::round(p);
            t->SetLocalPosition(p);
            return;
        }
        case Kind::Intensity:
            static_cast<Light*>(d.target)->SetIntensity(Mix(d.from.x, d.to.x, e));
            return;
        case Kind::BlendShape:
            static_cast<SkinnedMeshRenderer*>(d.target)->SetBlendShapeWeight(
                ExtraOf(d.slot).count, Mix(d.from.x, d.to.x, e));
            return;
        case Kind::FloatProperty:
        case Kind::Value:
            if (auto& set = *static_cast<FloatSetter*>(d.target)) set(Mix(d.from.x, d.to.x, e));
            return;
        case Kind::ColorProperty:
            if (Cold* cold = ExtraOf(d.slot).cold.get(); cold && cold->setColor) {
                const Color c = ToColor(Mix(d.from, d.to, e));
                cold->setColor(c);
            }
            return;
    }
}

[[gnu::noinline]] void TweenEngine::Step(Data& d, float dt) {
    Extra& x = ExtraOf(d.slot);
    if (x.delay > 0) {
        x.delay -= dt;
        if (x.delay > 0) return;
        dt = -x.delay;
        x.delay = 0;
    }
    if (!d.state.started) {
        d.state.started = true;
        Capture(d);
    }
    d.time += dt;
    bool done = false;
    if (d.duration <= 0) {
        done = true;
        if (x.loops > 0) d.loopsDone = x.loops - 1;
    } else if (d.time + kTimeSlack >= d.duration) {
        const double dur = d.duration;
        const double time = d.time;
        const int passed = static_cast<int>(std::min<double>(std::floor((time + kTimeSlack) / dur),
                                                             std::numeric_limits<int>::max() / 2));
        if (x.loops < 0) {
            d.loopsDone += passed;
            if (d.loopsDone >= kLoopFold) d.loopsDone -= kLoopFold;
            d.time = std::max(0.0, time - passed * dur);
        } else if (passed > x.loops - 1 - d.loopsDone) {
            done = true;
            d.loopsDone = x.loops - 1;
        } else {
            d.loopsDone += passed;
            d.time = std::max(0.0, time - passed * dur);
        }
    }
    const float t = done ? 1.0f : static_cast<float>(d.time * d.invDuration);
    const float eased = Evaluate(d.ease, d.backward() ? 1.0f - t : t);
    if (done) {
        Finish(d.slot, true);
        return;
    }
    const bool hasUpdate = d.hasUpdate;
    Apply(d, eased);
    if (hasUpdate) OnUpdateOf(x);
}

[[gnu::noinline]] void TweenEngine::Finish(std::uint32_t slot, bool complete) {
    if (At(slot).state.dead) return;
    if (complete && !At(slot).state.started) {
        At(slot).state.started = true;
        Capture(At(slot));
    }
    Data& d = At(slot);
    Extra& x = ExtraOf(slot);
    if (complete && x.loops > 0) d.loopsDone = x.loops - 1;
    const float eased = d.backward() ? 0.0f : 1.0f;
    d.state.dead = true;
    anyDead_ = true;
    Cold* cold = x.cold.get();
    if (complete) Apply(d, eased);
    // `d` may have moved from here on; only the cold part is used.
    if (!cold) return;
    if (complete) {
        if (cold->onUpdate) cold->onUpdate();
        if (auto fn = std::exchange(cold->onComplete, nullptr)) fn();
    }
    if (auto fn = std::exchange(cold->onKill, nullptr)) fn();
}

void TweenEngine::AfterSequences(float dt) {
    const float unscaledDt = engine_.time().unscaledDeltaTime;
    const auto frame = static_cast<std::uint32_t>(engine_.time().frameCount);
    ++busy_;
    const size_t n = tweens_.size();
    const bool gameTimeRuns = dt > 0;
    for (size_t i = 0; i < n; ++i) {
        Data& d = tweens_[i];
        float step = dt;
        const bool running =
            gameTimeRuns && std::bit_cast<std::uint32_t>(d.state) == kRunningOnGameTime;
        if (!running && d.state.dead) continue;
        if (!d.owner.alive()) {
            d.state.dead = true;
            anyDead_ = true;
            continue;
        }
        if (!running) {
            if (d.state.paused || d.createdFrame == frame) continue;
            step = d.state.unscaled ? unscaledDt : dt;
            if (!(step > 0)) continue;
        }
        // The common case, kept short: a running tween inside a loop (a started tween has no
        // delay left). Starts, loop ends and completion take the full step.
        const double time = d.time + step;
        if (!d.state.started || time + kTimeSlack >= d.duration) {
            Step(d, step);
            continue;
        }
        d.time = time;
        const float t = static_cast<float>(time * d.invDuration);
        Apply(d, Evaluate(d.ease, d.backward() ? 1.0f - t : t));
        if (d.hasUpdate) OnUpdateOf(ExtraOf(d.slot));
    }
    --busy_;
    Compact();
    MergeIncoming();
}

void TweenEngine::Compact() {
    if (!anyDead_) return;
    anyDead_ = false;
    size_t w = 0;
    for (size_t r = 0; r < tweens_.size(); ++r) {
        Data& d = tweens_[r];
        if (d.state.dead || !d.owner.alive()) {
            Slot& s = slots_[d.slot];
            s.used = false;
            ++s.generation;
            freeSlots_.push_back(d.slot);
            Extra& x = ExtraOf(d.slot);
            if (x.cold) x.cold->Reset();
            SetterOf(d.slot) = nullptr;
            continue;
        }
        if (w != r) {
            tweens_[w] = d;
            slots_[tweens_[w].slot].index = static_cast<std::uint32_t>(w);
        }
        ++w;
    }
    tweens_.resize(w);
    // Incoming tweens may have died already too; they are dropped at the next pass.
    for (const Data& d : incoming_)
        if (d.state.dead) anyDead_ = true;
}

void TweenEngine::MergeIncoming() {
    if (incoming_.empty()) return;
    for (Data& d : incoming_) {
        Slot& s = slots_[d.slot];
        s.incoming = false;
        s.index = static_cast<std::uint32_t>(tweens_.size());
        tweens_.push_back(d);
    }
    incoming_.clear();
}

template <class Fn>
int TweenEngine::ForTarget(const void* key, const GameObject* holder, Fn&& fn) {
    int n = 0;
    ++busy_;
    // Sizes are taken first: tweens started by the callbacks are not affected.
    const size_t main = tweens_.size();
    const size_t extra = incoming_.size();
    for (size_t i = 0; i < main; ++i) {
        Data& d = tweens_[i];
        if (d.state.dead || !d.owner.alive() || !Matches(ExtraOf(d.slot), key, holder)) continue;
        ++n;
        fn(d);
    }
    for (size_t i = 0; i < extra; ++i) {
        Data& d = incoming_[i];
        if (d.state.dead || !d.owner.alive() || !Matches(ExtraOf(d.slot), key, holder)) continue;
        ++n;
        fn(d);
    }
    if (--busy_ == 0) MergeIncoming();
    return n;
}

namespace {
// Tweens of a game object are those of the object itself, its transform and its components.
const GameObject* AsGameObject(const Object& o) {
    return dynamic_cast<const GameObject*>(&o);
}
}  // namespace

int TweenEngine::Kill(const Object& target, bool complete) {
    return ForTarget(&target, AsGameObject(target), [&](Data& d) { Finish(d.slot, complete); });
}
int TweenEngine::Kill(const Transform& target, bool complete) {
    return ForTarget(&target, nullptr, [&](Data& d) { Finish(d.slot, complete); });
}
int TweenEngine::Pause(const Object& target) {
    return ForTarget(&target, AsGameObject(target), [](Data& d) { d.state.paused = true; });
}
int TweenEngine::Pause(const Transform& target) {
    return ForTarget(&target, nullptr, [](Data& d) { d.state.paused = true; });
}
int TweenEngine::Play(const Object& target) {
    return ForTarget(&target, AsGameObject(target), [](Data& d) { d.state.paused = false; });
}
int TweenEngine::Play(const Transform& target) {
    return ForTarget(&target, nullptr, [](Data& d) { d.state.paused = false; });
}

bool TweenEngine::IsTweening(const Object& target, bool onlyPlaying) const {
    const void* key = &target;
    const GameObject* holder = AsGameObject(target);
    for (const auto* list : {&tweens_, &incoming_})
        for (const Data& d : *list)
            if (!d.state.dead && d.owner.alive() && Matches(ExtraOf(d.slot), key, holder) &&
                !(onlyPlaying && d.state.paused))
                return true;
    return false;
}

bool TweenEngine::IsTweening(const Transform& target, bool onlyPlaying) const {
    for (const auto* list : {&tweens_, &incoming_})
        for (const Data& d : *list)
            if (!d.state.dead && d.owner.alive() && ExtraOf(d.slot).key == &target &&
                !(onlyPlaying && d.state.paused))
                return true;
    return false;
}

int TweenEngine::KillAll(bool complete) {
    int n = 0;
    ++busy_;
    const size_t main = tweens_.size();
    const size_t extra = incoming_.size();
    for (size_t i = 0; i < main; ++i) {
        if (tweens_[i].state.dead || !tweens_[i].owner.alive()) continue;
        ++n;
        Finish(tweens_[i].slot, complete);
    }
    for (size_t i = 0; i < extra; ++i) {
        if (incoming_[i].state.dead || !incoming_[i].owner.alive()) continue;
        ++n;
        Finish(incoming_[i].slot, complete);
    }
    if (--busy_ == 0) MergeIncoming();
    return n;
}

int TweenEngine::activeCount() const {
    int n = 0;
    for (const auto* list : {&tweens_, &incoming_})
        for (const Data& d : *list)
            if (!d.state.dead && d.owner.alive()) ++n;
    return n;
}

void TweenEngine::ForEachActive(const std::function<void(const Info&)>& fn) const {
    for (const auto* list : {&tweens_, &incoming_})
        for (const Data& d : *list) {
            if (d.state.dead || !d.owner.alive()) continue;
            const Extra& x = ExtraOf(d.slot);
            fn(Info{.holder = x.holder, .target = x.key, .endless = x.loops < 0});
        }
}

}  // namespace gw

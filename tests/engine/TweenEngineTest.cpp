/*
 * Drives the tween engine frame by frame and compares the values it writes with ones worked out by
 * hand. TweenWorld supplies an engine with two objects, and a test creates tweens on them, lets a
 * number of fixed frames pass, then reads the object or the Tween handle. The easing curves are
 * checked first as plain functions, since the later expectations build on them. The rest covers
 * loops, delays, pausing, the order of callbacks, and how a tween ends: by completing, by being
 * killed, or with its target. Many tests choose linear easing so that the expected value is simply
 * the elapsed share of the distance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/motion/TweenEngine.h"
#include "engine/render/Light.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace gw;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One scene with two objects; tweens are created between frames, so the first Tick advances them.
struct TweenWorld {
    Engine e;
    // Declared after the engine because its initializer needs it. The module exists before the
    // scene is loaded.
    TweenEngine& tweens = e.ModuleOrCreate<TweenEngine>();
    GameObject* a = nullptr;
    GameObject* b = nullptr;

    TweenWorld() {
        e.scenes().Register("S", 0, [this](Scene& s) {
            a = &s.CreateObject("a");
            b = &s.CreateObject("b");
        });
        e.scenes().LoadNow("S");
    }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame. Without it a quotient such as 59.9999 would be
        // cut to 59 and a one second tween would miss its last step. 0.25 s gives 15 frames and
        // 0.1 s gives 6.
        const int frames = static_cast<int>(s / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) e.Tick(kFrame);
    }
};

struct Recorder : Component {
    GW_COMPONENT(Recorder, Component);

    // Starts at -1 so that a tween to 1 passes through 0 halfway, which shows that the start value
    // was read from here.
    float last = -1;
};

}  // namespace

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(Ease, StandardCurvesAtSamplePoints) {
    // The samples follow from the formulas: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375 and
    // InCubic at 0.25 is 0.25 cubed = 0.015625. InOutBack leaves the range 0 to 1 on purpose,
    // below it early and above it late.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},         {Ease::Linear, 0.5f, 0.5f},
        {Ease::OutQuad, 0.25f, 0.4375f},      {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.75f, 0.9375f},      {Ease::InCubic, 0.25f, 0.015625f},
        {Ease::InCubic, 0.5f, 0.125f},        {Ease::InCubic, 0.75f, 0.421875f},
        {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.75f, 0.8535534f}, {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InOutBack, 0.5f, 0.5f},        {Ease::InOutBack, 0.75f, 1.0996818f},
        {Ease::InOutBack, 0.1f, -0.0375186f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

// Compared without tolerance, because a finished tween has to sit exactly on its end value. The
// Back curves overshoot on the way, so clamping the input does not mean clamping the result.
TEST(Ease, EndsAreExactAndInputIsClamped) {
    for (Ease e : {Ease::Linear, Ease::InOutSine, Ease::InCubic, Ease::InOutBack, Ease::OutQuad,
                   Ease::OutBack, Ease::InOutCubic}) {
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(e, -3.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 7.0f), 1.0f);
    }
}

TEST(Tweens, MoveFollowsEaseAndLandsExactlyOnTarget) {
    TweenWorld w;
    const Vec3 to{3.3f, -1.7f, 9.1f};
    Tween t = w.tweens.Move(w.a->transform(), to, 1.0f).SetEase(Ease::Linear);
    w.Seconds(0.5f);
    EXPECT_NEAR(w.a->transform().position().x, 1.65f, 1e-4f);
    EXPECT_TRUE(t.IsPlaying());
    w.Seconds(0.5f);
    // Exact equality: the last step must give the target itself, not a sum of steps that carries
    // rounding.
    EXPECT_EQ(w.a->transform().position(), to);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tweens, DefaultEaseIsOutQuad) {
    TweenWorld w;
    w.tweens.LocalMove(w.a->transform(), Vec3{10, 0, 0}, 1.0f);
    w.Seconds(0.5f);
    // OutQuad at half time is 0.75, so 7.5 of 10 units; linear easing would give 5.
    EXPECT_NEAR(w.a->transform().localPosition().x, 7.5f, 1e-3f);
}

TEST(Tweens, CompletionCallsUpdateThenCompleteOnceThenKill) {
    TweenWorld w;
    std::vector<std::string> log;
    int frameOfCompletion = -1;
    int frame = 0;
    float seen = -1;
    // The setter runs before OnUpdate in the same step, so the logged number is already the value
    // of that frame. The last update therefore shows 5, ahead of the completion.
    w.tweens.Value(*w.a, 0, 5, 1.0f, [&](float v) { seen = v; })
        .OnUpdate([&] { log.push_back("update " + std::to_string(seen)); })
        .OnComplete([&] {
            log.push_back("complete");
            frameOfCompletion = frame;
        })
        .OnKill([&] { log.push_back("kill"); });
    // The callback reads this same counter, which is why it is declared outside the loop. Running
    // on to frame 90 would expose a second completion or a late update.
    for (frame = 1; frame <= 90; ++frame) w.e.Tick(kFrame);
    // A 1 s tween at 60 Hz takes exactly 60 steps.
    EXPECT_EQ(frameOfCompletion, 60);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 3], "update 5.000000");
    EXPECT_EQ(log[log.size() - 2], "complete");
    EXPECT_EQ(log.back(), "kill");
    EXPECT_EQ(std::count(log.begin(), log.end(), "complete"), 1);
    EXPECT_EQ(log.size(), 62u);  // 60 updates, complete, kill
}

struct LoopCase {
    int loops;
    LoopType type;
    float at;
    float expected;
};

TEST(Tweens, LoopsRestartAndBackAndForth) {
    // A Yoyo pass with an odd index runs backwards: at 1.25 s the second pass is a quarter done,
    // so 0.75. Three passes therefore rest at 1 and two at 0, while Restart rests at 1. A count of
    // -1 never ends, and 0 plays once.
    const LoopCase cases[] = {
        {3, LoopType::Yoyo, 0.25f, 0.25f},     {3, LoopType::Yoyo, 1.25f, 0.75f},
        {3, LoopType::Yoyo, 2.25f, 0.25f},     {3, LoopType::Yoyo, 4.0f, 1.0f},
        {2, LoopType::Yoyo, 3.0f, 0.0f},       {2, LoopType::Restart, 1.25f, 0.25f},
        {2, LoopType::Restart, 3.0f, 1.0f},    {-1, LoopType::Yoyo, 7.25f, 0.75f},
        {-1, LoopType::Restart, 7.25f, 0.25f}, {0, LoopType::Yoyo, 2.0f, 1.0f},
    };
    for (const auto& c : cases) {
        // A fresh world for each row, so no tween or clock carries over from the row before.
        TweenWorld w;
        float v = -1;
        bool completed = false;
        w.tweens.Value(*w.a, 0, 1, 1.0f, [&](float x) { v = x; })
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnComplete([&] { completed = true; });
        w.Seconds(c.at);
        EXPECT_NEAR(v, c.expected, 1e-4f)
            << "loops " << c.loops << " yoyo " << (c.type == LoopType::Yoyo) << " at " << c.at;
        if (c.loops < 0) {
            EXPECT_FALSE(completed);
        }
    }
}

TEST(Tweens, EndlessLoopsCountAndNeverComplete) {
    TweenWorld w;
    Tween t = w.tweens.Scale(w.a->transform(), 2.0f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    w.Seconds(10.0f);
    EXPECT_TRUE(t.IsActive());
    // 10 s of half second passes make 20. That is an even number of Yoyo passes, so the scale is
    // back at its starting 1.
    EXPECT_EQ(t.CompletedLoops(), 20);
    EXPECT_NEAR(w.a->transform().localScale().x, 1.0f, 1e-4f);
}

TEST(Tweens, DelayWaitsAndReadsStartValueWhenItEnds) {
    TweenWorld w;
    w.tweens.LocalMove(w.a->transform(), Vec3{10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    w.Seconds(0.25f);
    EXPECT_EQ(w.a->transform().localPosition().x, 0.0f);
    // Moved during the delay. One second in all, less the 0.5 s delay, is half of the move: from 4
    // towards 10 that is 7. A start value read at creation would give 5.
    w.a->transform().SetLocalPosition(Vec3{4, 0, 0});
    w.Seconds(0.75f);  // half of the move
    EXPECT_NEAR(w.a->transform().localPosition().x, 7.0f, 1e-3f);
}

TEST(Tweens, TimeScaleZeroFreezesGameTimeTweensOnly) {
    TweenWorld w;
    w.tweens.LocalMove(w.a->transform(), Vec3{10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    w.tweens.LocalMove(w.b->transform(), Vec3{10, 0, 0}, 1.0f)
        .SetEase(Ease::Linear)
        .SetIgnoreTimeScale();
    w.Seconds(0.25f);
    // The first tween stops at 2.5, while the second goes on in unscaled time and finishes within
    // the 2 s. Once the scale is 1 again the first continues from where it stood, and 0.25 s more
    // brings it to 5.
    w.e.time().timeScale = 0;
    w.Seconds(2.0f);
    EXPECT_NEAR(w.a->transform().localPosition().x, 2.5f, 1e-3f);
    EXPECT_EQ(w.b->transform().localPosition().x, 10.0f);
    w.e.time().timeScale = 1;
    w.Seconds(0.25f);
    EXPECT_NEAR(w.a->transform().localPosition().x, 5.0f, 1e-3f);
}

TEST(Tweens, KillByTargetCoversTheObjectAndItsTransform) {
    TweenWorld w;
    auto& lamp = w.a->AddComponent<Light>();
    std::vector<std::string> log;
    w.tweens.Move(w.a->transform(), Vec3{1, 0, 0}, 1.0f)
        .OnKill([&] { log.push_back("move killed"); })
        .OnComplete([&] { log.push_back("move completed"); });
    w.tweens.Intensity(lamp, 0.0f, 1.0f).OnKill([&] { log.push_back("light killed"); });
    Tween other = w.tweens.Move(w.b->transform(), Vec3{1, 0, 0}, 1.0f);
    w.Seconds(0.1f);
    EXPECT_TRUE(w.tweens.IsTweening(*w.a));
    // One tween targets the transform and one the light, and killing by the object reaches both.
    // Without the completion flag OnKill runs and OnComplete does not.
    EXPECT_EQ(w.tweens.Kill(*w.a), 2);
    EXPECT_FALSE(w.tweens.IsTweening(*w.a));
    EXPECT_FALSE(w.tweens.IsTweening(lamp));
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"move killed", "light killed"}));

    // Killing with completion jumps to the end value and completes.
    w.tweens.Move(w.b->transform(), Vec3{0, 0, 7}, 1.0f).OnComplete([&] {
        log.push_back("b completed");
    });
    // Two, because the move started earlier on b was untouched by the first kill and is still
    // active. Both write the same position, and the end value of the newer one is what remains.
    EXPECT_EQ(w.tweens.Kill(w.b->transform(), true), 2);
    EXPECT_EQ(w.b->transform().position(), (Vec3{0, 0, 7}));
    EXPECT_EQ(log.back(), "b completed");
}

TEST(Tweens, PauseAndPlayByTarget) {
    TweenWorld w;
    Tween t = w.tweens.LocalMove(w.a->transform(), Vec3{10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    w.Seconds(0.25f);
    EXPECT_EQ(w.tweens.Pause(*w.a), 1);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(w.tweens.IsTweening(*w.a));
    // A paused tween still counts as tweening by default. Passing true asks for those that are
    // playing.
    EXPECT_FALSE(w.tweens.IsTweening(*w.a, true));
    w.Seconds(1.0f);
    EXPECT_NEAR(w.a->transform().localPosition().x, 2.5f, 1e-3f);
    w.tweens.Play(w.a->transform());
    // The paused second does not count: 0.25 s before it and 0.75 s now make up the full duration.
    w.Seconds(0.75f);
    EXPECT_EQ(w.a->transform().localPosition().x, 10.0f);
}

TEST(Tweens, DieSilentlyWithTheirTarget) {
    TweenWorld w;
    int calls = 0;
    Tween move = w.tweens.Move(w.a->transform(), Vec3{1, 1, 1}, 1.0f)
                     .OnUpdate([&] { ++calls; })
                     .OnComplete([&] { ++calls; })
                     .OnKill([&] { ++calls; });
    w.Seconds(0.1f);
    const int before = calls;
    // Takes effect at the end of a frame, so the tween gets one more update. After that neither
    // OnComplete nor OnKill is called, unlike with Kill, since callbacks could refer to what is
    // gone.
    w.e.Destroy(w.a);
    w.Seconds(2.0f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(calls, before + 1);  // the update of the frame it was destroyed in, nothing after
    EXPECT_EQ(w.tweens.activeCount(), 0);
    move.Kill(true);  // harmless on a dead tween
}

TEST(Tweens, FreeValueDiesWithItsOwningComponent) {
    TweenWorld w;
    auto& owner = w.b->AddComponent<Recorder>();
    float v = 0;
    Tween t = w.tweens.Value(owner, 0, 1, 1.0f, [&v](float x) { v = x; });
    w.Seconds(0.2f);
    const float before = v;
    // Destroys the component alone; the object b lives on, so the tween must be tied to the
    // component it was given.
    w.e.Destroy(&owner);
    w.Seconds(1.0f);
    EXPECT_FALSE(t.IsActive());
    // At 0.2 s OutQuad stands at 1 - 0.8 * 0.8 = 0.36, and one more frame makes it about 0.39. Had
    // the tween lived through the next second, the value would be 1.
    EXPECT_LT(v, 0.5f);
    EXPECT_GT(v, before - 1e-6f);
}

TEST(Tweens, HandlesStaySafeAfterTheEngineIsGone) {
    Tween t;
    {
        // The inner scope destroys the engine while the handle outside it lives on. Each call on
        // the handle afterwards, the chained setters included, has to do nothing.
        TweenWorld w;
        t = w.tweens.Move(w.a->transform(), Vec3{1, 0, 0}, 1.0f);
        EXPECT_TRUE(t.IsActive());
    }
    EXPECT_FALSE(t.IsActive());
    t.SetEase(Ease::Linear).OnComplete([] {}).Kill(true);
}

TEST(Tweens, ReusedSlotsDoNotAnswerOldHandles) {
    TweenWorld w;
    Tween first = w.tweens.Value(*w.a, 0, 1, 0.1f, nullptr);
    // Long enough for the first tween to finish, so its storage is free for the second one to
    // take. The old handle must then count as dead, and its Kill must not reach the newcomer.
    w.Seconds(0.5f);
    Tween second = w.tweens.Value(*w.a, 0, 1, 1.0f, nullptr);
    first.Kill();
    EXPECT_TRUE(second.IsActive());
    EXPECT_FALSE(first.IsActive());
}

TEST(Tweens, RotateTakesTheShortestWay) {
    TweenWorld w;
    w.a->transform().SetEulerAngles(Vec3{0, 350, 0});
    w.tweens.Rotate(w.a->transform(), Vec3{0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    w.Seconds(0.5f);
    const float yaw = w.a->transform().eulerAngles().y;
    // Halfway from 350 to 10 by the short side is 0, which may read as 0.01 or 359.99. DeltaAngle
    // treats both as close to 0, where a plain difference would not.
    EXPECT_NEAR(math::DeltaAngle(yaw, 0.0f), 0.0f, 0.05f);
    w.Seconds(0.5f);
    EXPECT_NEAR(w.a->transform().eulerAngles().y, 10.0f, 1e-3f);
}

struct JumpCase {
    int jumps;
    float at;
    float height;
};

TEST(Tweens, JumpHopsAsArcsAndZeroJumpsCountAsOne) {
    // A hop is a parabola, 4 * height * t * (1 - t): a quarter of the way through one hop that is
    // 4 * 2 * 0.25 * 0.75 = 1.5. With two hops, 0.25 s is the top of the first and 0.5 s is the
    // landing between them. The sideways motion stays linear throughout.
    const JumpCase cases[] = {
        {0, 0.5f, 2.0f},  {1, 0.5f, 2.0f}, {1, 0.25f, 1.5f},
        {2, 0.25f, 2.0f}, {2, 0.5f, 0.0f}, {0, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        TweenWorld w;
        w.tweens.Jump(w.a->transform(), Vec3{10, 0, 0}, 2.0f, c.jumps, 1.0f).SetEase(Ease::Linear);
        w.Seconds(c.at);
        const Vec3 p = w.a->transform().position();
        EXPECT_NEAR(p.y, c.height, 1e-3f) << c.jumps << " jumps at " << c.at;
        EXPECT_NEAR(p.x, 10.0f * c.at, 1e-3f);
    }
}

namespace {
// Records one shake in a world of its own. The seed is set before the tween is created, so the
// random numbers the shake draws depend on nothing else.
std::vector<Vec3> ShakePath(std::uint64_t seed, bool fadeOut) {
    TweenWorld w;
    w.e.random().Seed(seed);
    w.a->transform().SetLocalPosition(Vec3{1, 2, 3});
    w.tweens.ShakePosition(w.a->transform(), 2.0f, 2.0f, 10, 90.0f, false, fadeOut)
        .SetEase(Ease::Linear);
    std::vector<Vec3> path;
    // 150 frames are 2.5 s and the shake lasts 2 s, so the final entries show where the object
    // comes to rest.
    for (int i = 0; i < 150; ++i) {
        w.e.Tick(kFrame);
        path.push_back(w.a->transform().localPosition());
    }
    return path;
}
}  // namespace

TEST(Tweens, ShakeIsDeterministicAndEndsAtItsOrigin) {
    const std::vector<Vec3> one = ShakePath(7, true);
    EXPECT_EQ(one, ShakePath(7, true));
    EXPECT_NE(one, ShakePath(8, true));
    EXPECT_EQ(one.back(), (Vec3{1, 2, 3}));

    // The fade shrinks the swing: the last quarter stays far closer to the origin than the first.
    auto maxOffset = [&](size_t from, size_t to) {
        float m = 0;
        for (size_t i = from; i < to; ++i) m = std::max(m, math::Distance(one[i], Vec3{1, 2, 3}));
        return m;
    };
    // The strength of 2 bounds the distance from the origin, not each axis separately.
    EXPECT_LE(maxOffset(0, 120), 2.0f + 1e-3f);
    EXPECT_GT(maxOffset(0, 30), 1.0f);
    EXPECT_LT(maxOffset(90, 120), maxOffset(0, 30) * 0.5f);
}

TEST(Tweens, ShakeWithSnappingStaysOnWholeUnits) {
    TweenWorld w;
    // The object starts at zero, a whole position, so a whole offset gives a whole position as
    // well.
    w.tweens.ShakePosition(w.a->transform(), 1.0f, 3.0f, 10, 90.0f, true);
    for (int i = 0; i < 30; ++i) {
        w.e.Tick(kFrame);
        const Vec3 p = w.a->transform().localPosition();
        EXPECT_EQ(p, glm::round(p));
    }
}

TEST(Tweens, PropertyTweensOfComponentsAndGenericTargets) {
    TweenWorld w;
    auto& lamp = w.a->AddComponent<Light>(LightType::Point, 2.0f);
    auto& mesh = w.a->AddComponent<SkinnedMeshRenderer>(1);
    auto& holder = w.b->AddComponent<Recorder>();
    // A plain local that belongs to no component. The tween reaches it through the getter and
    // setter, and holder serves as the target that decides how long the tween lives.
    Color tint{1, 1, 1, 1};
    w.tweens.Intensity(lamp, 0.0f, 1.0f).SetEase(Ease::Linear);
    w.tweens.BlendShapeWeight(mesh, 0, 100.0f, 1.0f).SetEase(Ease::Linear);
    w.tweens
        .To(
            holder, [&] { return holder.last; }, [&](float v) { holder.last = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear);
    w.tweens
        .To(
            holder, [&] { return tint; }, [&](const Color& c) { tint = c; }, Color{0, 0, 0, 0},
            1.0f)
        .SetEase(Ease::Linear);
    w.Seconds(0.5f);
    EXPECT_NEAR(lamp.intensity(), 1.0f, 1e-3f);
    EXPECT_NEAR(mesh.GetBlendShapeWeight(0), 50.0f, 1e-2f);
    EXPECT_NEAR(holder.last, 0.0f, 1e-3f);  // from -1 to 1
    EXPECT_NEAR(tint.a, 0.5f, 1e-3f);
    w.Seconds(0.5f);
    // The end values are compared exactly, while the halfway ones above allow for rounding.
    EXPECT_EQ(lamp.intensity(), 0.0f);
    EXPECT_EQ(mesh.GetBlendShapeWeight(0), 100.0f);
    EXPECT_EQ(tint, (Color{0, 0, 0, 0}));
}

TEST(Tweens, CallbacksMayStartAndKillTweensSafely) {
    TweenWorld w;
    int chained = 0;
    // A completion that starts the next leg, many times over, and spawns enough extra tweens to
    // move the storage around while callbacks run.
    std::function<void()> leg = [&] {
        ++chained;
        // Completions 1 to 4 each start a move to z = 1 to 4 and the fifth starts none, so the
        // object rests at z = 4. The callback passes itself on by name, which is why it is a
        // std::function.
        if (chained < 5)
            w.tweens.Move(w.a->transform(), Vec3{0, 0, 0.0f + chained}, 0.1f).OnComplete(leg);
        for (int i = 0; i < 200; ++i) w.tweens.Value(*w.b, 0, 1, 0.05f, nullptr);
    };
    w.tweens.Move(w.a->transform(), Vec3{0, 0, 0}, 0.1f).OnComplete(leg);
    Tween self;
    // The lambda captures self by reference and runs no earlier than the next Tick, by which time
    // the assignment has filled the handle. The tween is thus killed from inside its own first
    // update.
    self = w.tweens.Value(*w.b, 0, 1, 1.0f, nullptr).OnUpdate([&] { self.Kill(); });
    w.Seconds(1.0f);
    EXPECT_EQ(chained, 5);
    EXPECT_EQ(w.a->transform().position().z, 4.0f);
    EXPECT_FALSE(self.IsActive());
    // The short extra tweens have finished too, so nothing created inside a callback is left
    // behind.
    EXPECT_EQ(w.tweens.activeCount(), 0);
}

TEST(Tweens, TweenStartedInAFrameStepsFromTheNextOne) {
    struct Starter : Component {
        GW_COMPONENT(Starter, Component);

        Tween t;
        void Start() override {
            // 0.1 s is 6 frames, so with linear easing the 6 units become exactly one unit a
            // frame. The ease can still be set on the next line because the first step has not
            // been taken.
            t = engine().ModuleOrCreate<TweenEngine>().LocalMove(transform(), Vec3{6, 0, 0}, 0.1f);
            t.SetEase(Ease::Linear);
        }
    };
    TweenWorld w;
    auto& s = w.a->AddComponent<Starter>();
    w.e.Tick(kFrame);  // Start runs and creates the tween; it does not move yet
    EXPECT_EQ(w.a->transform().localPosition().x, 0.0f);
    w.e.Tick(kFrame);
    // One unit means one step. If the tween had also advanced in the frame that created it, this
    // would be 2.
    EXPECT_NEAR(w.a->transform().localPosition().x, 1.0f, 1e-3f);
    EXPECT_TRUE(s.t.IsActive());
}

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <utility>

#include "PhysicsFixture.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace gw;
using gw::test::HookLog;
using Log_ = std::vector<std::string>;

namespace {

class TriggerTest : public gw::test::PhysicsFixture {
  protected:
    // A trigger box 2 wide at the origin and a small solid ball far on its left.
    void SetUp() override {
        PhysicsFixture::SetUp();
        zone = &Make("zone");
        zone->AddComponent<BoxCollider>(Vec3{2, 2, 2}).SetIsTrigger(true);
        zone->AddComponent<HookLog>(&zoneLog);
        ball = &Make("ball", {-5, 0, 0});
        ball->AddComponent<SphereCollider>(0.25f);
        ball->AddComponent<HookLog>(&ballLog);
    }
    // Moves the ball to x and runs one physics step.
    void BallAt(float x) {
        ball->transform().SetPosition({x, 0, 0});
        Step();
    }
    GameObject* zone = nullptr;
    GameObject* ball = nullptr;
    Log_ zoneLog, ballLog;
};

TEST_F(TriggerTest, EnterStayExitWhileMovingThrough) {
    BallAt(-3);
    BallAt(-1.1f);  // touching the face counts
    BallAt(0);
    BallAt(1);
    BallAt(3);
    BallAt(4);
    EXPECT_EQ(zoneLog, (Log_{"enter ball", "stay ball", "stay ball", "exit ball"}));
    EXPECT_EQ(ballLog, (Log_{"enter zone", "stay zone", "stay zone", "exit zone"}));
}

// Steps smaller than the slack the broadphase keeps around a moving collider: the ball enters
// and leaves at the zone's faces, and a ray meets it where it is, not where its box reaches.
TEST_F(TriggerTest, SmallStepsEnterAndLeaveAtTheFaces) {
    std::vector<std::string> events;  // "<event> at <x>"
    for (int i = 0; i < 64; ++i) {
        const float x = -1.6f + 0.05f * static_cast<float>(i);
        const size_t before = zoneLog.size();
        BallAt(x);
        for (size_t k = before; k < zoneLog.size(); ++k)
            if (zoneLog[k] != "stay ball")
                events.push_back(zoneLog[k] + " at " + std::to_string(std::lround(x * 100)));
        RaycastHit hit;
        ASSERT_TRUE(world().Raycast({x, 5, 0}, {0, -1, 0}, 10, LayerMask::Everything(), hit)) << x;
        // The zone is a trigger, so the ray meets the ball's top.
        EXPECT_EQ(hit.collider, ball->GetComponent<SphereCollider>()) << x;
        EXPECT_NEAR(hit.distance, 4.75f, 1e-3f) << x;
    }
    // Touching from x = -1.25 (the ball's radius off the face at -1) to 1.25.
    EXPECT_EQ(events, (std::vector<std::string>{"enter ball at -125", "exit ball at 130"}));
}

TEST_F(TriggerTest, DeactivatedInsideLeavesWithoutExitAndReentersWhenActive) {
    BallAt(0);
    BallAt(0.2f);
    ball->SetActive(false);
    Step(3);
    EXPECT_EQ(zoneLog, (Log_{"enter ball", "stay ball"}));
    ball->SetActive(true);
    EXPECT_EQ(zoneLog.size(), 2u);  // nothing before the next physics step
    Step();
    Step();
    EXPECT_EQ(zoneLog, (Log_{"enter ball", "stay ball", "enter ball", "stay ball"}));
    // The trigger itself switched off and on inside the ball: the same.
    zone->SetActive(false);
    Step();
    zone->SetActive(true);
    Step();
    EXPECT_EQ(zoneLog.back(), "enter ball");
    EXPECT_EQ(std::count(zoneLog.begin(), zoneLog.end(), "exit ball"), 0);
}

TEST_F(TriggerTest, DisabledColliderMeetsNothingButDisabledComponentsHear) {
    zone->GetComponent<HookLog>()->SetEnabled(false);
    BallAt(0);
    EXPECT_EQ(zoneLog, (Log_{"enter ball"}));
    ball->GetComponent<SphereCollider>()->SetEnabled(false);
    Step();
    EXPECT_EQ(zoneLog, (Log_{"enter ball"}));
}

TEST_F(TriggerTest, TriggersMeetTriggersAndControllers) {
    GameObject& other = Make("other", {5, 0, 0});
    other.AddComponent<SphereCollider>(0.5f).SetIsTrigger(true);
    Log_ otherLog;
    other.AddComponent<HookLog>(&otherLog);
    GameObject& player = Make("player", {0, 0, 8});
    player.AddComponent<CharacterController>(2.0f, 0.5f);
    Log_ playerLog;
    player.AddComponent<HookLog>(&playerLog);
    Step();
    EXPECT_TRUE(zoneLog.empty());
    other.transform().SetPosition({0.5f, 0, 0});
    player.transform().SetPosition({0, 0, 1.2f});
    Step();
    EXPECT_EQ(zoneLog, (Log_{"enter other", "enter player"}));
    EXPECT_EQ(otherLog, (Log_{"enter zone"}));
    EXPECT_EQ(playerLog, (Log_{"enter zone"}));
}

TEST_F(TriggerTest, ChildTriggerCarriedByMovingParentAndKinematicBody) {
    GameObject& cart = Make("cart", {-6, 0, 0});
    cart.AddComponent<Rigidbody>().SetIsKinematic(true);
    GameObject& sensor = Make("sensor", {-6, 0, 0}, &cart.transform());
    sensor.AddComponent<SphereCollider>(0.3f).SetIsTrigger(true);
    Log_ cartLog;
    cart.AddComponent<HookLog>(&cartLog);
    Step();
    cart.transform().SetPosition({0, 0, 0});
    Step();
    // The body's object hears what its child's trigger meets.
    EXPECT_EQ(cartLog, (Log_{"enter zone"}));
    EXPECT_EQ(zoneLog, (Log_{"enter sensor"}));
}

TEST_F(TriggerTest, IgnoredLayersDoNotMeet) {
    const int player = LayerMask::NameToLayer("Player");
    ball->SetLayer(player);
    world().IgnoreLayerCollision(player, 0);
    BallAt(0);
    EXPECT_TRUE(zoneLog.empty());
    world().IgnoreLayerCollision(player, 0, false);
    Step();
    EXPECT_EQ(zoneLog, (Log_{"enter ball"}));
}

// A hook that switches its own object off when something enters: later events of the same
// step for that object are dropped, and no exit follows.
struct OneShot : Component {
    GW_COMPONENT(OneShot, Component);

    void OnTriggerEnter(Collider&) override { gameObject().SetActive(false); }
};

TEST_F(TriggerTest, HookThatDeactivatesStopsFurtherEvents) {
    zone->AddComponent<OneShot>();
    GameObject& second = Make("second", {0.5f, 0, 0});
    second.AddComponent<SphereCollider>(0.25f);
    ball->transform().SetPosition({0, 0, 0});
    Step();
    Step();
    EXPECT_EQ(zoneLog, (Log_{"enter ball"}));
    EXPECT_EQ(ballLog, (Log_{"enter zone"}));
    EXPECT_FALSE(zone->activeSelf());
}

// Colliders that do not move keep their pairs between steps without a fresh test, so a change
// that moves nothing (a new size, another layer) must still reach the next step.
TEST_F(TriggerTest, ResizeAndLayerChangeWithoutMovingAreSeenAtTheNextStep) {
    const int player = LayerMask::NameToLayer("Player");
    world().IgnoreLayerCollision(player, 0);
    auto& box = *zone->GetComponent<BoxCollider>();
    BallAt(0.8f);
    box.SetSize({1, 1, 1});  // its face now 5 cm short of the ball
    Step();
    box.SetSize({2, 2, 2});
    Step();
    ball->SetLayer(player);
    Step();
    ball->SetLayer(0);
    Step();
    Step();
    EXPECT_EQ(zoneLog, (Log_{"enter ball", "exit ball", "enter ball", "exit ball", "enter ball",
                             "stay ball"}));
}

// Takes the two ends of an overlap and no stays.
struct EndsOnly : Component {
    GW_COMPONENT(EndsOnly, Component);

    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
    int enters = 0, exits = 0;
};

TEST_F(TriggerTest, StaysReachTheirTakersWhileTheEndsReachEveryone) {
    auto& ends = zone->AddComponent<EndsOnly>();
    BallAt(0);
    Step(5);  // nothing moves: the pair stays without a fresh test
    BallAt(4);
    EXPECT_EQ(zoneLog, (Log_{"enter ball", "stay ball", "stay ball", "stay ball", "stay ball",
                             "stay ball", "exit ball"}));
    EXPECT_EQ(ends.enters, 1);
    EXPECT_EQ(ends.exits, 1);
    EXPECT_FALSE(ends.hearsTriggerStay());
    EXPECT_TRUE(zone->GetComponent<HookLog>()->hearsTriggerStay());
    // A later visit still reaches both.
    BallAt(0);
    BallAt(4);
    EXPECT_EQ(ends.enters, 2);
    EXPECT_EQ(ends.exits, 2);
}

// Whether anyone takes a collider's stays is remembered between steps: a taker that arrives
// later, on the object or as the body's object again, hears the next stay.
TEST_F(TriggerTest, ALaterStayTakerHearsTheNextStay) {
    zone->SetActive(false);
    ball->SetActive(false);
    GameObject& pad = Make("pad", {0, 0, 0});
    pad.AddComponent<BoxCollider>(Vec3{2, 2, 2}).SetIsTrigger(true);
    pad.AddComponent<EndsOnly>();
    GameObject& rock = Make("rock", {-5, 0, 0});
    rock.AddComponent<SphereCollider>(0.25f);
    rock.AddComponent<EndsOnly>();
    GameObject& cart = Make("cart", {0, 0, 6});
    auto& body = cart.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    Log_ cartLog;
    cart.AddComponent<HookLog>(&cartLog);
    GameObject& wheel = Make("wheel", {0, 0, 6}, &cart.transform());
    wheel.AddComponent<SphereCollider>(0.25f);
    rock.transform().SetPosition({0.5f, 0, 0});
    cart.transform().SetPosition({-0.5f, 0, 0});
    Step(3);
    EXPECT_EQ(cartLog, (Log_{"enter pad", "stay pad", "stay pad"}));
    Log_ rockLog;
    rock.AddComponent<HookLog>(&rockLog);
    body.SetEnabled(false);  // the wheel is a collider of its own now: the cart hears nothing
    Step();
    body.SetEnabled(true);
    Step();
    EXPECT_EQ(rockLog, (Log_{"stay pad", "stay pad"}));
    EXPECT_EQ(cartLog, (Log_{"enter pad", "stay pad", "stay pad", "stay pad"}));
}

// Keeps the set of colliders its object overlaps from the enter and exit it hears, and counts
// stays for pairs it does not hold.
struct Overlaps : Component {
    GW_COMPONENT(Overlaps, Component);

    void OnTriggerEnter(Collider& o) override { wrong += !inside.insert(&o).second; }
    void OnTriggerStay(Collider& o) override { wrong += !inside.contains(&o); }
    void OnTriggerExit(Collider& o) override { wrong += inside.erase(&o) != 1; }
    std::set<const Collider*> inside;
    int wrong = 0;
};

// Spheres wander at random, a few at a time, among spheres that stay put: after every step the
// pairs each one holds are exactly those that overlap, whichever side moved.
TEST_F(TriggerTest, PairsFollowRandomMovesOfAFewAmongMany) {
    struct Ball {
        GameObject* object;
        SphereCollider* collider;
        Overlaps* overlaps;
    };
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-4, 4), size(0.3f, 1.2f);
    std::vector<Ball> balls;
    for (int i = 0; i < 40; ++i) {
        GameObject& o = Make("b" + std::to_string(i), {coord(rng), 0, coord(rng)});
        auto& c = o.AddComponent<SphereCollider>(size(rng));
        c.SetIsTrigger(i % 3 == 0);
        balls.push_back({&o, &c, &o.AddComponent<Overlaps>()});
    }
    zone->SetActive(false);
    ball->SetActive(false);
    int checked = 0;
    for (int step = 0; step < 60; ++step) {
        for (int k = 0; k < 3; ++k) {
            Ball& b = balls[rng() % balls.size()];
            b.object->transform().SetPosition({coord(rng), 0, coord(rng)});
        }
        if (step % 10 == 5) balls[rng() % balls.size()].collider->SetRadius(size(rng));
        Step();
        for (size_t i = 0; i < balls.size(); ++i)
            for (size_t j = i + 1; j < balls.size(); ++j) {
                const Ball &a = balls[i], &b = balls[j];
                if (!a.collider->isTrigger() && !b.collider->isTrigger()) continue;
                const float gap = glm::length(a.object->transform().position() -
                                              b.object->transform().position()) -
                                  a.collider->radius() - b.collider->radius();
                if (std::abs(gap) < 1e-3f) continue;  // too close to call
                const bool expected = gap < 0;
                EXPECT_EQ(a.overlaps->inside.contains(b.collider), expected)
                    << "step " << step << " pair " << i << "," << j;
                EXPECT_EQ(b.overlaps->inside.contains(a.collider), expected)
                    << "step " << step << " pair " << i << "," << j;
                ++checked;
            }
    }
    for (const Ball& b : balls) EXPECT_EQ(b.overlaps->wrong, 0);
    EXPECT_GT(checked, 1000);
}

TEST_F(TriggerTest, DestroyedWhileInsideSendsNoExit) {
    BallAt(0);
    engine.Destroy(ball);  // at the end of the next frame, after its physics step
    Step(3);
    EXPECT_EQ(zoneLog, (Log_{"enter ball", "stay ball"}));
    EXPECT_EQ(world().triggerPairCount(), 0);
}

}  // namespace

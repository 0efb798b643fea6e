/*
 * Gives physics tests a running Engine with an active scene, and helpers to place objects, advance
 * time and record hook calls. SetUp loads the scene first, because Make creates its objects in the
 * active one.
 */
#pragma once
// A loaded empty scene to place colliders in, and a recorder of the trigger and contact hooks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace gw::test {

class PhysicsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.scenes().Register("S", 0, [](Scene&) {});
        engine.scenes().LoadNow("S");
    }
    GameObject& Make(const std::string& name, const Vec3& pos = Vec3{0, 0, 0},
                     Transform* parent = nullptr) {
        GameObject& o = engine.scenes().activeScene()->CreateObject(name, parent);
        // Sets the world position, also for an object with a parent, so tests can give scene
        // coordinates directly.
        o.transform().SetPosition(pos);
        return o;
    }
    PhysicsWorld& world() { return engine.ModuleOrCreate<PhysicsWorld>(); }
    void Step(int n = 1) {
        // Each tick lasts exactly one fixed step.
        for (int i = 0; i < n; ++i) engine.Tick(engine.time().fixedDeltaTime);
    }

    // A new fixture object is made for each test, so no colliders carry over.
    Engine engine;
};

// Records "<hook> <other>" for every trigger and contact hook its object receives.
struct HookLog : Component {
    GW_COMPONENT(HookLog, Component);

    explicit HookLog(std::vector<std::string>* out) : log(out) {}
    void OnTriggerEnter(Collider& o) override { log->push_back("enter " + o.gameObject().name()); }
    void OnTriggerStay(Collider& o) override { log->push_back("stay " + o.gameObject().name()); }
    void OnTriggerExit(Collider& o) override { log->push_back("exit " + o.gameObject().name()); }
    void OnCollisionEnter(const Collision& c) override {
        log->push_back("contact " + c.gameObject().name());
    }
    // Not owned: the test's vector must outlive this component.
    std::vector<std::string>* log;
};

inline void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace gw::test

// The small player components: the camera shake, the plain drag turner and the walk-into
// remover.

#include <gtest/gtest.h>

#include "PlayerTestScene.h"
#include "engine/motion/TweenEngine.h"
#include "engine/ui/PointerEventData.h"
#include "player/CameraShake.h"
#include "player/ProccessRaycastPlayer.h"
#include "player/RotationCamera.h"

// Runs three player components on simulated frames and checks where the transforms or objects end
// up. The shake and the remover use the full player scene, because they need its camera rig or a
// character that can walk into a volume; the drag turner gets a bare scene and has OnDrag called
// directly. Scene builders fill the captured pointers, so these are valid only after the load.
TEST(CameraShake, ShakesTheCameraForTwoSecondsAndComesBack) {
    PlayerTestScene scene;
    scene.Load();
    ASSERT_EQ(CameraShake::instance, scene.rig.cameraShake);
    gw::Transform& pivot = scene.rig.camera0->transform();
    const gw::Vec3 rest = pivot.localPosition();
    CameraShake::instance->ShakeCamera();
    float farthest = 0;
    // The greatest distance is kept because a shaking camera can be near its rest position in any
    // single frame.
    for (int i = 0; i < 60; ++i) {
        scene.rt.Frame();
        farthest = std::max(farthest, glm::length(pivot.localPosition() - rest));
    }
    EXPECT_GT(farthest, 0.3f);
    scene.rt.AdvanceSeconds(1.1);
    EXPECT_LT(glm::length(pivot.localPosition() - rest), 1e-4);
    // Being near rest could be chance in mid-shake; no running tween shows it has ended.
    EXPECT_FALSE(scene.rt.engine().ModuleOrCreate<gw::TweenEngine>().IsTweening(pivot));
}

TEST(RotationCamera, TurnsByAFifthOfTheDragFromWhereItStarted) {
    gw::TestRuntime rt;
    RotationCamera* turner = nullptr;
    gw::Transform* model = nullptr;
    rt.Register("S", 0, [&](gw::Scene& s) {
        gw::GameObject& m = s.CreateObject("Model");
        m.transform().SetEulerAngles({10, 30, 0});
        model = &m.transform();
        turner = &s.CreateObject("Turner").AddComponent<RotationCamera>();
        turner->playerTransform = model;
    });
    rt.Load("S");
    rt.Frame();
    gw::PointerEventData e;
    e.delta = {50, -25};
    turner->OnDrag(e);
    turner->OnDrag(e);
    // Each drag adds a fifth of its delta: 50 gives 10 and -25 gives -5, so two make 20 and -10.
    // Both are subtracted from the starting angles: pitch 10 + 10 = 20, yaw 30 - 20 = 10.
    EXPECT_FLOAT_EQ(turner->delta, 20);
    EXPECT_FLOAT_EQ(turner->delta2, -10);
    const gw::Vec3 euler = model->eulerAngles();
    EXPECT_NEAR(euler.x, 20, 1e-3);
    EXPECT_NEAR(euler.y, 10, 1e-3);
}

TEST(ProccessRaycastPlayer, VanishesWhenThePlayerWalksIn) {
    PlayerTestScene scene;
    gw::GameObject* thing = nullptr;
    gw::GameObject* other = nullptr;
    scene.extra = [&](gw::Scene& s) {
        thing = &PlayerTestScene::Volume(s, "Thing", "Untagged", {10, 1, 0});
        thing->AddComponent<ProccessRaycastPlayer>();
        // A crate standing in it from the start is not the player: it stays.
        other = &PlayerTestScene::Box(s, "Crate", {10, 1, 0}, {0.5f, 0.5f, 0.5f}, "Default");
    };
    scene.Load();
    scene.rt.AdvanceSeconds(0.1);
    EXPECT_TRUE(thing->activeSelf());
    scene.Teleport({10, 0.05f, 0});
    scene.rt.Frames(3);
    EXPECT_FALSE(thing->activeSelf());
}

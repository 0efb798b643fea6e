// Chapter two's level as the game scene builds it: checks of the layout that the interaction
// ray depends on.

#include <gtest/gtest.h>

#include <string>

#include "boot/Pref.h"
#include "enemies/RaoChanController.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/motion/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/services/Services.h"
#include "level/Map2.h"
#include "level/MapController.h"
#include "mechanisms/ViTri.h"
#include "player/PlayerMovement.h"
#include "scenes/GameSceneBuilders.h"
#include "services/GameServices.h"
#include "testing/TestRuntime.h"
#include "ui/EventUi.h"

namespace {

struct PlayingScene {
    gw::TestRuntime rt;
    Map2* map = nullptr;
    explicit PlayingScene(int point) {
        ServicesOf(rt.engine());
        Pref::SetPointSave(rt.engine(), point);
        Pref::SetCheckSave(rt.engine(), 1);
        rt.Register("Playing", 2, BuildPlayingScene);
        rt.Load("Playing");
        rt.Frames(2);
        map = MapController::Ins ? MapController::Ins->Map2 : nullptr;
    }
};

// What the interaction ray meets when it comes at `target` from the front of the shelf (south)
// and a little from the side, as a player aiming from the room does.
std::string MetFromTheRoom(gw::Engine& e, const gw::Vec3& target, float side) {
    const gw::Vec3 eye = target + gw::Vec3{side, 0.4f, -1.6f};
    gw::RaycastHit hit;
    if (!gw::Physics::Raycast(e, eye, glm::normalize(target - eye), hit, 6.0f,
                              gw::LayerMask::GetMask("Default")))
        return "";
    return hit.collider->gameObject().name();
}

// While a shelf book is carried the positions show; a taken position must hide behind the book
// standing there, or the selection sticks on it (the book cannot go there) and the player's aim
// never reaches the free position next to it.
TEST(Chapter2LevelTest, CarriedBookRayFindsOnlyFreeShelfPositions) {
    PlayingScene w(4);
    ASSERT_NE(w.map, nullptr);
    ASSERT_NE(w.map->ViTris, nullptr);
    w.map->ViTris->SetActive(true);
    w.rt.Frames(2);
    int free = 0;
    int taken = 0;
    for (int kind = 1; kind <= 3; ++kind) {
        const std::vector<ViTri*>* positions = w.map->Positions(kind);
        ASSERT_NE(positions, nullptr);
        for (ViTri* v : *positions) {
            ASSERT_NE(v, nullptr);
            const gw::Vec3 at = v->transform().position();
            for (const float side : {-0.6f, 0.0f, 0.6f}) {
                const std::string met = MetFromTheRoom(w.rt.engine(), at, side);
                SCOPED_TRACE(v->gameObject().name() + " from the side " + std::to_string(side));
                if (v->IsNull) {
                    EXPECT_EQ(met, v->gameObject().name());
                } else {
                    EXPECT_EQ(met.rfind("Book_h", 0), 0u) << "met '" << met << "'";
                }
            }
            ++(v->IsNull ? free : taken);
        }
    }
    EXPECT_EQ(free, 3);
    EXPECT_EQ(taken, 9);
}

}  // namespace

// The buffalo's ram bends the pen's fence over a second: the fence's mesh needs the blend
// shape the bend drives.
TEST(Chapter2LevelTest, RammedFenceBends) {
    PlayingScene w(5);
    ASSERT_NE(w.map, nullptr);
    ASSERT_NE(w.map->RaoChanController, nullptr);
    gw::SkinnedMeshRenderer* mesh = w.map->RaoChanController->SkinnedMeshRenderer;
    ASSERT_NE(mesh, nullptr);
    ASSERT_GE(mesh->blendShapeCount(), 1);
    w.map->RaoChanController->SetAttackCua();
    w.rt.Frames(90);
    EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(0), 100.0f);
}

// A carried book walks with the character: its own animator, found by the book's number.
TEST(Chapter2LevelTest, CarriedBookAnimatesWithTheCharacter) {
    PlayingScene w(4);
    ASSERT_NE(EventUi::instance, nullptr);
    const std::vector<PlayerMovement*> movers = w.rt.engine().FindObjectsOfType<PlayerMovement>();
    ASSERT_EQ(movers.size(), 1u);
    PlayerMovement& pm = *movers[0];
    ASSERT_EQ(pm.SachsController.size(), 6u);
    EventUi::instance->idSach = 3;
    pm.SetAni(PlayerMovement::kWalk);
    w.rt.Frames(1);
    EXPECT_EQ(pm.SachsController[3]->GetInteger("status"), PlayerMovement::kWalk);
    EXPECT_EQ(pm.SachsController[2]->GetInteger("status"), PlayerMovement::kStand);
    // Put down, the book keeps its last state: only the carried one follows.
    EventUi::instance->idSach = -1;
    pm.SetAni(PlayerMovement::kStand);
    EXPECT_EQ(pm.SachsController[3]->GetInteger("status"), PlayerMovement::kWalk);
}

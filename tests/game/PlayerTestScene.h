#pragma once
// A small game-scene fixture for the player's components: a floor on the level layer, the
// chapter holders (chapter two's carries the robot's flag), the level controller and the
// interaction controller, and the real player rig standing at the origin. Cases add what they
// need through `extra` before `Load`.

#include <functional>

#include "enemies/ProccessBotMap2.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/motion/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "level/GameController.h"
#include "level/Map2.h"
#include "level/MapController.h"
#include "player/PlayerMovement.h"
#include "player/ProccessPlayer.h"
#include "player/SetCamControl.h"
#include "scenes/PlayerRig.h"
#include "testing/TestRuntime.h"
#include "ui/EventUi.h"

struct PlayerTestScene {
    explicit PlayerTestScene(float dt = 1.0f / 60.0f) : rt(dt) {}

    gw::TestRuntime rt;
    PlayerRigRefs rig;
    Map2* map2 = nullptr;
    GameController* gc = nullptr;
    EventUi* eventUi = nullptr;
    std::function<void(gw::Scene&)> extra;

    // A solid box on `layer`.
    static gw::GameObject& Box(gw::Scene& s, const char* name, gw::Vec3 pos, gw::Vec3 size,
                               const char* layer = "wall") {
        gw::GameObject& go = s.CreateObject(name);
        go.SetLayer(gw::LayerMask::NameToLayer(layer));
        go.transform().SetPosition(pos);
        go.AddComponent<gw::BoxCollider>(size);
        return go;
    }
    // A trigger volume with a tag.
    static gw::GameObject& Volume(gw::Scene& s, const char* name, const char* tag, gw::Vec3 pos,
                                  gw::Vec3 size = {2, 3, 2}) {
        gw::GameObject& go = s.CreateObject(name);
        go.SetTag(tag);
        go.transform().SetPosition(pos);
        go.AddComponent<gw::BoxCollider>(size).SetIsTrigger(true);
        return go;
    }

    void Load() {
        rt.Register("S", 0, [this](gw::Scene& s) {
            Box(s, "Floor", {0, -0.5f, 0}, {400, 1, 400});
            gw::GameObject& maps = s.CreateObject("MapController");
            MapController& mc = maps.AddComponent<MapController>();
            gw::GameObject& holder = s.CreateObject("Map2", &maps.transform());
            map2 = &holder.AddComponent<Map2>();
            mc.Map2 = map2;
            // The robot's detection zone, whose flag the movement writes in every chapter.
            map2->BotMap =
                &s.CreateObject("BotMap", &holder.transform()).AddComponent<ProccessBotMap2>();
            holder.SetActive(false);
            gc = &s.CreateObject("GameController").AddComponent<GameController>();
            eventUi = &s.CreateObject("EventUi").AddComponent<EventUi>();
            rig = BuildPlayerRig(s);
            gc->playerMovement = rig.playerMovement;
            gc->ProccessPlayer = rig.proccessPlayer;
            gc->setCam = rig.setCam;
            gc->ProccessRayCast = rig.proccessRayCast;
            eventUi->ProccessRayCast = rig.proccessRayCast;
            if (extra) extra(s);
        });
        rt.Load("S");
        rt.Frame();
    }

    gw::Vec3 PlayerPos() const { return rig.player->transform().position(); }
    void Teleport(gw::Vec3 p) { rig.player->transform().SetPosition(p); }
    // Keyboard steering (the A key switches the character to it for good).
    void UseKeyboard() { rt.TapKey(gw::KeyCode::A); }
    int Status() const { return rig.ani->GetInteger("status"); }
};

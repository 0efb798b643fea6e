/*
 * `Update` runs the tap cast when a press began this frame, then the view cast while `IsRun`
 * holds. Both write `ray`, `hit` and `checkRayCast`, so these describe whichever cast ran last.
 * `CheckInteract` is the latch: `ViewRay` sets it before calling a handler from `actions`, and
 * `DropSelection` clears it. The handlers look up the interface through `GameContext` at each
 * call, so a part of it may be absent.
 */
#include "player/ProccessRayCast.h"

#include <optional>

#include "boot/Tag.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "level/GameContext.h"
#include "level/GameController.h"
#include "level/Map3.h"
#include "mechanisms/Items.h"
#include "puzzles/ProccessMinigame3_3.h"
#include "ui/EventUi.h"
#include "ui/UiManager.h"

namespace {

// Where the primary pointer went down this frame, if it did: a new touch, or the mouse's
// first button when no finger is on the screen.
std::optional<gw::Vec2> PointerDown(const gw::Input& in) {
    for (const gw::Touch& t : in.touches())
        if (t.phase == gw::TouchPhase::Began) return t.position;
    // A finger resting on the screen rules the mouse out, even if that touch began in an earlier
    // frame.
    if (in.touchCount() == 0 && in.GetMouseButtonDown(0)) return in.mousePosition();
    return std::nullopt;
}

}  // namespace

void ProccessRayCast::Start() {
    layerMask = gw::LayerMask::GetMask("Default");
    layerMask2 = gw::LayerMask::GetMask("Controller");
    wallMask = gw::LayerMask::GetMask("wall");
    CheckInteract = false;
    // `emplace` leaves an existing key untouched, so the table is emptied first for these handlers
    // to take effect.
    actions.clear();
    actions.emplace(Tag::Item, [this](gw::Transform& t) { ProccessItems(t); });
    actions.emplace(Tag::DroneMove, [this](gw::Transform& t) { DroneMove(t); });
    actions.emplace(Tag::DroneOpen2, [this](gw::Transform& t) { DroneMove(t); });
}

void ProccessRayCast::Update() {
    TapRay();
    if (IsRun) ViewRay();
}

void ProccessRayCast::TapRay() {
    const std::optional<gw::Vec2> down = PointerDown(engine().input());
    if (!down) return;
    gw::Camera* cam = gw::Camera::main(engine());
    if (!cam) return;
    ray = cam->ViewportPointToRay(cam->ScreenToViewportPoint(*down));
    checkRayCast = gw::Physics::Raycast(engine(), ray, hit, kTapDistance, layerMask2);
    if (!checkRayCast) return;
    Map3* map = GameContext::Of(engine()).map3();
    if (map && map->MiniGame3)
        map->MiniGame3->GetJoy();
    else
        gw::Log::Warning("ProccessRayCast: a control was tapped, but there is no claw machine");
}

void ProccessRayCast::ViewRay() {
    gw::Camera* cam = gw::Camera::main(engine());
    if (!cam) return;
    ray = cam->ViewportPointToRay({0.5f, 0.5f});
    // Both masks go into one cast so that the nearest hit decides. With a door panel at 2 units
    // and an item at 3, `hit` is the panel, which the next check turns into a miss; casting
    // against `layerMask` alone would reach the item.
    checkRayCast = gw::Physics::Raycast(engine(), ray, hit, distance, layerMask | wallMask);
    // Geometry first: the ray met nothing it could select (and nothing behind it counts).
    if (checkRayCast && wallMask.Contains(hit.collider->gameObject().layer())) checkRayCast = false;
    if (checkRayCast) {
        gw::GameObject& obj = hit.collider->gameObject();
        const std::optional<Tag> objTag = TagOf(obj);
        // Untagged solids on "Default" neither select nor drop, nor does a tag that names
        // nothing (told once per object looked at).
        if (!objTag) {
            if (unknownTagged_.get() != &obj) LogUnknownTag("ProccessRayCast", obj);
            unknownTagged_ = gw::Ref<gw::GameObject>(&obj);
            return;
        }
        const auto it = actions.find(*objTag);
        if (it == actions.end() || !it->second) return;
        // The handler runs once per selection, not on each frame the object stays in view.
        if (CheckInteract) return;
        selection = &obj.transform();
        tag = obj.tag();
        CheckInteract = true;
        // The copy keeps the function alive while it runs, even if the handler changes `actions`.
        const Handler handler = it->second;
        handler(*selection);
    } else if (CheckInteract) {
        // Reached only on the first miss after a selection, because dropping clears
        // `CheckInteract`.
        DropSelection();
    }
}

// `selection` and `tag` keep their last values here, so only `CheckInteract` tells whether they
// are current.
void ProccessRayCast::DropSelection() {
    const GameContext& level = GameContext::Of(engine());
    if (EventUi* ui = level.events()) {
        ui->idItem = -1;
        ui->item = nullptr;
        ui->openDoor = nullptr;
    }
    if (UiManager* hud = level.hud()) {
        hud->Hide_BtnInteract();
        hud->DisPlayBtn_DroneMove(false);
    }
    CheckInteract = false;
}

void ProccessRayCast::ProccessItems(gw::Transform& select) {
    if (EventUi* events = GameContext::Of(engine()).events())
        events->SetItem(select);
    else
        gw::Log::Warning("ProccessRayCast: no interaction controller for '{}'",
                         select.gameObject().name());
}

void ProccessRayCast::DroneMove(gw::Transform& select) {
    const GameContext& level = GameContext::Of(engine());
    const GameController* gc = level.level();
    // Until `CheckDrone` is set on the level controller, a pad changes neither the shared item nor
    // the button.
    if (!gc || !gc->CheckDrone) return;
    if (EventUi* events = level.events())
        events->item = select.gameObject().GetComponent<gw::Items>();
    if (UiManager* hud = level.hud()) hud->DisPlayBtn_DroneMove(true);
}

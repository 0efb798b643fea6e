#pragma once
// Interaction targeting: each frame a ray from the middle of the view, `distance` units long
// against the layer "Default", selects the first interactable object it meets and hands it to
// the interaction handlers (which show the interact button), or offers a drone pad to the
// drone-move button. The level's geometry (walls, floors, ceilings, furniture and door panels,
// on the layer "wall") stops the ray: a ray whose first hit is geometry has met nothing, so
// nothing is ever selected through a wall or a closed door, and looking at a wall drops the
// selection. Otherwise the selection lasts until the ray meets nothing: looking from an item
// at another item, or at something solid on "Default" that is not interactable, keeps it. A tap
// on the screen is also cast against the layer "Controller" for the claw machine's controls.
//
// The level controller and `EventUi` reach the scene's one instance through their fields
// `ProccessRayCast`.

#include <functional>
#include <string>
#include <unordered_map>

#include "boot/Tag.h"
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace gw {
class Transform;
}

class ProccessRayCast : public gw::Behaviour {
    GW_COMPONENT(ProccessRayCast, gw::Behaviour);

  public:
    using Handler = std::function<void(gw::Transform&)>;

    // An object is selected.
    bool CheckInteract = false;
    // The last ray hit something.
    bool checkRayCast = false;
    // The view ray is cast each frame.
    bool IsRun = true;
    gw::Transform* cameraPl = nullptr;
    float distance = 6.0f;
    // Collider tag -> what to do with a newly selected object.
    std::unordered_map<Tag, Handler> actions;
    int checkFirstGet = 0;
    // "Default", for the view ray; "Controller", for the tap ray.
    gw::LayerMask layerMask;
    gw::LayerMask layerMask2;
    // The level's geometry ("wall"), which stops the view ray.
    gw::LayerMask wallMask;
    // The selected object's tag and transform.
    std::string tag;
    gw::RaycastHit hit;
    gw::Transform* selection = nullptr;
    gw::Ray ray;

    // Length of the tap ray.
    static constexpr float kTapDistance = 6.0f;

    ProccessRayCast() = default;

    void Start() override;
    void Update() override;

    // The handlers of the table.
    void ProccessItems(gw::Transform& select);
    void DroneMove(gw::Transform& select);

    // One cast of the view ray and its selection rules.
    void ViewRay();
    // Drops the current selection and hides the buttons it showed.
    void DropSelection();

  private:
    void TapRay();

    // The last object looked at whose tag names nothing, so that it is logged once, not every
    // frame it stays in view.
    gw::Ref<gw::GameObject> unknownTagged_;
};

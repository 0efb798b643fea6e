/*
 * Finds the point the camera is aimed at. SetRayCast and SetRayCast2 share Cast and store the
 * point in target; the first also looks for a BiaDan on the struck object. A miss returns the zero
 * vector and leaves target at its previous value, so a caller cannot tell a miss from a hit at the
 * origin.
 */
#include "mechanisms/RayCastGun.h"

#include "boot/Tag.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "mechanisms/BiaDan.h"

void RayCastGun::Start() {
    layerMask = gw::LayerMask::GetMask("line", "wall", "Default");
}

bool RayCastGun::Cast(gw::RaycastHit& hit) {
    gw::Camera* cam = gw::Camera::main(engine());
    if (!cam) {
        gw::Log::Warning("RayCastGun: no main camera to aim with");
        return false;
    }
    // The mask is set when the scene starts; a gun used before that still sees the walls.
    if (layerMask == gw::LayerMask::Nothing())
        layerMask = gw::LayerMask::GetMask("line", "wall", "Default");
    return gw::Physics::Raycast(engine(), cam->ViewportPointToRay({0.5f, 0.5f}), hit, kRange,
                                layerMask);
}

gw::Vec3 RayCastGun::SetRayCast(BiaDan*& bd) {
    // Cleared before the cast, so that a miss does not leave the caller's earlier target in place.
    bd = nullptr;
    gw::RaycastHit hit;
    if (!Cast(hit)) return {0, 0, 0};
    target = hit.point;
    gw::GameObject& struck = hit.collider->gameObject();
    if (HasTag(struck, Tag::BiaDan)) bd = struck.GetComponent<BiaDan>();
    return hit.point;
}

gw::Vec3 RayCastGun::SetRayCast2() {
    gw::RaycastHit hit;
    if (!Cast(hit)) return {0, 0, 0};
    target = hit.point;
    return hit.point;
}

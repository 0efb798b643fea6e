/*
 * Ties one object's box to the navigation world: enabling registers it, disabling or destruction
 * takes it out, and the setters report changes in between. A change made while unregistered is
 * only stored. The box is read afresh on each call, a collider's values coming first.
 */
#include "engine/navigation/NavMeshWalkable.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"

namespace gw {

NavMeshWalkable::NavMeshWalkable(bool walkable) : walkable_(walkable) {}

NavMeshWalkable::~NavMeshWalkable() {
    if (world_) world_->Unregister(*this);
}

void NavMeshWalkable::SetWalkable(bool w) {
    if (w == walkable_) return;
    walkable_ = w;
    MarkDirty();
}

void NavMeshWalkable::SetSize(const Vec3& s) {
    // NaN compares false with 0, so only the finite test catches it. Zero is accepted; a refused
    // size leaves the old one.
    if (!(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z)) || s.x < 0 || s.y < 0 ||
        s.z < 0) {
        Log::Warning("NavMeshWalkable on '{}': size ({}, {}, {}) refused", name(), s.x, s.y, s.z);
        return;
    }
    size_ = s;
    MarkDirty();
}

void NavMeshWalkable::SetCenter(const Vec3& c) {
    center_ = c;
    MarkDirty();
}

Vec3 NavMeshWalkable::boxSize() const {
    const BoxCollider* box = gameObject().GetComponent<BoxCollider>();
    // While a collider is present, size_ is ignored and SetSize does not alter the box.
    return box ? box->size() : size_;
}

Vec3 NavMeshWalkable::boxCenter() const {
    const BoxCollider* box = gameObject().GetComponent<BoxCollider>();
    return box ? box->center() : center_;
}

void NavMeshWalkable::WorldCorners(Vec3 (&out)[8]) const {
    const Vec3 h = boxSize() * 0.5f;
    const Vec3 center = boxCenter();
    int i = 0;
    // x varies fastest, then z, then y, so out[5] is the +x, -z, +y corner.
    for (float y : {-h.y, h.y})
        for (float z : {-h.z, h.z})
            for (float x : {-h.x, h.x})
                out[i++] = transform().TransformPoint(center + Vec3{x, y, z});
}

void NavMeshWalkable::OnEnable() {
    engine().ModuleOrCreate<NavigationWorld>().Register(*this);
}

void NavMeshWalkable::OnDisable() {
    if (world_) world_->Unregister(*this);
}

void NavMeshWalkable::MarkDirty() {
    if (world_) world_->MarkChanged(*this);
}

}  // namespace gw

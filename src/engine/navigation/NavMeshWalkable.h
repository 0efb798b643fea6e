#pragma once
// Marks an object's box as navigation geometry. A walkable box contributes its upward faces to
// the walkable mesh; an obstacle box (walkable = false) is solid to the mesh build, so the floor
// under and around it (by the agents' radius) is cut away. The box is the object's box collider
// when it has one (floors and walls are marked, not described twice), otherwise `size` around
// `center` in the object's local space (so the transform's scale and rotation apply).
//
// Enabling, disabling, activating, deactivating, moving the object or changing the box marks the
// navigation world dirty; it rebuilds at most once a frame.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace gw {

class BoxCollider;

class NavigationWorld;

class NavMeshWalkable : public Component {
    GW_COMPONENT(NavMeshWalkable, Component);

  public:
    explicit NavMeshWalkable(bool walkable = true);
    ~NavMeshWalkable() override;

    bool walkable() const { return walkable_; }
    void SetWalkable(bool w);
    const Vec3& size() const { return size_; }
    const Vec3& center() const { return center_; }
    void SetSize(const Vec3& s);
    void SetCenter(const Vec3& c);

    // The box in local space: the object's box collider's when it has one, else size and center.
    Vec3 boxSize() const;
    Vec3 boxCenter() const;
    // The eight corners of the box in world space, bottom face first (-y), then top face.
    void WorldCorners(Vec3 (&out)[8]) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class NavigationWorld;
    void MarkDirty();

    bool walkable_;
    Vec3 size_{1, 1, 1};
    Vec3 center_{0, 0, 0};
    NavigationWorld* world_ = nullptr;  // set while registered
    unsigned long long seenVersion_ = 0;
    Vec3 seenSize_{0, 0, 0};
    Vec3 seenCenter_{0, 0, 0};
    // The box as the mesh has it: its corners and kind when it was last taken in, the tiles it
    // reaches (x0, z0, x1, z1 inclusive; none when x0 > x1), and its order of registration.
    Vec3 builtCorners_[8]{};
    bool builtWalkable_ = true;
    int tiles_[4] = {1, 1, 0, 0};
    unsigned serial_ = 0;
    bool queued_ = false;  // waiting in the world's list of changed boxes
    // The object's box collider as the world last looked it up (see NavigationWorld::CheckMoved).
    const BoxCollider* seenBox_ = nullptr;
};

}  // namespace gw

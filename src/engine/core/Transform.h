#pragma once
// Position, rotation and scale of a game object in its parent's space, with the world values
// derived through the parent chain. World values are cached and recomputed after a change.

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace gw {

class GameObject;

// What mirrors a transform elsewhere (the physics world's colliders) and hears when it, or one of
// its ancestors, changes, rather than comparing versions every time it looks. A transform has at
// most one; it is also told when its object's layer changes.
class TransformWatch {
  public:
    virtual void TransformChanged() = 0;

  protected:
    ~TransformWatch() = default;
};

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    // The child at `index`, or null (logged) when out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    // A descendant by relative path "Child/Grandchild", or null.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    // Moves this object under `parent` (null: to the scene's root). With `keepWorld` the world
    // position, rotation and scale stay as they were. Refused (logged) for a cycle.
    void SetParent(Transform* parent, bool keepWorld = true);

    // Local values.
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return math::ToEuler(localRotation_); }
    void SetLocalPosition(const Vec3& p) {
        // A root without children (most moving objects) is written in place, with no parent
        // maths and no walk over descendants: its world values are its local ones.
        if (isLeafRoot()) {
            localPosition_ = p;
            dirty_ = true;
            ++version_;
            if (watch_) watch_->TransformChanged();
        } else {
            SetLocalPositionInTree(p);
        }
    }
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }

    // World values.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
    void SetPosition(const Vec3& p) {
        if (isLeafRoot()) {
            localPosition_ = p;
            dirty_ = true;
            ++version_;
            if (watch_) watch_->TransformChanged();
        } else {
            SetPositionInTree(p);
        }
    }
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }
    Vec3 forward() const { return rotation() * math::kForward; }
    void SetForward(const Vec3& f) { SetRotation(math::LookRotation(f)); }

    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = Vec3{0, 1, 0});
    void LookAt(const Transform& target) { LookAt(target.position()); }

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const {
        return glm::inverse(rotation()) * world;
    }

    // Increases whenever this transform or one of its ancestors changed; colliders and other
    // mirrors of the transform compare it to know when to resync.
    unsigned long long version() const { return version_; }
    // The one watch told of every change (null: none).
    TransformWatch* watch() const { return watch_; }
    void SetWatch(TransformWatch* w) { watch_ = w; }

  private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();
    void UpdateWorld() const;
    void AttachChild(Transform* child, int index = -1);
    void DetachChild(Transform* child);

    bool isLeafRoot() const { return !parent_ && children_.empty(); }
    void SetLocalPositionInTree(const Vec3& p);
    void SetPositionInTree(const Vec3& p);

    // What a write touches comes first, so that moving an object reads and writes as few cache
    // lines of it as possible (tweens move thousands of objects a frame).
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    unsigned long long version_ = 0;
    TransformWatch* watch_ = nullptr;
    Vec3 localPosition_{0, 0, 0};
    mutable bool dirty_ = true;
    mutable Vec3 worldPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    mutable Quat worldRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable Vec3 worldScale_{1, 1, 1};
    GameObject& owner_;
};

}  // namespace gw

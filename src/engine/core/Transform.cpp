/*
 * Keeps the parent and child links of game objects and works out world values from local ones on
 * demand. Writers change a local value and call MarkDirty, which walks the subtree; readers call
 * UpdateWorld, which refreshes the ancestors first and then caches its own result. Both rely on
 * one rule: a clean transform has clean ancestors, so a change of parent or local value must mark
 * everything below it.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace gw {

namespace {
// A component within 1e-12 of zero gives 0 instead of a huge or infinite inverse, so (2, 0, 4)
// becomes (0.5, 0, 0.25). A point mapped back through a flattened axis lands at 0 on it.
Vec3 SafeInverseScale(const Vec3& s) {
    auto inv = [](float v) { return std::abs(v) < 1e-12f ? 0.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Warning("'{}' has no child {} (it has {})", owner_.name(), index, childCount());
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// Takes the first child that matches at each level and does not go back to try a sibling of the
// same name. An empty path gives this transform itself, and "A/" gives the same as "A".
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->owner_.name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

// A transform counts as its own child here, which is how SetParent also refuses to put an object
// under itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Warning("cannot put '{}' under its own descendant '{}'", owner_.name(),
                     newParent->owner_.name());
        return;
    }
    // Read before Reparent, because afterwards they would be worked out through the new parent.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    owner_.Reparent(newParent ? &newParent->owner_ : nullptr);
    if (keepWorld) {
        SetPosition(wp);
        SetRotation(wr);
        // Uses the parent as Reparent left it: world scale 2 under a parent of world scale 4 gives
        // local scale 0.5.
        if (parent_) {
            SetLocalScale(ws * SafeInverseScale(parent_->lossyScale()));
        } else {
            SetLocalScale(ws);
        }
    } else {
        MarkDirty();
    }
}

// A negative index, or one not below the child count, appends. The old parent's list is not
// touched, so the child has to be detached from it first.
void Transform::AttachChild(Transform* child, int index) {
    child->parent_ = this;
    if (index < 0 || index >= childCount())
        children_.push_back(child);
    else
        children_.insert(children_.begin() + index, child);
    child->MarkDirty();
}

void Transform::DetachChild(Transform* child) {
    GW_ASSERT(child->parent_ == this, "a transform detached from a parent it does not have");
    std::erase(children_, child);
    child->parent_ = nullptr;
    child->MarkDirty();
}

void Transform::MarkDirty() {
    // Counted even when already dirty: two writes with no read between them are still two changes
    // to a mirror.
    ++version_;
    if (watch_) watch_->TransformChanged();
    if (dirty_) {
        // Descendants of a dirty transform are dirty already; only their versions move.
        for (Transform* c : children_) c->MarkDirty();
        return;
    }
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    if (parent_) {
        parent_->UpdateWorld();
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        worldScale_ = parent_->worldScale_ * localScale_;
        // Scale, rotate, then move: local (1, 0, 0) under an unrotated parent at (10, 0, 0) with
        // scale 2 ends at (12, 0, 0).
        worldPosition_ = parent_->worldPosition_ +
                         parent_->worldRotation_ * (parent_->worldScale_ * localPosition_);
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    dirty_ = false;
}

void Transform::SetLocalPositionInTree(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}

Vec3 Transform::position() const {
    UpdateWorld();
    return worldPosition_;
}
Quat Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}
Vec3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}

void Transform::SetPositionInTree(const Vec3& p) {
    if (!parent_) {
        SetLocalPositionInTree(p);
        return;
    }
    parent_->UpdateWorld();
    // Undoes the steps of UpdateWorld in reverse order, so world (12, 0, 0) under that same parent
    // gives local (1, 0, 0) again.
    localPosition_ = SafeInverseScale(parent_->worldScale_) *
                     (glm::inverse(parent_->worldRotation_) * (p - parent_->worldPosition_));
    MarkDirty();
}

void Transform::SetRotation(const Quat& q) {
    if (parent_) {
        localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
    } else {
        localRotation_ = glm::normalize(q);
    }
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

// The side of the product picks the axes: on the left the turn is about the world's axes, on the
// right about the object's own.
void Transform::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
    const Quat r = math::Euler(eulerDegrees);
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    const Vec3 d = worldPoint - position();
    // Closer than a millionth of a unit there is no usable direction, so the rotation stays as it
    // is.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(math::LookRotation(d, worldUp));
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    UpdateWorld();
    return worldPosition_ + worldRotation_ * (worldScale_ * local);
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    UpdateWorld();
    return SafeInverseScale(worldScale_) *
           (glm::inverse(worldRotation_) * (world - worldPosition_));
}

}  // namespace gw

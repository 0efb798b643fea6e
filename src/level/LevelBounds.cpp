/*
 * Keeps a level's rooms as boxes in the owner's space and finds the one around a world point by
 * bringing the point into that space.
 */
#include "level/LevelBounds.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

void LevelBounds::Add(std::string name, const gw::Vec3& cornerA, const gw::Vec3& cornerB) {
    // Sorted per axis: corners (4, 0, 1) and (0, 3, 5) give a box from (0, 0, 1) to (4, 3, 5).
    rooms_.push_back(Room{std::move(name), gw::Bounds::FromMinMax(glm::min(cornerA, cornerB),
                                                                  glm::max(cornerA, cornerB))});
}

const LevelBounds::Room* LevelBounds::RoomAt(const gw::Vec3& world, float margin) const {
    const gw::Vec3 local = transform().InverseTransformPoint(world);
    for (const Room& room : rooms_) {
        // The margin applies in the owner's space.
        const gw::Bounds grown{room.box.center, room.box.extents + gw::Vec3{margin}};
        if (grown.Contains(local)) return &room;
    }
    return nullptr;
}

const LevelBounds* ActiveLevelBounds(const gw::Engine& engine) {
    const std::vector<LevelBounds*> all = engine.FindObjectsOfType<LevelBounds>();
    const LevelBounds* active = nullptr;
    for (const LevelBounds* b : all) {
        if (!b->isActiveAndEnabled()) continue;
        // A second active one makes the answer ambiguous.
        if (active) return nullptr;
        active = b;
    }
    return active;
}

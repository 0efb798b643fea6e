#pragma once
// Where the player can be while a level is played: its rooms, shafts and ledges, each a box in
// the space of the object it sits on (a chapter's holder), from a little below its floor up to
// the highest point a jump reaches there. The level builders add one box per room beside the
// walls that close it. Anywhere outside every box the player has left the level: through a gap,
// over a wall or through a floor. The soak run checks the player against the active level's
// bounds on every frame, and the bounds tests cast rays out of every box to find gaps.

#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace gw {
class Engine;
}

class LevelBounds : public gw::Behaviour {
    GW_COMPONENT(LevelBounds, gw::Behaviour);

  public:
    struct Room {
        std::string name;
        gw::Bounds box;  // in the owner's space
    };

    // Adds the room between two corners (in any order).
    void Add(std::string name, const gw::Vec3& cornerA, const gw::Vec3& cornerB);
    const std::vector<Room>& rooms() const { return rooms_; }

    // The first room that holds the world point `world`, grown by `margin` on every side; null
    // when none does.
    const Room* RoomAt(const gw::Vec3& world, float margin = 0) const;
    bool Contains(const gw::Vec3& world, float margin = 0) const {
        return RoomAt(world, margin) != nullptr;
    }

  private:
    std::vector<Room> rooms_;
};

// The bounds of the level being played: the one active and enabled `LevelBounds` in the loaded
// scenes, or null when there is none (a menu) or when more than one is active, since then no
// single level is being played.
const LevelBounds* ActiveLevelBounds(const gw::Engine& engine);

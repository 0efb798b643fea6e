#pragma once
// Chapter two's level: the lobby the lift arrives in, the library with its robot, books and
// bookcases, the shelf room, and the buffalo's arena with its pillars. Everything a holder, the
// restore or a component refers to is built under the `Map2` holder; the chapter template holds
// only the ground.

struct GameSceneCore;

namespace gw {
class Scene;
}

class LevelBounds;

void BuildChapter2Level(gw::Scene& scene, const GameSceneCore& core);
// The chapter's rooms, the space the player may be in (`LevelBounds`), in the holder's space.
void AddChapter2Bounds(LevelBounds& bounds);

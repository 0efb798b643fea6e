#pragma once
// Chapter one, the station, as the game scene holds it. Top view (x east, z north, units):
//
//          z 40 +-----------------------------+
//               |  hall F: targets BiaDans     |  lift (x 36) behind LanCanWin
//               |  cue 3 (z 27), Save_02 (z 22)|
//          z 20 +------------[SheriffDoor2]----+
//   x -14..-8   |  room E: equipment, Save_01, |
//   alcove:     |  closet, lockers, perches    |
//   pins,remote +----------[openDoors[1]]------+ z 6
//   cue 1       |  TV room D: Tivi, SetToadSter1
//   +--+  room A (start) --[SheriffDoor]-- corridor C: Door, cue 2, openDoors[2] --+
//      |  z -8..8, x -8..8; office B north of it behind openDoors[0] (z 8..16)
//
// The sheriff starts in the office and walks path 1 into room A; path 2 leads east along the
// corridor (a door only he opens, then the "Door" collider where he waits for the drone to
// press the first door button), through the second door to the television, and on through
// door 1 into room E; path 5 runs from ReviveSheriff (in the TV room) into room E, path 6 from
// there through a second door only he opens into the shooting hall.
//
// Everything a component refers to lives under `Map1`; the walls are in the chapter template
// (`AddChapter1Geometry`).

namespace gw {
class GameObject;
class Scene;
}  // namespace gw

class LevelBounds;

struct GameSceneCore;

// Builds chapter one's content under the `Map1` holder of `core` and wires the holder, the
// level controller, the restore and the interaction handlers to it.
void BuildChapter1Level(gw::Scene& scene, const GameSceneCore& core);

// The chapter's static geometry (walls, furniture), added to the first chapter template.
void AddChapter1Geometry(gw::GameObject& templateRoot);
// The chapter's rooms, the space the player may be in (`LevelBounds`), in the holder's space.
void AddChapter1Bounds(LevelBounds& bounds);

#pragma once
// Chapter three's level, the laboratory, built under its holder `Map3` in the game scene.
//
// Floor 0 (the ground) holds the entry room with save point 6, the press machines and the tank,
// the turtle in its glass, the claw machine's room (card door 10), the fridge and balloon
// gallery's room (card door 12) and the exit. The multi-floor elevator rises beside a tower of
// five upper floors: floor 1 (piece 0, a shape), floor 2 (piece 4 with the key cards, a shape),
// floor 3 (card door 8: piece 2 and a shape; a hole that is a lose zone), floor 4 (card door 9:
// a shape) and floor 5 (card door 11: a shape). Piece 1 lies just past camera cue 7, piece 5 is
// the claw machine's prize and piece 3 rides a balloon of the gallery. docs/levels.md has the
// map and the placement list.

namespace gw {
class Scene;
}

struct GameSceneCore;
class LevelBounds;

// Builds the laboratory under `core.maps->Map3` and wires the holder, the restore and the HUD.
void BuildChapter3Level(gw::Scene& scene, const GameSceneCore& core);
// The chapter's space for the player (`LevelBounds`), in the holder's space.
void AddChapter3Bounds(LevelBounds& bounds);

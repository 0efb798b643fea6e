#pragma once
// The pieces every game-scene variant shares: the restore, the level controller, the
// interaction handlers, the chapter root with its three holders, the cameras, the drone's
// objects, the player rig and the HUD, wired together. "Playing" adds the chapters; the sandbox
// adds its test room.

namespace gw {
class GameObject;
class Scene;
}  // namespace gw

class EventUi;
class GameController;
class MapController;
class PopUpmanager;
class SaveGame;
class UiManager;

struct GameSceneCore {
    SaveGame* saveGame = nullptr;
    GameController* gameController = nullptr;
    EventUi* eventUi = nullptr;
    MapController* maps = nullptr;
    gw::GameObject* player = nullptr;
    // The HUD's controller and canvas, for chapter widgets and button bindings.
    UiManager* ui = nullptr;
    gw::GameObject* hudCanvas = nullptr;
    // The reward popups, for the chapters' gift pieces.
    PopUpmanager* popUps = nullptr;
};

struct GameSceneOptions {
    // The restore places the player and activates a chapter; without it (the sandbox) the
    // caller does both.
    bool withRestore = true;
};

// Builds the shared pieces. The restore's object is the scene's first, so its start runs before
// the level controller's, the HUD's and the interaction handlers'.
GameSceneCore BuildGameSceneCore(gw::Scene& scene, const GameSceneOptions& options);

// The templates' holder, for a game scene loaded without the boot scene (tests, --scene).
void EnsureChapterTemplates(gw::Scene& scene);

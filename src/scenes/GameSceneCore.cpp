/*
 * Assembles the objects that game scenes share and wires them to one another. The restore comes
 * first when asked for, then the controllers, the chapter holders and the story cameras. The
 * player rig and the HUD are built next, and the pointers they return are copied into
 * GameController and EventUi. The save markers come last, because the restore also needs the
 * player from the rig. The returned GameSceneCore hands the main pieces to the caller, which adds
 * its own level.
 */
#include "scenes/GameSceneCore.h"

#include <fmt/format.h>

#include "boot/LoadData.h"
#include "boot/SaveGame.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Light.h"
#include "engine/render/VirtualCamera.h"
#include "level/GameController.h"
#include "level/Map1.h"
#include "level/Map2.h"
#include "level/Map3.h"
#include "level/MapController.h"
#include "player/SetAniDrone.h"
#include "scenes/ChapterTemplates.h"
#include "scenes/Hud.h"
#include "scenes/LevelKit.h"
#include "scenes/PlayerRig.h"
#include "ui/EventUi.h"

namespace {

// Camera numbers: 0 the character's pivot, 1 the drone's, 2 to 19 the story viewpoints.
constexpr int kCameraCount = 20;
// The drone's start and teleport spots, by area number (the areas run to 28).
constexpr int kDroneSpots = 29;

// The player's position for each save point. Chapter one lies around the origin, chapter two
// to the east, chapter three around the laboratory's claw machine far to the south.
constexpr gw::Vec3 kSavePoints[SaveGame::kSavePoints] = {
    {0, 1, 0},     {12, 1, 18},   {20, 1, 40},   {300, 1, 0},   {310, 1, 20},  {330, 1, 40},
    {50, 1, -580}, {55, 1, -590}, {60, 1, -600}, {65, 1, -610}, {70, 1, -620},
};

std::string Indexed(std::string_view field, int i) {
    return fmt::format("{}[{}]", field, i);
}

}  // namespace

void EnsureChapterTemplates(gw::Scene& scene) {
    // A holder that already exists is kept with the templates it has; a new one is made and filled
    // just when there is none.
    if (LoadData::ins) return;
    LoadData& holder = scene.CreateObject("LoadData").AddComponent<LoadData>();
    FillChapterTemplates(holder);
}

GameSceneCore BuildGameSceneCore(gw::Scene& scene, const GameSceneOptions& options) {
    GameSceneCore core;
    gw::Engine& engine = scene.engine();
    engine.ModuleOrCreate<gw::CameraBrain>();

    // First root: its Start runs before every other start of the scene.
    if (options.withRestore) {
        core.saveGame = &scene.CreateObject("SaveGame").AddComponent<SaveGame>();
        EnsureChapterTemplates(scene);
    }

    gw::GameObject& controllerObj = scene.CreateObject("GameController");
    GameController& gc = controllerObj.AddComponent<GameController>();
    gc.aus = &controllerObj.AddComponent<gw::AudioSource>();
    gc.aus2 = &controllerObj.AddComponent<gw::AudioSource>();
    core.gameController = &gc;

    gw::GameObject& eventObj = scene.CreateObject("EventUi");
    EventUi& events = eventObj.AddComponent<EventUi>();
    core.eventUi = &events;

    gw::GameObject& root = scene.CreateObject("MapController");
    MapController& maps = root.AddComponent<MapController>();
    core.maps = &maps;
    gw::GameObject& map1 = scene.CreateObject("Map1", &root.transform());
    maps.Map1 = &map1.AddComponent<Map1>();
    gw::GameObject& map2 = scene.CreateObject("Map2", &root.transform());
    maps.Map2 = &map2.AddComponent<Map2>();
    gw::GameObject& map3 = scene.CreateObject("Map3", &root.transform());
    maps.Map3 = &map3.AddComponent<Map3>();
    // Whatever a chapter builds under its holder stays inactive with it until that holder is
    // switched on.
    for (gw::GameObject* holder : {&map1, &map2, &map3}) holder->SetActive(false);

    gw::GameObject& light = scene.CreateObject("LightMain");
    light.transform().SetEulerAngles({50, -30, 0});
    gc.LightMain = &light.AddComponent<gw::Light>(gw::LightType::Directional, 0.8f);
    for (int i = 0; i < static_cast<int>(gc.materials.size()); ++i)
        gc.materials[static_cast<size_t>(i)] =
            std::make_shared<gw::Material>(Indexed("materials", i));

    // Story viewpoints: inactive until a schedule switches to them; the chapters place them.
    gc.cameras.assign(kCameraCount, nullptr);
    gw::GameObject& cameraRoot = scene.CreateObject("Cameras");
    // Starts at 2 because slots 0 and 1 belong to the rig's cameras. Those two stay null until
    // BuildPlayerRig has returned and they are filled in below.
    for (int i = 2; i < kCameraCount; ++i) {
        gw::GameObject& cam = scene.CreateObject(Indexed("cameras", i), &cameraRoot.transform());
        cam.AddComponent<gw::VirtualCamera>();
        cam.SetActive(false);
        gc.cameras[static_cast<size_t>(i)] = &cam;
    }

    const PlayerRigRefs rig = BuildPlayerRig(scene);
    const HudRefs hud = BuildHud(scene);

    gc.ProccessPlayer = rig.proccessPlayer;
    gc.playerMovement = rig.playerMovement;
    gc.ProccessRayCast = rig.proccessRayCast;
    gc.setCam = rig.setCam;
    gc.cameras[0] = rig.camera0;
    gc.cameras[1] = rig.camera1;
    // The rig may come without its first camera, and then this pointer is null, as with the
    // drone's transform and the player's below.
    gc.VirtualCamera = rig.camera0 ? rig.camera0->GetComponent<gw::VirtualCamera>() : nullptr;
    gc.AniDrone = rig.AniDrone;
    if (rig.AniDrone) rig.AniDrone->AddComponent<SetAniDrone>().Animator = rig.droneAnimator;
    core.player = rig.player;
    core.ui = hud.ui;
    core.hudCanvas = hud.hudCanvas;
    core.popUps = hud.popUps;

    events.ProccessRayCast = rig.proccessRayCast;
    events.DronePl = rig.DronePl ? &rig.DronePl->transform() : nullptr;
    events.drone = rig.drone;
    gc.drone = rig.drone;
    events.setCamControlDrone = rig.setCamControlDrone;
    events.camFiter = rig.camFiter;
    events.camFiter2 = rig.camFiter2;
    events.KeyUis = hud.KeyUis;
    gw::GameObject& spots = scene.CreateObject("DronePositions");
    // Pushed in order, so Pos[n] is the spot of area n. Every marker starts at the same place, (0,
    // 3, 0).
    for (int i = 0; i < kDroneSpots; ++i)
        events.Pos.push_back(
            &levelkit::MakeMarker(scene, Indexed("Pos", i), &spots.transform(), {0, 3, 0})
                 .transform());

    // Runs only with the restore. The markers are pushed in the order of kSavePoints, so a save
    // point's number is its index: save point 6 is PointSavesPlayer[6] at (50, 1, -580), which
    // lies on chapter three's ground. Reordering the table would move the player's restart places.
    if (SaveGame* save = core.saveGame) {
        save->player = rig.proccessPlayer;
        save->Player = core.player ? &core.player->transform() : nullptr;
        gw::GameObject& points = scene.CreateObject("PointSavesPlayer");
        for (int i = 0; i < SaveGame::kSavePoints; ++i)
            save->PointSavesPlayer.push_back(
                &levelkit::MakeMarker(scene, Indexed("PointSavesPlayer", i), &points.transform(),
                                      kSavePoints[i])
                     .transform());
    }
    return core;
}

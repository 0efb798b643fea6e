// The boot scene "Loading": the loading bar over the background load of the menu, and the
// objects that live for the whole run (ad manager with the remote-configuration, attribution and
// in-scene advertising starters, audio manager, chapter-template holder).

#include <memory>
#include <string>

#include "boot/LoadData.h"
#include "boot/LoadGame.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lang/TranslateLanguage.h"
#include "scenes/AudioHub.h"
#include "scenes/ChapterTemplates.h"
#include "scenes/GameSceneBuilders.h"
#include "scenes/SceneKit.h"
#include "services/AttributionManager.h"
#include "services/ConfigRemote.h"
#include "services/GameServices.h"
#include "services/ManagerAds.h"
#include "services/intgas.h"

namespace {

void BuildManagerAds(gw::Scene& scene) {
    const gw::Settings& settings = ServicesOf(scene.engine()).settings();
    gw::GameObject& root = scene.CreateObject("ManagerAds");
    ManagerAds& ads = root.AddComponent<ManagerAds>();
    ads.appKeyAndroid = settings.mediation.appKeyAndroid;
    ads.appKeyIOS = settings.mediation.appKeyIOS;
    ads._adUnitId = settings.appOpen.adUnitId;
    root.AddComponent<ConfigRemote>();
    root.AddComponent<AttributionManager>().appToken = settings.attribution.appToken;
    root.AddComponent<intgas>();
}

}  // namespace

void BuildLoadingScene(gw::Scene& scene) {
    BuildManagerAds(scene);
    BuildAudioManagers(scene);
    // The holder of the chapter templates lives from the start for the whole run.
    FillChapterTemplates(scene.CreateObject("LoadData").AddComponent<LoadData>());

    gw::GameObject& canvas = scenekit::MakeCanvas(scene, "Canvas", 0);
    canvas.AddComponent<TranslateLanguage>();
    scenekit::MakePanel(scene, "Background", canvas.transform(), {0.06f, 0.07f, 0.1f, 1});
    scenekit::MakeText(scene, "Title", canvas.transform(), {0, 120}, {900, 120}, "", 64)
        .SetText("Gloamwick");
    scenekit::MakeImage(scene, "BarFrame", canvas.transform(), {0, -200}, {820, 36},
                        {0.15f, 0.16f, 0.2f, 1});
    gw::Image& bar = scenekit::MakeImage(scene, "imgLoading", canvas.transform(), {0, -200},
                                         {800, 24}, {0.85f, 0.7f, 0.3f, 1});
    bar.SetType(gw::Image::Type::Filled);
    bar.SetFillMethod(gw::Image::FillMethod::Horizontal);
    bar.SetFillAmount(0);
    scenekit::MakeText(scene, "LoadingText", canvas.transform(), {0, -250}, {600, 40}, "LOADING");

    scene.CreateObject("LoadGame").AddComponent<LoadGame>().imgLoading = &bar;
}

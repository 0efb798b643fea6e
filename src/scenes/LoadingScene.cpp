// The boot scene "Loading": the loading bar over the background load of the menu, and the
// objects that live for the whole run (ad manager with the remote-configuration, attribution and
// in-scene advertising starters, audio manager, chapter-template holder).

#include <memory>
#include <string>

#include "audio/AudioManagers.h"
#include "boot/LoadData.h"
#include "boot/LoadGame.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "lang/TranslateLanguage.h"
#include "scenes/ChapterTemplates.h"
#include "scenes/GameSceneBuilders.h"
#include "scenes/SceneKit.h"
#include "services/AttributionManager.h"
#include "services/ConfigRemote.h"
#include "services/GameServices.h"
#include "services/ManagerAds.h"
#include "services/intgas.h"

namespace {

using Clip = AudioManagers::Clip;

// Clips by name; their sounds are defined in assets/audio/clips.json.
Clip MakeClip(const char* name, float seconds) {
    return gw::AudioClip::Create(name, seconds);
}

void BuildAudioManagers(gw::Scene& scene) {
    gw::GameObject& root = scene.CreateObject("AudioManagers");
    AudioManagers& a = root.AddComponent<AudioManagers>();
    a.SFX = &root.CreateChild("SFX").AddComponent<gw::AudioSource>();
    gw::AudioSource& music = root.CreateChild("Music").AddComponent<gw::AudioSource>();
    music.SetLoop(true);
    a.Music = &music;

    Clip* stories[] = {&a.story1, &a.story2, &a.story3, &a.story4, &a.story5,
                       &a.story6, &a.story7, &a.story8, &a.story9, &a.story10};
    for (int i = 0; i < 10; ++i)
        *stories[i] = MakeClip(("story" + std::to_string(i + 1)).c_str(), 3.0f);

    a.Jump = MakeClip("Jump", 0.3f);
    a.FootStep = MakeClip("FootStep", 0.2f);
    a.PickItem = MakeClip("PickItem", 0.4f);
    a.OpenDoor = MakeClip("OpenDoor", 0.8f);
    a.ButtonClick = MakeClip("ButtonClick", 0.1f);
    a.BtnOpen = MakeClip("BtnOpen", 0.3f);
    a.Door_error = MakeClip("Door_error", 0.4f);
    a.ChimAttack = MakeClip("ChimAttack", 0.8f);
    a.ChimWin = MakeClip("ChimWin", 1.0f);
    a.ChimKeu = MakeClip("ChimKeu", 0.6f);
    a.Shotting = MakeClip("Shotting", 0.3f);
    a.BanTrung = MakeClip("BanTrung", 0.3f);
    a.LosedGame = MakeClip("LosedGame", 1.5f);
    a.ThangMay = MakeClip("ThangMay", 2.0f);
    a.WinMap = MakeClip("WinMap", 1.5f);
    a.LosedMap = MakeClip("LosedMap", 1.2f);
    a.LamNhams = {MakeClip("LamNham0", 1.0f), MakeClip("LamNham1", 1.0f)};
    a.XanhRun = MakeClip("XanhRun", 0.8f);
    a.XanhAttack = MakeClip("XanhAttack", 0.8f);
    a.CurrentBook = MakeClip("CurrentBook", 0.5f);
    a.WrongBook = MakeClip("WrongBook", 0.5f);
    a.OpenTu = MakeClip("OpenTu", 0.6f);
    a.TrauHucCua = MakeClip("TrauHucCua", 0.8f);
    a.TrauRong = MakeClip("TrauRong", 1.2f);
    a.HucTru = MakeClip("HucTru", 0.8f);
    a.NangTru = MakeClip("NangTru", 1.0f);
    a.LayMau = MakeClip("LayMau", 1.0f);
    a.Kinhvo = MakeClip("Kinhvo", 0.5f);
    a.Warring = MakeClip("Warring", 2.0f);
    a.TiengRong = MakeClip("TiengRong", 1.5f);
    a.QuaiTanCong = MakeClip("QuaiTanCong", 0.8f);
    a.QuaiRun = MakeClip("QuaiRun", 0.6f);
    a.GapLen = MakeClip("GapLen", 0.8f);
    a.Controls = {MakeClip("Control0", 0.2f), MakeClip("Control1", 0.2f)};
    a.Khoi = {MakeClip("Khoi0", 0.6f), MakeClip("Khoi1", 0.6f)};
    a.No = {MakeClip("No0", 0.7f), MakeClip("No1", 0.7f), MakeClip("No2", 0.7f)};
    a.BomNo = MakeClip("BomNo", 1.0f);
    a.TiengTho = MakeClip("TiengTho", 1.5f);
    a.BackGroudMenu = MakeClip("BackGroudMenu", 30.0f);
    a.BackGroudGame = MakeClip("BackGroudGame", 60.0f);
}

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

/*
 * Creates the audio hub as a small object tree, a root with one child for effects and one for
 * music, then fills the hub's clip fields by name and length. EnsureAudioManagers is the entry
 * that reuses a hub already registered in Ins and falls back to BuildAudioManagers when there is
 * none.
 */
#include "scenes/AudioHub.h"

#include <string>

#include "audio/AudioManagers.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

using Clip = AudioManagers::Clip;

// Clips by name; their sounds are defined in assets/sounds.json.
Clip MakeClip(const char* name, float seconds) {
    return gw::AudioClip::Create(name, seconds);
}

}  // namespace

// Makes a new hub on every call without looking at Ins, so code that may run after a hub exists
// should go through EnsureAudioManagers.
AudioManagers& BuildAudioManagers(gw::Scene& scene) {
    gw::GameObject& root = scene.CreateObject("AudioManagers");
    AudioManagers& a = root.AddComponent<AudioManagers>();
    a.SFX = &root.CreateChild("SFX").AddComponent<gw::AudioSource>();
    gw::AudioSource& music = root.CreateChild("Music").AddComponent<gw::AudioSource>();
    // Looping is set on the music source alone; the effects source keeps its default.
    music.SetLoop(true);
    a.Music = &music;

    // The order matters: position i receives the clip named story(i + 1), so swapping two entries
    // would swap their sounds. The list and the loop bound of 10 must grow together.
    Clip* stories[] = {&a.story1, &a.story2, &a.story3, &a.story4, &a.story5,
                       &a.story6, &a.story7, &a.story8, &a.story9, &a.story10};
    // For example, i = 0 fills story1 and i = 9 fills story10. The temporary string lives until
    // the end of the statement, so the pointer stays valid during the call.
    for (int i = 0; i < 10; ++i)
        *stories[i] = MakeClip(("story" + std::to_string(i + 1)).c_str(), 3.0f);

    // Each name must match its sound definition exactly, so respelling one here means changing the
    // definition too.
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
    // Grouped clips number their names from 0, unlike the stories, so name and position agree.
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
    return a;
}

AudioManagers& EnsureAudioManagers(gw::Scene& scene) {
    if (AudioManagers::Ins) return *AudioManagers::Ins;
    return BuildAudioManagers(scene);
}

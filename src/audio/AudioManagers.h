#pragma once
// The audio hub: one source for sound effects (`SFX`), one for music (`Music`), and every shared
// clip under the field named after its role. Created in the boot scene, it lives for the whole
// run and is reached through `AudioManagers::Ins`. The stored "Music" and "Sound" settings mute
// the two sources; a muted source keeps playing silently, so unmuting resumes at once.
//
// The timed operations (`SetSfx` with a delay, `SetBomNo`, `SetXiGas`) return their sequence for
// the caller to start on itself, so that they end with the caller's scene:
//   StartSequence(AudioManagers::Ins->SetBomNo());

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace gw {
struct AudioClip;
class AudioSource;
}  // namespace gw

class AudioManagers : public gw::Behaviour {
    GW_COMPONENT(AudioManagers, gw::Behaviour);

  public:
    using Clip = std::shared_ptr<const gw::AudioClip>;  // gw::AudioClipRef

    static AudioManagers* Ins;

    gw::AudioSource* SFX = nullptr;
    gw::AudioSource* Music = nullptr;

    Clip story1, story2, story3, story4, story5, story6, story7, story8, story9, story10;
    Clip Jump, FootStep, PickItem, OpenDoor, ButtonClick, BtnOpen, Door_error;
    Clip ChimAttack, ChimWin, ChimKeu, Shotting, BanTrung, LosedGame, ThangMay;
    Clip WinMap, LosedMap;
    std::vector<Clip> LamNhams;
    Clip XanhRun, XanhAttack, CurrentBook, WrongBook, OpenTu;
    Clip TrauHucCua, TrauRong, HucTru, NangTru, LayMau, Kinhvo, Warring;
    Clip TiengRong, QuaiTanCong, QuaiRun, GapLen;
    std::vector<Clip> Controls, Khoi, No;
    Clip BomNo, TiengTho, BackGroudMenu, BackGroudGame;

    // The gap between the four sounds of `SetBomNo` and `SetXiGas`.
    static constexpr float kBurstGap = 0.3f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Plays `ac` once on the effects source, over whatever plays.
    void SetSfx(const Clip& ac, float volue);
    // Waits `time` seconds of game time, then `SetSfx(ac, volue)`.
    gw::Sequence SetSfx(Clip ac, float volue, float time);
    // Makes `ac` the effects source's own clip and starts it, replacing what it played.
    void SetSfx2(const Clip& ac, float volue);
    // Makes `ac` the music and starts it.
    void SetMusic(const Clip& ac, float volue);
    // Mutes the music source unless `music`, the effects source unless `sfx`.
    void SetMusicSfx(bool music, bool sfx);
    void PauseSound();
    void ContinueSound();

    // One of `story6` and `story7`, with chance 1/2 each, once on the effects source.
    void SetRandomAudioSheriff();
    // One of the first two clips of `LamNhams`, `Controls`, `Khoi`; one of the first three of
    // `No`. Null (logged) when the list is shorter.
    Clip LamNhamAudio();
    Clip Controller();
    Clip SetKhoi();
    Clip SetNo();
    // Four random explosions / gas hisses at volume 1, 0.3 s apart.
    gw::Sequence SetBomNo();
    gw::Sequence SetXiGas();

  private:
    Clip Pick(const std::vector<Clip>& clips, int n, const char* what);
    gw::Sequence Burst(Clip (AudioManagers::*pick)());
};

/*
 * Keeps the laboratory's progress: what was picked up, how saved progress is rebuilt and how the
 * ending plays. SetData takes a piece and GetRua gives it up; MayDap then calls GetManhRua to show
 * its model in the machine and SetOff to hide it after the press. The restore enters at
 * GetDataRua, which goes on to the machines and the shapes. The finale enters at SetStartRua and
 * runs as one timed sequence on this object.
 */
#include "puzzles/ProccessMap3.h"

#include "audio/AudioManagers.h"
#include "boot/CommaList.h"
#include "boot/Pref.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Checked.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/motion/TweenEngine.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "level/GameController.h"
#include "level/Map3.h"
#include "level/MapController.h"
#include "mechanisms/EffectsManager.h"
#include "puzzles/MayDap.h"
#include "puzzles/TuLanh.h"
#include "puzzles/WaterHeal.h"
#include "ui/UiManager.h"

ProccessMap3* ProccessMap3::Instance = nullptr;

namespace {
constexpr float kFinaleStep = 0.8f;
constexpr float kPieceOffDelay = 0.5f;

Map3* Holder() {
    return MapController::Ins ? MapController::Ins->Map3 : nullptr;
}
}  // namespace

void ProccessMap3::Awake() {
    Instance = this;
    // The finale switches the ambient lighting from inside a tween's completion, while the
    // engine walks its modules: the module must exist before then.
    engine().ModuleOrCreate<gw::RenderSettings>();
}

void ProccessMap3::OnDestroy() {
    // Cleared only by the registered instance, so the late destruction of an old one cannot erase
    // a newer one that has already run Awake.
    if (Instance == this) Instance = nullptr;
}

// Turtle pieces.

bool ProccessMap3::SetData(int index) {
    if (IsGet) return false;
    int* count = gw::ElementAt(ManhRuas, index, "ProccessMap3.ManhRuas");
    // An index outside 0 to 5 ends here before a flag changes, so a bad number cannot block later
    // pickups.
    if (!count) return false;
    PieceEffects(index);
    IsRua = true;
    IsGet = true;
    id = index;
    if (UiManager* ui = UiManager::ins) ui->GetManhRua(index, true);
    *count += 1;
    return true;
}

// Shared by a fresh pickup and by GetDataRua; pieces other than 4 and 1 bring nothing with them.
void ProccessMap3::PieceEffects(int index) {
    if (index == kPieceCards) {
        if (Cards)
            Cards->SetActive(true);
        else
            gw::Log::Warning("ProccessMap3: no key cards to bring out");
    }
    if (index == kPieceLight) {
        if (GameController* gc = GameController::ins)
            gc->SetLightMater(true);
        else
            gw::Log::Warning("ProccessMap3: no level controller to relight the laboratory");
    }
}

bool ProccessMap3::GetRua() {
    // Refuses only when both flags are false. The number in id is kept after the piece is given
    // up.
    if (!IsGet && !IsRua) return false;
    IsGet = false;
    IsRua = false;
    return true;
}

void ProccessMap3::GetManhRua(int piece, gw::Transform* parent) {
    gw::GameObject** model = gw::ElementAt(ManhRuasObject, piece, "ProccessMap3.ManhRuasObject");
    if (!model || !*model) return;
    (*model)->transform().SetParent(parent, false);
    (*model)->transform().SetLocalPosition({0, 0, 0});
    (*model)->SetActive(true);
}

gw::Sequence ProccessMap3::SetOff(int piece) {
    co_await gw::WaitForSeconds(kPieceOffDelay);
    // The model is looked up after the wait instead of being held across it.
    gw::GameObject** model = gw::ElementAt(ManhRuasObject, piece, "ProccessMap3.ManhRuasObject");
    if (model && *model) (*model)->SetActive(false);
}

// Shapes.

void ProccessMap3::SetTronVuong(int index) {
    int* count = gw::ElementAt(TronVuong, index, "ProccessMap3.TronVuong");
    if (!count) return;
    // Restored shapes come through here too, so after a restore Id holds the last valid entry of
    // the saved list.
    Id = index;
    *count += 1;
    if (gw::GameObject** shape =
            gw::ElementAt(TronVuongObject, index, "ProccessMap3.TronVuongObject");
        shape && *shape)
        (*shape)->SetActive(false);
    if (UiManager* ui = UiManager::ins) ui->GetTronVuong();
}

bool ProccessMap3::GetTronVuong(int index) const {
    const int* count = gw::ElementAt(TronVuong, index, "ProccessMap3.TronVuong");
    // Exactly one is required: a count of 0 or 2 gives false, and so does an index out of range.
    return count && *count == 1;
}

void ProccessMap3::SetUpNow() {
    gw::Log::Info("ProccessMap3: SetUpNow {}", Id);
    if (Id < 0) {
        // No shape has been picked up in this scene: there is nothing to put in.
        gw::Log::Warning("ProccessMap3: no shape picked up yet; the fridge stays as it is");
        return;
    }
    if (tuLanh)
        tuLanh->SetTrue(Id);
    else
        gw::Log::Warning("ProccessMap3: no fridge");
    if (UiManager* ui = UiManager::ins) ui->SetTronVuong();
}

// The restore.

void ProccessMap3::GetDataRua() {
    gw::Engine& e = engine();
    const auto pieces = Pref::GetDataRua(e);
    // Mirrors the stored text; the counts below come from the parsed numbers. With nothing stored,
    // s becomes empty.
    s = pieces.value_or(std::vector<std::string>{});
    const std::vector<int> pressed = CommaList::Entries(pieces);
    if (!pressed.empty()) {
        // Entries add to the counts: 4, 1, 4 gives piece 4 a count of 2 and piece 1 a count of 1.
        // The totals match the saved list only if the counts start at zero.
        for (int n : pressed)
            if (int* count = gw::ElementAt(ManhRuas, n, "ProccessMap3.ManhRuas")) *count += 1;
        if (Map3* map = Holder()) map->SetManhRua(ManhRuas);
        // A pressed piece was picked up first: what that pickup brought comes back with it.
        for (int piece : {kPieceCards, kPieceLight})
            if (ManhRuas[static_cast<size_t>(piece)] > 0) PieceEffects(piece);
    }
    // Runs even when no piece was stored, since machines and shapes have lists of their own.
    GetDataMayDap();
    GetDataTronVuong();
}

void ProccessMap3::GetDataMayDap() {
    const auto pieces = Pref::GetDataMayDap(engine());
    sMayDap = pieces.value_or(std::vector<std::string>{});
    const std::vector<int> machines = CommaList::Entries(pieces);
    if (machines.empty()) return;
    // The index is the number of stored entries, capped at kPieces: three entries give 3, eight
    // give 6. It is set before the loop because FinishDap then calls SetDataSacle on this same
    // tank.
    if (Map3* map = Holder(); map && map->WaterHeal)
        map->WaterHeal->index = std::min(static_cast<int>(machines.size()), kPieces);
    else
        gw::Log::Warning("ProccessMap3: no tank to restore");
    for (int m : machines) {
        MayDap** machine = gw::ElementAt(Maydaps, m, "ProccessMap3.Maydaps");
        if (machine && *machine) (*machine)->FinishDap();
    }
}

void ProccessMap3::GetDataTronVuong() {
    // Replays each stored shape as a pickup, so its count rises, its object is hidden and the UI
    // is told once per entry.
    for (int shape : CommaList::Entries(Pref::GetDataTronVuong(engine()))) SetTronVuong(shape);
}

// The finale.

gw::Sequence ProccessMap3::SetLightWarring() {
    gw::Engine& e = engine();
    auto& tweens = e.ModuleOrCreate<gw::TweenEngine>();
    auto& ambient = e.ModuleOrCreate<gw::RenderSettings>();

    // The smoke is started, not awaited, so the shake follows 0.8 s later whether or not the smoke
    // has ended.
    if (EffectsManager* fx = EffectsManager::instance)
        fx->StartSequence(fx->Setkhoi());
    else
        gw::Log::Warning("ProccessMap3: no effects for the smoke");
    co_await gw::WaitForSeconds(kFinaleStep);

    Rung();
    co_await gw::WaitForSeconds(kFinaleStep);

    for (int i : {0, 1})
        if (gw::Light** light = gw::ElementAt(Lights, i, "ProccessMap3.Lights"); light && *light)
            (*light)->SetEnabled(false);
    if (LightMain) LightMain->SetActive(false);
    // One colour for all three trilight parts makes the ambient even. If the colour is absent, the
    // ambient stays as it was.
    if (const gw::Color* dark = gw::ElementAt(colorsEnv, 0, "ProccessMap3.colorsEnv"))
        ambient.SetTrilight(*dark, *dark, *dark);
    co_await gw::WaitForSeconds(kFinaleStep);

    SetAudio(true);
    if (LightMain) LightMain->SetActive(true);
    if (const gw::Color* alarm = gw::ElementAt(colorsEnv, 1, "ProccessMap3.colorsEnv"))
        ambient.SetFlat(*alarm);
    // Lights 0 and 1 come back on after the blackout; 2 and 3 are enabled as well and start to
    // flash.
    for (int i = 0; i < 4; ++i) {
        gw::Light** light = gw::ElementAt(Lights, i, "ProccessMap3.Lights");
        if (!light || !*light) continue;
        (*light)->SetEnabled(true);
        // Minus one repeats without end, and Yoyo runs every second pass backwards: 0.5 s down to
        // 0 and 0.5 s back up make a one-second flash.
        if (i >= 2) tweens.Intensity(**light, 0, 0.5f).SetLoops(-1, gw::LoopType::Yoyo);
    }
    // The fourth wait of 0.8 s, so the turtle appears about 3.2 s after the smoke began.
    co_await gw::WaitForSeconds(kFinaleStep);

    if (Water) Water->SetActive(false);
    if (EffectsManager* fx = EffectsManager::instance) fx->StartSequence(fx->No());
    if (Map3* map = Holder(); map && map->ConRua)
        map->ConRua->SetActive(true);
    else
        gw::Log::Warning("ProccessMap3: no turtle to release");
}

void ProccessMap3::SetStartRua() {
    StartSequence(SetLightWarring());
}

void ProccessMap3::Rung() {
    if (!Tru) {
        gw::Log::Warning("ProccessMap3: nothing to shake");
        return;
    }
    engine()
        .ModuleOrCreate<gw::TweenEngine>()
        .ShakePosition(*Tru, 1.0f, 0.02f, 10, 90.0f, false, true)
        .SetEase(gw::Ease::InOutSine);
}

void ProccessMap3::SetAudio(bool status) {
    if (!Pref::GetSfx(engine())) return;
    if (!aus) {
        gw::Log::Warning("ProccessMap3: no warning source");
        return;
    }
    if (status) {
        // Without an AudioManagers instance the source plays the clip it already has.
        if (AudioManagers* audio = AudioManagers::Ins) aus->SetClip(audio->Warring);
        aus->Play();
    } else {
        aus->Stop();
    }
}

/*
 * Carries one press machine from loading to the end of its press. SetDap stores the piece and
 * makes the lever interactable; Ep starts the press, has ProccessMap3 hide the piece and saves
 * both numbers; SetFinish then raises the tank. FinishDap rebuilds the used look of a saved
 * machine without going through Ep, which leaves pressing_ false.
 */
#include "puzzles/MayDap.h"

#include <string>
#include <vector>

#include "audio/AudioManagers.h"
#include "boot/ConstName.h"
#include "boot/Pref.h"
#include "boot/Tag.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/motion/Animator.h"
#include "engine/render/Renderer.h"
#include "level/Map3.h"
#include "level/MapController.h"
#include "puzzles/CanGat.h"
#include "puzzles/ProccessMap3.h"
#include "puzzles/WaterHeal.h"

namespace {
constexpr float kPourDelay = 0.7f;

WaterHeal* Tank() {
    Map3* map = MapController::Ins ? MapController::Ins->Map3 : nullptr;
    if (!map || !map->WaterHeal) gw::Log::Warning("MayDap: no tank in chapter three's holder");
    return map ? map->WaterHeal : nullptr;
}
}  // namespace

void MayDap::SetMaterials(const gw::MaterialRef& slot1) {
    if (!MeshRenderer) return;
    // The list keeps the mesh's slot count: a single slot gets BangMau alone, and no slots give an
    // empty list.
    std::vector<gw::MaterialRef> mats(MeshRenderer->materials().size());
    if (!mats.empty()) mats[0] = BangMau;
    if (mats.size() > 1) mats[1] = slot1;
    MeshRenderer->SetMaterials(std::move(mats));
}

void MayDap::SetDap(int piece) {
    id = piece;
    SetMaterials(Mats[0]);
    if (canGat)
        SetTag(*canGat, Tag::Item);
    else
        gw::Log::Warning("MayDap {}: no lever", IdMayDap);
    if (ProccessMap3* lab = ProccessMap3::Instance) lab->GetManhRua(piece, &transform());
}

void MayDap::Ep() {
    SetMaterials(Mats[1]);
    if (WaterHealRua) WaterHealRua->SetActive(true);
    // Set before the animation starts, because SetFinish ignores an end that finds it false.
    pressing_ = true;
    SetAni(kPressed);
    if (ProccessMap3* lab = ProccessMap3::Instance) {
        if (lab->gameObject().activeInHierarchy()) lab->StartSequence(lab->SetOff(id));
    }
    if (gameObject().activeInHierarchy()) StartSequence(SetAudio());
    // Both numbers are stored at the pull, not at the animation's end, so a press cut short is
    // already recorded.
    Pref::SetDataRua(engine(), std::to_string(id));
    Pref::SetMayDap(engine(), std::to_string(IdMayDap));
}

gw::Sequence MayDap::SetAudio() {
    co_await gw::WaitForSeconds(kPourDelay);
    if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->LayMau, 1);
}

void MayDap::SetFinish() {
    if (!pressing_) return;
    // Cleared at once, so a repeated end event for the same press does not raise the tank again.
    pressing_ = false;
    if (WaterHeal* tank = Tank()) tank->SetScale();
    if (WaterHealRua) WaterHealRua->SetActive(false);
}

void MayDap::FinishDap() {
    SetTag(gameObject(), Tag::None);
    SetMaterials(Mats[1]);
    SetAni(kPressed);
    if (canGatScript) canGatScript->SetAni();
    if (WaterHeal* tank = Tank()) tank->SetDataSacle();
}

void MayDap::SetAni(int status) {
    if (Animator)
        Animator->SetInteger(ConstName::Status, status);
    else
        gw::Log::Warning("MayDap {}: no animator", IdMayDap);
}

/*
 * Reveals two groups of objects one by one, starting a sound with the first of each. The static
 * instance points to the manager that woke last.
 */
#include "mechanisms/EffectsManager.h"

#include "audio/AudioManagers.h"
#include "engine/core/GameObject.h"

EffectsManager* EffectsManager::instance = nullptr;

void EffectsManager::Awake() {
    instance = this;
}

void EffectsManager::OnDestroy() {
    // A newer manager may already have taken the pointer, which must then outlive this one.
    if (instance == this) instance = nullptr;
}

namespace {
void Show(gw::GameObject* obj) {
    if (obj) obj->SetActive(true);
}
}  // namespace

gw::Sequence EffectsManager::Setkhoi() {
    Show(Smokes[0]);
    if (AudioManagers::Ins) StartSequence(AudioManagers::Ins->SetXiGas());
    for (size_t i = 1; i < Smokes.size(); ++i) {
        co_await gw::WaitForSeconds(kBurstGap);
        Show(Smokes[i]);
    }
    // With this last wait the sequence has four gaps, so it finishes 1.2 s after the first object
    // appears.
    co_await gw::WaitForSeconds(kBurstGap);
}

gw::Sequence EffectsManager::No() {
    for (gw::GameObject* smoke : Smokes)
        if (smoke) smoke->SetActive(false);
    Show(Nos[0]);
    if (AudioManagers::Ins) StartSequence(AudioManagers::Ins->SetBomNo());
    for (size_t i = 1; i < Nos.size(); ++i) {
        co_await gw::WaitForSeconds(kBurstGap);
        Show(Nos[i]);
    }
}

void EffectsManager::SetEffectNo() {
    Show(EffectNo);
}

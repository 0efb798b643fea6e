/*
 * Throws a balloon's cargo to a random point in its landing area and, for a bomb, turns the
 * landing into a loss. Fly acts once, takes the object off its balloon and starts a one-second
 * jump whose completion calls Explode. GameController hears of the bomb at launch, before the loss
 * screen is raised.
 */
#include "puzzles/FlyItem.h"

#include "audio/AudioManagers.h"
#include "engine/core/Bounds.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/motion/TweenEngine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "level/GameController.h"
#include "mechanisms/EffectsManager.h"
#include "services/AnalyticsSet.h"
#include "ui/UiManager.h"

void FlyItem::Fly() {
    // A balloon bursts once; its cargo flies once.
    if (flying_) return;
    flying_ = true;
    if (Rigidbody) Rigidbody->SetIsKinematic(false);
    if (IsBom) {
        if (GameController* gc = GameController::ins) gc->BomNo();
    }
    // Without a landing renderer the target stays the current position, so the jump ends where it
    // began.
    gw::Vec3 to = transform().position();
    if (Renderer) {
        gw::Random& random = engine().random();
        const gw::Bounds b = Renderer->bounds();
        const gw::Vec3 lo = b.min(), hi = b.max();
        to = {random.Range(lo.x, hi.x), random.Range(lo.y, hi.y), random.Range(lo.z, hi.z)};
    } else {
        gw::Log::Warning("FlyItem '{}': no landing area; it drops where it is", name());
    }
    // The completion runs a second later, when this object may be gone, so it goes through a
    // reference that is checked again.
    const gw::Ref<FlyItem> self(this);
    // It leaves the moving balloon but stays part of the balloon's chapter.
    gw::Transform* balloon = transform().parent();
    transform().SetParent(balloon ? balloon->parent() : nullptr, true);
    engine()
        .ModuleOrCreate<gw::TweenEngine>()
        .Jump(transform(), to, 1, 1, kFlySeconds)
        .OnComplete([self] {
            if (FlyItem* f = self.get(); f && f->IsBom) f->Explode();
        });
}

void FlyItem::Explode() {
    if (UiManager* ui = UiManager::ins) ui->SetConverOver(LossKind::Bomb);
    if (EffectsManager* fx = EffectsManager::instance; fx && fx->EffectNo)
        fx->EffectNo->SetActive(true);
    if (AudioManagers* audio = AudioManagers::Ins) audio->SetSfx(audio->SetNo(), 1);
    AnalyticsSet::SetEvent(engine(), "LosedGame_3_6");
}

/*
 * Restarts from a full image on each enable and drains it at a constant rate. Without ReLoadUi no
 * tween starts, so the object stays active.
 */
#include "mechanisms/ReloadBullet.h"

#include "engine/core/GameObject.h"
#include "engine/motion/TweenEngine.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

void ReloadBullet::OnEnable() {
    if (!ReLoadUi) return;
    ReLoadUi->SetFillAmount(1);
    gw::Tween fill = gw::FillTo(engine().ModuleOrCreate<gw::TweenEngine>(), *ReLoadUi, 0, kSeconds);
    fill.SetEase(gw::Ease::Linear).OnComplete([this] { gameObject().SetActive(false); });
}

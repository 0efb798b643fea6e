/*
 * Each frame a press of mouse button 0 or a touch in its Began phase counts as a tap, so a held
 * finger does not; without a UiManager the tap is ignored.
 */
#include "ui/Tutorial.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "ui/UiManager.h"

void Tutorial::Update() {
    const gw::Input& input = engine().input();
    const bool tapped =
        input.GetMouseButtonDown(0) || std::ranges::any_of(input.touches(), [](const gw::Touch& t) {
            return t.phase == gw::TouchPhase::Began;
        });
    if (!tapped) return;
    const UiManager* ui = UiManager::ins;
    if (ui && ui->TutorialStart && ui->TutorialStart->activeInHierarchy())
        gameObject().SetActive(false);
}

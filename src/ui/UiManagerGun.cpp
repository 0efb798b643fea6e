// The HUD's side of the guns: the gun views, fire buttons, reload indicators and the bullet
// counter of chapter one's shooting stage.

#include "engine/core/Checked.h"
#include "engine/core/GameObject.h"
#include "level/GameController.h"
#include "ui/UiManager.h"

namespace {
void ShowAt(std::vector<gw::GameObject*>& list, int id, bool status, const char* what) {
    if (gw::GameObject** go = gw::ElementAt(list, id, what); go && *go) (*go)->SetActive(status);
}
}  // namespace

gw::Sequence UiManager::SetFire(bool status, float time, int id) {
    ShowAt(GunPlayers, id, status, "UiManager.GunPlayers");
    co_await gw::WaitForSeconds(time);
    ShowAt(BtnFires, id, status, "UiManager.BtnFires");
}

void UiManager::SetFireBtn(bool status, int id) {
    ShowAt(FireBtnReLoadUis, id, status, "UiManager.FireBtnReLoadUis");
}

void UiManager::SetDataBullet(int index) {
    gw::Text** text = gw::ElementAt(dataMap1s, GameController::kBullets, "UiManager.dataMap1s");
    ShowText(text ? *text : nullptr, std::to_string(index) + "/5", "UiManager.dataMap1s[2]");
}

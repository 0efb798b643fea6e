// The HUD of chapter three: the carried turtle piece's icon, the shape counter, and the screens
// of the two mini-games (the claw machine swaps the mission area and the remote-control icon for
// its exit button and tutorial; the gallery shows its gun and fire button).

#include <fmt/format.h>

#include "engine/core/Checked.h"
#include "engine/core/GameObject.h"
#include "ui/UiManager.h"

namespace {
constexpr int kMissionPiece = 10;
constexpr int kPopUpPiece = 28;
constexpr int kGalleryGun = 1;
}  // namespace

void UiManager::GetManhRua(int index, bool status) {
    if (gw::GameObject** icon = gw::ElementAt(ManhRuas, index, "UiManager.ManhRuas"))
        Show(*icon, status, "ManhRuas");
}

void UiManager::GetManhRua() {
    for (gw::GameObject* icon : ManhRuas)
        if (icon) icon->SetActive(false);
}

void UiManager::GetManhRuaMiss() {
    SetUiMission(kMissionPiece);
    SetPopUp(kPopUpPiece, "X2Speed");
}

void UiManager::GetTronVuong() {
    shapes.PickedUp();
    Show(TronVuongUi, shapes.Shown(), "TronVuongUi");
    ShowText(TronVuongTxt, fmt::format("{}/{}", shapes.Current, shapes.count), "TronVuongTxt");
}

void UiManager::SetTronVuong() {
    shapes.Placed();
    GetTronVuong();
}

gw::Sequence UiManager::SetUiMiniGame3(float time, bool status) {
    SetUiPause(!status);
    co_await gw::WaitForSeconds(time);
    Show(Btn_ExistMiniGame3, status, "Btn_ExistMiniGame3");
    Show(dieuKhien, !status, "dieuKhien");
    SetUiPause(!status);
    Show(MissionTitle, !status, "MissionTitle");
    Show(TutorialMini3, status, "TutorialMini3");
}

void UiManager::ExistMini3() {
    StartSequence(SetUiMiniGame3(0, false));
    Show(MissionTitle, true, "MissionTitle");
    Show(dieuKhien, true, "dieuKhien");
    SetUiPause(true);
}

void UiManager::SetMinigame3() {
    Show(dieuKhien, false, "dieuKhien");
    SetUiPause(false);
    Show(MissionTitle, false, "MissionTitle");
}

void UiManager::SetOff(bool status) {
    Show(dieuKhien, status, "dieuKhien");
    SetUiPause(status);
}

gw::Sequence UiManager::SetUiMiniGame4(float time, bool status) {
    SetUiPause(!status);
    StartSequence(SetFire(status, status ? 1.0f : 0.0f, kGalleryGun));
    co_await gw::WaitForSeconds(time);
    Show(Btn_ExistMiniGame4, status, "Btn_ExistMiniGame4");
}

void UiManager::ExistMini4() {
    StartSequence(SetUiMiniGame4(0, false));
    Show(MissionTitle, true, "MissionTitle");
    Show(dieuKhien, true, "dieuKhien");
    SetUiPause(true);
}

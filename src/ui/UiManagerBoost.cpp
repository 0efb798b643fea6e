// The HUD's side of the speed boost: the indicator `SpeedUi` and the boost button `Btn_x2Speed`
// never show together.

#include "ui/UiManager.h"

void UiManager::Speed(bool status) {
    Show(SpeedUi, status, "SpeedUi");
    Show(Btn_x2Speed, !status, "Btn_x2Speed");
}

void UiManager::SetSpeedUi(bool status) {
    Show(SpeedUi, status, "SpeedUi");
}

void UiManager::Set_Btn_x2Speed(bool check) {
    Show(Btn_x2Speed, check, "Btn_x2Speed");
}

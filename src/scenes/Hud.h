#pragma once
// The game scene's interface: the HUD canvas with every object the screen controller refers to
// (missions, icons, counters, the countdown, the action buttons, the tutorial hints, the pickup
// icons, the pause, game-over and finish screens, the gun and puzzle widgets), the reward popup
// layer with its 38 popups, the rating popup, and the fade overlay on top of everything.
//
// It also creates the singletons of the screens: `UiManager`, `PopUpmanager`, `ShowRate` and
// `CheckInternet`. Objects are named after the fields that refer to them (`UiMission[5]`,
// `KeyUis[0]`, `PopUps[15]`, `Btn_MaybeLate`); buttons no field names are named after the
// operation they call (`Pause`, `Btn_Continue`, `Btn_Home`, `Revive`, `ClosedPopup`,
// `WatchAdsPopUp`, `Rate[1]` to `Rate[5]`).
//
// Scene values: hidden at start are the interact, drone, teleport and drone-move buttons, the
// countdown, the tutorial hints, the pickup icons, the pause, game-over and finish screens, the
// popup layer and every popup, the rating popup (inside it `Btn_MaybeLate` shown, `Btn_Close`
// hidden), the boost indicator `SpeedUi`, the remote-control icon and the gun and puzzle widgets;
// the boost button `Btn_x2Speed`, the jump button and the mission area (mission 0) are shown, and
// the fade overlay is opaque so that the scene fades in. The aim marker `AimMarker` at the middle
// of the screen starts hidden and is shown by its component from the first frame on.
//
// The joystick and the drag field belong to the player rig, which builds them on its own canvas
// below this one; when the rig has been built first, `UiManager::joystick` is taken from it.
//
// Canvases carry a `CanvasScaler` (reference 1280 x 720) and a `ScalerUI`, which matches the
// height on screens at least as wide as 16:9 and the width on narrower ones, and refits when the
// window is resized.

#include <vector>

namespace gw {
class GameObject;
class Scene;
}  // namespace gw

class CheckInternet;
class KeyUi;
class PopUpmanager;
class ShowRate;
class UiManager;

struct HudRefs {
    UiManager* ui = nullptr;
    PopUpmanager* popUps = nullptr;
    ShowRate* showRate = nullptr;
    CheckInternet* checkInternet = nullptr;
    // The pickup icons, in the order of `EventUi::KeyUis`.
    std::vector<KeyUi*> KeyUis;
    gw::GameObject* hudCanvas = nullptr;
    gw::GameObject* popUpCanvas = nullptr;
};

// Draw order of the interface's canvases (the player rig's canvas lies below `kHud`).
namespace hudorder {
inline constexpr int kHud = 10;
inline constexpr int kScreens = 20;
inline constexpr int kPopUps = 30;
inline constexpr int kRate = 40;
inline constexpr int kFade = 50;
}  // namespace hudorder

HudRefs BuildHud(gw::Scene& scene);

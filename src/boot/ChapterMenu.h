#pragma once
// One entry of the menu's chapter list (data only): how many rewarded videos unlock it, and the
// lock overlay, progress text and unlock button that the menu refreshes.

#include "engine/core/Component.h"

namespace gw {
class GameObject;
class Text;
}  // namespace gw

class ChapterMenu : public gw::Behaviour {
    GW_COMPONENT(ChapterMenu, gw::Behaviour);

  public:
    int numberRewardAds = 2;
    gw::GameObject* lockChapter = nullptr;
    gw::Text* txtnumberRewardAds = nullptr;
    gw::GameObject* btnLockChapter = nullptr;
};

#pragma once
// The developer panel: shows and hides its panel and stores a chapter's save point so that the
// next load of the game scene starts there.

#include "engine/core/Component.h"

namespace gw {
class GameObject;
}

class ToolController : public gw::Behaviour {
    GW_COMPONENT(ToolController, gw::Behaviour);

  public:
    // The panel that is shown and hidden.
    gw::GameObject* tool = nullptr;

    void OnOff();
    // Stores `chapter` (a save point, 0 to 10) as the point to load and to restore.
    void btn_Chapter(int chapter);
};

#pragma once
// A column switch worked by flying the drone into it: each pass raises or lowers its column and
// changes its lamp. It ignores the drone for a second after each toggle, so one pass toggles once.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/render/Material.h"

namespace gw {
class Renderer;
class Transform;
}  // namespace gw

class TruController;

class OpenCot : public gw::Behaviour {
    GW_COMPONENT(OpenCot, gw::Behaviour);

  public:
    static constexpr float kIgnoreSeconds = 1.0f;

    ::TruController* TruController = nullptr;
    bool IsOpen = false;
    // Entries 1 and 2 are the lamp looks closed and open.
    std::vector<gw::MaterialRef> materials;
    gw::MaterialRef nut1;
    gw::Renderer* MeshRenderer = nullptr;
    // Where the drone is sent.
    gw::Transform* target = nullptr;
    bool IsCheck = false;

    void OnTriggerEnter(gw::Collider& other) override;
    void Open();
    // The switch's lamp look `index`.
    void SetOpen(int index);

  private:
    gw::Sequence Rearm();
};

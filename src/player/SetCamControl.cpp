/*
 * Adds scaled drag to `tempCamTarget` and writes the result to the pivot every frame, even without
 * a drag. A turn made elsewhere is therefore overwritten unless `moveCamPath` is set or the angles
 * are stored too.
 */
#include "player/SetCamControl.h"

#include <algorithm>

#include "boot/Pref.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "player/FixedTouchField.h"

void SetCamControl::Start() {
    sensitivityCam = Pref::GetSensi(engine());
    if (!touchField) gw::Log::Warning("SetCamControl '{}': no touch field, no dragging", name());
    if (!camTarget) gw::Log::Warning("SetCamControl '{}': no camera pivot", name());
}

void SetCamControl::Update() {
    if (!moveCamPath) PlayerRotation();
}

void SetCamControl::PlayerRotation() {
    const gw::Vec2 drag = touchField ? touchField->TouchDist : gw::Vec2{0, 0};
    // Not the frame's length: the drag is already a per-frame distance.
    const float step = kReferenceStep * engine().time().timeScale;
    // At time scale 1 and sensitivity 30, 10 pixels turn 10 / 60 * 30 = 5 degrees.
    const float yaw = tempCamTarget.y + drag.x * step * sensitivityCam;
    // Dragging up looks up.
    float pitch = tempCamTarget.x - drag.y * step * sensitivityCam;
    // Clamped before it is stored, so reversing a drag at the limit responds at once.
    pitch = std::max(std::min(pitch, maxCamAngle), minCamAngle);
    tempCamTarget = {pitch, yaw};
    if (camTarget) camTarget->SetEulerAngles({pitch, yaw, 0});
}

void SetCamControl::FaceYaw(float yaw) {
    tempCamTarget.y = yaw;
    if (camTarget) camTarget->SetEulerAngles({tempCamTarget.x, yaw, 0});
}

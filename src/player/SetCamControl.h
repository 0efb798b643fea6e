#pragma once
// Drag-to-look: turns the touch field's per-frame drag into the pitch and yaw of a camera
// pivot, at the sensitivity the player chose in the menu. One drives the character's pivot,
// another the drone's. Scripted camera turns suspend it (`moveCamPath`) and write the angles
// they turn to into `tempCamTarget`, so dragging resumes from there without a jump.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace gw {
class Transform;
}

class FixedTouchField;

class SetCamControl : public gw::Behaviour {
    GW_COMPONENT(SetCamControl, gw::Behaviour);

  public:
    gw::Transform* body = nullptr;
    // x pitch, y yaw, in degrees. Yaw is not wrapped.
    gw::Vec2 tempCamTarget{0, 0};
    float minCamAngle = -15.0f;
    float maxCamAngle = 70.0f;
    // Degrees per pixel and second of `kReferenceStep`; the stored "Sensitivity" replaces it
    // when the scene starts.
    float sensitivityCam = 30.0f;
    FixedTouchField* touchField = nullptr;
    // The pivot that is turned.
    gw::Transform* camTarget = nullptr;
    // Dragging is suspended while true.
    bool moveCamPath = false;
    bool CheckDrone = false;

    // The drag's pixels turn the pivot as if each frame lasted this long (scaled by the game's
    // time scale, so a frozen game does not turn): the field measures the pixels moved since the
    // previous frame, so the same hand movement turns the same at any frame rate, and as far as
    // a 60 Hz frame's length made it turn.
    static constexpr float kReferenceStep = 1.0f / 60.0f;

    SetCamControl() = default;

    void Start() override;
    void Update() override;
    // One frame of dragging.
    void PlayerRotation();
    // Turns the pivot to face along `yaw` (degrees about the up axis, 0 along +z) at the current
    // pitch, and keeps the angles so that dragging goes on from there: a save point's facing.
    void FaceYaw(float yaw);
};

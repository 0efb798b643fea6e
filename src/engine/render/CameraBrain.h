#pragma once
// Shows the live virtual camera through the main camera. When the live camera changes, the
// brain blends position, rotation and field of view from what it showed to the new camera over
// `defaultBlendTime` seconds of game time (the value at the moment of the change; 0 cuts), with
// an ease-in-out curve. A change in the middle of a blend starts from the blended view. The
// brain runs after LateUpdate, so every move of the frame is seen.
//
// The main camera's transform is the blended view itself (rays are cast from there). Where the
// live camera asks to be kept clear of solid geometry (`VirtualCamera::clearOf`) and no blend is
// under way, the brain also finds the drawn view: pulled in along the arm from the camera's
// anchor where something is in the way, eased back out when the way clears, with a near plane
// that fits the space around it (engine/render/CameraClearance.h). Only the picture is drawn from
// there.

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/CameraClearance.h"
#include "engine/render/VirtualCamera.h"

namespace gw {

class Camera;

enum class CameraBlendCurve { Linear, EaseInOut };

class CameraBrain : public EngineModule {
  public:
    explicit CameraBrain(Engine& engine);
    ~CameraBrain() override;
    CameraBrain(const CameraBrain&) = delete;
    CameraBrain& operator=(const CameraBrain&) = delete;

    float defaultBlendTime = 2.0f;  // seconds; negative counts as 0
    CameraBlendCurve blendCurve = CameraBlendCurve::EaseInOut;
    ClearanceTuning clearance;

    // The candidate activated most recently, or null.
    VirtualCamera* liveCamera() const;
    // The camera the brain blends towards (the live camera as of the last update).
    VirtualCamera* activeCamera() const { return live_.get(); }
    bool isBlending() const { return blending_; }
    // Elapsed share of the blend in [0, 1] (time, before the curve); 1 when not blending.
    float blendProgress() const;
    float blendDuration() const { return blending_ ? duration_ : 0.0f; }
    // What the brain showed at its last update.
    const CameraState& output() const { return output_; }
    bool hasOutput() const { return hasOutput_; }

    Camera* mainCamera() const;

    // Registration, called by the components.
    void AddCandidate(VirtualCamera& c);
    void RemoveCandidate(VirtualCamera& c);
    void AddCamera(Camera& c);
    void RemoveCamera(Camera& c);

    void AfterLateUpdate(float dt) override;

  private:
    static CameraState Blend(const CameraState& a, const CameraState& b, float t);
    void UpdateDrawnView(Camera& cam, float dt);

    std::vector<VirtualCamera*> candidates_;
    std::vector<Camera*> cameras_;
    unsigned long long activations_ = 0;
    Ref<VirtualCamera> live_;
    Ref<VirtualCamera> from_;  // the previous live camera while a blend reads it
    CameraState fromState_;
    bool blending_ = false;
    float elapsed_ = 0;
    float duration_ = 0;
    CameraState output_;
    bool hasOutput_ = false;
    // The drawn view's camera and the arm length it showed last frame (negative: none yet).
    Ref<VirtualCamera> clearedFor_;
    float shownArm_ = -1;
};

}  // namespace gw

#pragma once
// The camera the game is seen through. The camera brain moves the main camera (the enabled
// camera on an active object tagged "MainCamera", else the first enabled camera) to the live
// virtual camera's view. Viewport points run from (0, 0) at the bottom left to (1, 1) at the
// top right; screen points are pixels of `Input::screenSize()` with the origin at the bottom
// left. Rays start on the near plane.
//
// The frame is drawn from the drawn view: the camera's own place, unless the brain has pulled
// it out of a wall (`SetDrawnView`), with the near plane brought in to fit the space around it.
// Rays and the other conversions keep to the camera's own place and near plane, so what the
// game's rays select never depends on where the picture is drawn from.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace gw {

class CameraBrain;
class Engine;

class Camera : public Component {
    GW_COMPONENT(Camera, Component);

  public:
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    // The main camera of an engine, or null.
    static Camera* main(Engine& engine);

    // Width over height of the screen (1 for a degenerate screen size).
    float aspect() const;
    Ray ViewportPointToRay(const Vec2& viewport) const;
    Ray ScreenPointToRay(const Vec2& screen) const;
    Vec2 ScreenToViewportPoint(const Vec2& screen) const;
    // x, y: the viewport point; z: the distance in front of the camera (negative behind it).
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The world point at viewport (x, y) and `viewport.z` units in front of the camera.
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;

    // Where the frame is drawn from.
    Vec3 drawnPosition() const;
    // The near plane the frame is drawn with: `nearClipPlane`, or nearer, so that its corners
    // at the current aspect stay inside the clear space the brain found.
    float drawnNearClip() const;
    // The drawn view, `offset` from the camera's place with `clearRadius` of free space around
    // it; `ResetDrawnView` draws from the camera's own place with its own near plane.
    void SetDrawnView(const Vec3& offset, float clearRadius);
    void ResetDrawnView();
    bool hasDrawnView() const { return hasDrawnView_; }
    float clearRadius() const { return clearRadius_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class CameraBrain;
    Vec2 ScreenSize() const;
    CameraBrain* brain_ = nullptr;
    bool hasDrawnView_ = false;
    Vec3 drawnOffset_{0, 0, 0};
    float clearRadius_ = 0;
};

}  // namespace gw

#pragma once
// The camera the game is seen through. The camera brain moves the main camera (the enabled
// camera on an active object tagged "MainCamera", else the first enabled camera) to the live
// virtual camera's view. Viewport points run from (0, 0) at the bottom left to (1, 1) at the
// top right; screen points are pixels of `Input::screenSize()` with the origin at the bottom
// left. Rays start on the near plane.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ray.h"

namespace gw {

class CameraBrain;
class Engine;

class Camera : public Component {
  public:
    Camera();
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

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class CameraBrain;
    Vec2 ScreenSize() const;
    CameraBrain* brain_ = nullptr;
};

}  // namespace gw

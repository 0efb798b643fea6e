/*
 * Each drag event adds to running totals and rebuilds the whole orientation from the angles
 * `Start` stored.
 */
#include "player/RotationCamera.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEventData.h"

void RotationCamera::Start() {
    delta = 0;
    delta2 = 0;
    const gw::Vec3 f = transform().forward();
    gw::Log::Info("{} {} {}", f.x, f.y, f.z);
    if (playerTransform) {
        const gw::Vec3 e = playerTransform->eulerAngles();
        base_ = {e.x, e.y};
    }
}

void RotationCamera::OnDrag(const gw::PointerEventData& e) {
    delta += e.delta.x / 5.0f;
    delta2 += e.delta.y / 5.0f;
    gw::Log::Info("data :{}", e.delta.x);
    gw::Log::Info("data2 :{}", e.delta.y);
    // With a base yaw of 90, a horizontal drag of 50 gives `delta` 10 and yaw 80.
    if (playerTransform) playerTransform->SetEulerAngles({base_.x - delta2, base_.y - delta, 0});
}

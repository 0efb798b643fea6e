#include "engine/render/CameraClearance.h"

#include <algorithm>
#include <cmath>

namespace gw {

namespace {

// Halvings of the search for the clear radius: the radius is found to 1/1024 of the lens's need.
constexpr int kRadiusSteps = 10;
// Shorter arms and smaller spheres than these count as none.
constexpr float kTiny = 1e-4f;

// sqrt(1 + tan^2(fov / 2) (1 + aspect^2)): the corners' reach per unit of near-plane distance.
float ReachPerNear(float fieldOfView, float aspect) {
    const float t = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
    const float a = std::max(aspect, 0.01f);
    return std::sqrt(1.0f + t * t * (1.0f + a * a));
}

}  // namespace

float NearPlaneReach(float nearClip, float fieldOfView, float aspect) {
    return std::max(nearClip, 0.0f) * ReachPerNear(fieldOfView, aspect);
}

float NearClipForReach(float reach, float fieldOfView, float aspect) {
    return std::max(reach, 0.0f) / ReachPerNear(fieldOfView, aspect);
}

float ClearNearClip(float clearRadius, const ClearanceLens& lens, const ClearanceTuning& tuning) {
    const float fits = NearClipForReach(clearRadius - tuning.margin, lens.fieldOfView, lens.aspect);
    return std::min(lens.nearClip, std::max(tuning.minNearClip, fits));
}

ClearArm FindClearArm(ClearanceWorld& world, const Vec3& anchor, const Vec3& wanted,
                      const ClearanceLens& lens, const ClearanceTuning& tuning) {
    ClearArm arm;
    // The sphere the lens needs; where that touches a wall, the largest one that does not.
    const float need = NearPlaneReach(lens.nearClip, lens.fieldOfView, lens.aspect) +
                       std::max(tuning.margin, 0.0f);
    if (!world.Overlaps(anchor, need)) {
        arm.radius = need;
    } else {
        float clear = 0, touching = need;
        for (int i = 0; i < kRadiusSteps; ++i) {
            const float mid = 0.5f * (clear + touching);
            (world.Overlaps(anchor, mid) ? touching : clear) = mid;
        }
        arm.radius = clear;
    }

    const Vec3 along = wanted - anchor;
    arm.wantedLength = glm::length(along);
    if (!(arm.wantedLength > kTiny)) {
        arm.wantedLength = 0;
        return arm;
    }
    arm.direction = along / arm.wantedLength;
    // With no clear sphere at all (something reaches into the anchor) the view stays there.
    if (!(arm.radius > kTiny)) return arm;
    const std::optional<float> stop =
        world.Sweep(anchor, arm.radius, arm.direction, arm.wantedLength);
    arm.length = stop ? std::clamp(*stop, 0.0f, arm.wantedLength) : arm.wantedLength;
    return arm;
}

float EaseArm(float shown, float target, float dt, const ClearanceTuning& tuning) {
    if (shown < 0 || target <= shown) return target;
    if (!(dt > 0)) return shown;
    const float share = 1.0f - std::exp(-std::max(tuning.easeOutRate, 0.0f) * dt);
    return shown + (target - shown) * share;
}

}  // namespace gw

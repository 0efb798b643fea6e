#pragma once
// Keeps the drawn view out of solid geometry, as a pure step with the world reached only
// through the narrow `ClearanceWorld` (a sphere overlap test and a sphere sweep), so every rule
// can be checked against a scripted world.
//
// A view is held out from an anchor, a point known to be clear (the character's eyes inside its
// capsule, the drone's body), along an arm to where its virtual camera wants it (the same point
// for a camera that sits at its anchor; away from it while the camera is shaken). Each frame:
//  - the clear radius is the largest sphere around the anchor that touches no solid geometry,
//    at most what the lens's near plane needs (its corners' reach plus `margin`);
//  - a sphere of that radius is swept from the anchor along the arm: the camera stops where it
//    first meets geometry (pulled in along the arm), else sits where it is wanted;
//  - the near plane is brought in (never out past the lens's own) until its corners lie
//    `margin` inside the clear radius, so it never cuts through a wall; it goes no nearer than
//    `minNearClip`.
// The arm shown is pulled in at once and lets out smoothly (`EaseArm`) when the way clears.

#include <optional>

#include "engine/core/Math.h"

namespace gw {

// What the step may ask of the world; both look at solid level geometry only.
class ClearanceWorld {
  public:
    virtual ~ClearanceWorld() = default;
    // Whether a sphere touches solid geometry.
    virtual bool Overlaps(const Vec3& center, float radius) = 0;
    // Sweeps a sphere from `origin` along the unit `direction` up to `maxDistance`: how far its
    // centre goes before it meets solid geometry, or nothing when the way is clear. Geometry
    // the sphere already overlaps at `origin` is not met.
    virtual std::optional<float> Sweep(const Vec3& origin, float radius, const Vec3& direction,
                                       float maxDistance) = 0;
};

struct ClearanceLens {
    float fieldOfView = 60.0f;  // vertical, degrees
    float aspect = 16.0f / 9.0f;
    float nearClip = 0.3f;
};

struct ClearanceTuning {
    // Air kept between the near plane's corners and the nearest wall.
    float margin = 0.05f;
    // The near plane comes no closer than this (depth precision over the far distances).
    float minNearClip = 0.05f;
    // How fast a pulled-in arm lets out again: the share of the remaining way made good per
    // second, as an exponential ease (about 0.2 s to most of the way).
    float easeOutRate = 10.0f;
};

struct ClearArm {
    float radius = 0;         // the clear radius around the anchor
    float length = 0;         // how far along the arm the view may sit
    Vec3 direction{0, 0, 0};  // the arm's unit direction (zero for an arm of no length)
    float wantedLength = 0;   // the arm's length as the virtual camera wants it
};

// Distance from the eye to the corners of a near plane `nearClip` in front of it.
float NearPlaneReach(float nearClip, float fieldOfView, float aspect);
// The near plane whose corners lie `reach` from the eye (0 for a reach of 0 or less).
float NearClipForReach(float reach, float fieldOfView, float aspect);
// The near plane for a view with `clearRadius` of free space around it.
float ClearNearClip(float clearRadius, const ClearanceLens& lens, const ClearanceTuning& tuning);

// The clear arm from `anchor` to `wanted`.
ClearArm FindClearArm(ClearanceWorld& world, const Vec3& anchor, const Vec3& wanted,
                      const ClearanceLens& lens, const ClearanceTuning& tuning);

// The arm length shown this frame, from the one shown last frame (negative: none yet, so the
// target at once): a shorter target is taken at once, a longer one is eased towards.
float EaseArm(float shown, float target, float dt, const ClearanceTuning& tuning);

}  // namespace gw

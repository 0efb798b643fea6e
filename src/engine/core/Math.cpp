/*
 * Converts between Euler degrees, quaternions and directions, and interpolates or steps numbers,
 * angles, vectors and colours. No function keeps state, so they can be called in any order.
 * `Euler` is three `AngleAxis` turns multiplied together, and `ToEuler` reads the angles back from
 * the matrix of that product. `RotateTowards` measures the gap with `Angle` and then, like
 * `Slerp`, hands over to `SlerpUnclamped`.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace gw {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

namespace math {

Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, Normalized(axis));
}

Quat Euler(const Vec3& d) {
    // Applied to a vector: Z first, then X, then Y.
    return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward);
}

Vec3 ToEuler(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    // Matrix of R = Ry * Rx * Rz; m[col][row] in glm.
    const glm::mat3 m = glm::mat3_cast(q);
    // Row-major element r_ij = m[j][i].
    const float r12 = m[2][1];  // -sin(x)
    // Rounding can leave this element just outside [-1, 1], where `asin` returns NaN.
    const float sx = std::clamp(-r12, -1.0f, 1.0f);
    float x, y, z;
    // 0.9999 is the sine of about 89.2 degrees, so a pitch within 0.8 degrees of vertical snaps to
    // exactly 90.
    if (std::abs(sx) < 0.9999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);  // r02, r22
        z = std::atan2(m[0][1], m[1][1]);  // r10, r11
    } else {
        // Gimbal lock: fold the roll into the heading.
        x = sx > 0 ? kPi / 2 : -kPi / 2;
        // With z at 0 the first column is (cos y, 0, -sin y). Looking along x = 90, Euler(90, 50,
        // 20) reads back as (90, 30, 0), the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);  // -r20, r00
        z = 0;
    }
    return {Repeat360(x * kRad2Deg), Repeat360(y * kRad2Deg), Repeat360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const Vec3 f = Normalized(forward);
    if (glm::dot(f, f) < 1e-12f) return Quat{1, 0, 0, 0};
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Looking straight up or down: keep the world's right as the right vector.
        r = kRight;
    }
    r = glm::normalize(r);
    // The order of the operands fixes the handedness: forward Z crossed with right X gives up Y.
    // Swapping them would turn the basis into a mirror image, which no quaternion can express.
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from giving
    // `acos` a value above 1.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // `Angle` reports gaps under about 0.16 degrees as 0, so this both finishes the turn and
    // avoids dividing by zero. For a 90 degree gap and a limit of 30, t is 1/3.
    if (angle <= 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat SlerpUnclamped(const Quat& a, const Quat& bIn, float t) {
    Quat b = bIn;
    if (glm::dot(a, b) < 0) b = -b;  // the short way round
    return glm::normalize(glm::slerp(a, b, t));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

float FacingHeading(const Vec3& self, const Vec3& point) {
    const Vec3 d = self - point;
    // Not wrapped: a point straight ahead on Z gives 360, one to the right on X gives 90, and a
    // point equal to `self` gives 180.
    return 180.0f + std::atan2(d.x, d.z) * kRad2Deg;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float Repeat360(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360.
    if (r >= 360.0f) r -= 360.0f;
    // Values a hair under 360 read back as 0, which is what a designer means.
    if (360.0f - r < 1e-4f) r = 0.0f;
    return r;
}

float DeltaAngle(float a, float b) {
    // From 350 to 10 the remainder is -340, which the last step turns into +20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxDistance) {
    const Vec3 d = to - from;
    const float len = glm::length(d);
    if (len <= maxDistance || len < 1e-9f) return to;
    return from + d / len * maxDistance;
}

float MoveTowards(float from, float to, float maxDelta) {
    if (std::abs(to - from) <= maxDelta) return to;
    return from + (to > from ? maxDelta : -maxDelta);
}

float Distance(const Vec3& a, const Vec3& b) {
    return glm::length(a - b);
}

bool Approximately(float a, float b) {
    // The relative part takes over once a magnitude passes 10: near 1000 the tolerance is 0.001.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-5f);
}

Vec3 Normalized(const Vec3& v) {
    const float l = glm::length(v);
    return l > 1e-5f ? v / l : Vec3{0, 0, 0};
}

}  // namespace math
}  // namespace gw

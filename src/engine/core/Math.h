#pragma once
// Vector and rotation maths of the game world: left-handed, Y up, Z forward, X right. Euler
// angles are in degrees and applied Z first, then X, then Y, as the game's level data assumes.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gw {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color Lerp(const Color& a, const Color& b, float t);
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline const Vec3 kRight{1, 0, 0};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kForward{0, 0, 1};

// Rotation from Euler angles in degrees (Z, then X, then Y).
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3{x, y, z});
}
// Euler angles in degrees, each in [0, 360), of a rotation (inverse of Euler).
Vec3 ToEuler(const Quat& q);
// Rotation about an axis by an angle in degrees.
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible; the identity
// for a zero forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3{0, 1, 0});
// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
// Turns `from` towards `to` by at most `maxDegrees`.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Shortest-way spherical interpolation, t clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);

// The game's facing rule: heading (degrees about Y) an object at `self` takes to face `point`,
// 180 + atan2(dx, dz) with d = self - point.
float FacingHeading(const Vec3& self, const Vec3& point);

float Clamp01(float v);
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Lerp of angles in degrees the short way round.
float LerpAngle(float a, float b, float t);
// Signed difference b - a of two angles in degrees, in (-180, 180].
float DeltaAngle(float a, float b);
// Wraps an angle in degrees into [0, 360).
float Repeat360(float degrees);
Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxDistance);
float MoveTowards(float from, float to, float maxDelta);
float Distance(const Vec3& a, const Vec3& b);
bool Approximately(float a, float b);
// Length-safe normalisation: the zero vector for a (near) zero input.
Vec3 Normalized(const Vec3& v);

}  // namespace math
}  // namespace gw

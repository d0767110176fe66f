#pragma once
// Math conventions: left-handed, y up, +z forward, +x right; Euler angles in degrees applied
// about z, then x, then y (q = qy * qx * qz).
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;

inline constexpr float PI = 3.14159265358979f;
inline constexpr float DEG2RAD = PI / 180.0f;
inline constexpr float RAD2DEG = 180.0f / PI;

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Plane {
  Vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;  // signed distance of the origin from the plane along the normal
  Plane() = default;
  Plane(Vec3 inNormal, Vec3 inPoint);
  // Distance along the ray to the plane; false when the ray is parallel or the plane lies behind.
  bool Raycast(const Ray& ray, float& enter) const;
  float GetDistanceToPoint(Vec3 point) const { return glm::dot(normal, point) + distance; }
  Vec3 ClosestPointOnPlane(Vec3 point) const { return point - normal * GetDistanceToPoint(point); }
};

Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
Vec3 EulerAngles(const Quat& q);  // each in [0, 360)
Quat AngleAxis(float degrees, Vec3 axis);
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0.0f, 1.0f, 0.0f));
Quat FromToRotation(Vec3 from, Vec3 to);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b);
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);

float Clamp01(float v);
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t);
Vec2 Lerp(Vec2 a, Vec2 b, float t);
Color Lerp(Color a, Color b, float t);
Color Hex(std::uint32_t rgb);  // 0xRRGGBB, opaque
// "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa"; nothing for any other text.
std::optional<Color> ParseHexColor(std::string_view text);
float MoveTowards(float current, float target, float maxDelta);
Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float SmoothStep(float from, float to, float t);
bool Approximately(float a, float b);
float Angle(Vec3 from, Vec3 to);  // unsigned, degrees
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
Vec3 ClampMagnitude(Vec3 v, float maxLength);
float Sign(float v);  // 1 for v >= 0, as engines usually define it

}  // namespace engine

/*
 * Builds and takes apart rotations and supplies interpolation, wrapping and angle helpers, as
 * functions that keep no state between calls. Angles come in and go out in degrees and become
 * radians only around the trigonometric calls. Larger helpers rest on small ones: Clamp01 bounds
 * the clamped interpolators, Repeat does the wrapping for PingPong and DeltaAngle, and the angle
 * between two quaternions sets the step of RotateTowards.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Points p on the plane satisfy dot(normal, p) + distance = 0, so an up normal through (0, 5, 0)
// gives distance -5. inNormal may have any length but zero.
Plane::Plane(Vec3 inNormal, Vec3 inPoint) : normal(glm::normalize(inNormal)) { distance = -glm::dot(normal, inPoint); }

bool Plane::Raycast(const Ray& ray, float& enter) const {
  const float vdot = glm::dot(ray.direction, normal);
  const float ndot = -glm::dot(ray.origin, normal) - distance;
  if (Approximately(vdot, 0.0f)) {
    enter = 0.0f;
    return false;
  }
  // From (0, 10, 0) straight down onto the plane y = 5, ndot is -5 and vdot is -1, so enter is 5.
  // A plane behind the ray still writes its negative enter.
  enter = ndot / vdot;
  return enter > 0.0f;
}

Quat Euler(Vec3 d) {
  const Quat qx = glm::angleAxis(d.x * DEG2RAD, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(d.y * DEG2RAD, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(d.z * DEG2RAD, Vec3(0, 0, 1));
  return qy * qx * qz;
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // Rounding can turn a tiny negative angle into almost 360; it snaps to 0 instead.
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}

Vec3 EulerAngles(const Quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; R = Ry * Rx * Rz gives R(1,2) = -sin x.
  const float r12 = m[2][1];
  float x, y, z;
  // With x near 90 or -90 degrees, y and z turn about the same line and cannot be told apart, so
  // the other branch gives the whole turn to y and sets z to 0.
  if (std::abs(r12) < 0.99999f) {
    x = std::asin(std::clamp(-r12, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    x = r12 < 0.0f ? PI * 0.5f : -PI * 0.5f;
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return Vec3(Wrap360(x * RAD2DEG), Wrap360(y * RAD2DEG), Wrap360(z * RAD2DEG));
}

Quat AngleAxis(float degrees, Vec3 axis) { return glm::angleAxis(degrees * DEG2RAD, glm::normalize(axis)); }

Quat LookRotation(Vec3 forward, Vec3 up) {
  if (glm::dot(forward, forward) < 1e-12f) return Quat(1, 0, 0, 0);
  const Vec3 z = glm::normalize(forward);
  Vec3 x = glm::cross(up, z);
  // An up parallel to forward leaves no sideways direction, so a world axis stands in: y, or x
  // when forward itself is close to vertical.
  if (glm::dot(x, x) < 1e-10f) {
    x = glm::cross(std::abs(z.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), z);
  }
  x = glm::normalize(x);
  const Vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quat FromToRotation(Vec3 from, Vec3 to) { return glm::rotation(glm::normalize(from), glm::normalize(to)); }

float Angle(const Quat& a, const Quat& b) {
  const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
  // The absolute dot treats q and -q as the same rotation. Angles below about 0.16 degrees read as
  // 0, which makes RotateTowards land exactly on its target.
  return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * RAD2DEG;
}

Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
  Quat bb = glm::dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(glm::slerp(a, bb, t));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * Clamp01(t); }
Color Lerp(Color a, Color b, float t) { return a + (b - a) * Clamp01(t); }

Color Hex(std::uint32_t rgb) {
  return Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
               static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f);
}

std::optional<Color> ParseHexColor(std::string_view text) {
  if (text.empty() || text[0] != '#') return std::nullopt;
  const std::string_view digits = text.substr(1);
  const size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // One digit a channel stands for that digit twice ("#f80" is "#ff8800").
  const size_t width = n <= 4 ? 1 : 2;
  Color color(1.0f);
  for (size_t channel = 0; channel < n / width; ++channel) {
    const int high = digit(digits[channel * width]);
    // With one digit a channel, low reads the same digit as high: "f" gives 15 * 16 + 15 = 255.
    const int low = digit(digits[channel * width + width - 1]);
    if (high < 0 || low < 0) return std::nullopt;
    color[static_cast<int>(channel)] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return color;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

template <class V>
static V MoveTowardsVec(V current, V target, float maxDelta) {
  const V d = target - current;
  const float sq = glm::dot(d, d);
  // Squaring loses the sign of maxDelta, so it is tested first: a negative step moves away from
  // the target.
  if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
  return current + d / std::sqrt(sq) * maxDelta;
}
Vec2 MoveTowards(Vec2 c, Vec2 t, float m) { return MoveTowardsVec(c, t, m); }
Vec3 MoveTowards(Vec3 c, Vec3 t, float m) { return MoveTowardsVec(c, t, m); }

// floor brings negative input into range: -30 with length 360 gives 330. The clamp catches
// rounding past either end.
float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::abs(t - length);
}
float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // The short way round, in (-180, 180]: from 10 to 350 the wrapped difference is 340, which
  // becomes -20.
  if (d > 180.0f) d -= 360.0f;
  return d;
}
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}
bool Approximately(float a, float b) {
  // The tolerance grows with the larger operand, about 1 at 1,000,000; the tiny constant takes
  // over close to zero.
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1.17549435e-38f * 8.0f);
}
float Angle(Vec3 from, Vec3 to) {
  const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  return std::acos(std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * RAD2DEG;
}
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  const float a = Angle(from, to);
  return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -a : a;
}
Vec3 ProjectOnPlane(Vec3 v, Vec3 n) {
  const float sq = glm::dot(n, n);
  if (sq < 1e-15f) return v;
  return v - n * glm::dot(v, n) / sq;
}
Vec3 ClampMagnitude(Vec3 v, float maxLength) {
  const float sq = glm::dot(v, v);
  return sq > maxLength * maxLength ? v / std::sqrt(sq) * maxLength : v;
}
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

}  // namespace engine

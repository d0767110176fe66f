#include "engine/physics/ShapeCasts.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

float LengthSquared(Vec3 v) { return glm::dot(v, v); }

// First entry of a ray into a sphere; false when the origin is inside or on it.
bool RaySphere(Vec3 o, Vec3 d, float maxT, Vec3 c, float r, float& t, Vec3& n) {
  if (r <= 0.0f) return false;
  const Vec3 m = o - c;
  const float b = glm::dot(m, d);
  const float k = glm::dot(m, m) - r * r;
  if (k <= 0.0f || b >= 0.0f) return false;
  const float disc = b * b - k;
  if (disc < 0.0f) return false;
  t = k / (-b + std::sqrt(disc));  // the stable form of -b - sqrt(disc)
  if (t > maxT) return false;
  n = glm::normalize(o + d * t - c);
  return true;
}

// First entry of a ray into a capsule around the segment a-b; false when the origin is inside.
bool RayCapsule(Vec3 o, Vec3 d, float maxT, Vec3 a, Vec3 b, float r, float& t, Vec3& n) {
  if (r <= 0.0f || LengthSquared(o - ClosestPointOnSegment(o, a, b)) <= r * r) return false;
  // Start the ray a little before it can reach the capsule's bounding sphere: small numbers keep
  // the normal precise when the ray comes from afar.
  const Vec3 mid = (a + b) * 0.5f;
  const float skip = std::max(glm::dot(mid - o, d) - 1.25f * (0.5f * glm::length(b - a) + r), 0.0f);
  if (skip > maxT) return false;
  o += d * skip;
  bool found = false;
  float best = maxT - skip;
  const Vec3 axis = b - a;
  const float length = glm::length(axis);
  if (length > 0.0f) {
    // The side wall: solve in the plane across the axis.
    const Vec3 u = axis / length;
    const Vec3 oa = o - a;
    const Vec3 oPerp = oa - u * glm::dot(oa, u);
    const Vec3 dPerp = d - u * glm::dot(d, u);
    const float A = glm::dot(dPerp, dPerp);
    const float B = glm::dot(oPerp, dPerp);
    const float C = glm::dot(oPerp, oPerp) - r * r;
    const float disc = B * B - A * C;
    if (C > 0.0f && B < 0.0f && disc >= 0.0f) {
      const float tc = C / (-B + std::sqrt(disc));
      const float y = glm::dot(oa + d * tc, u);
      if (tc <= best && y >= 0.0f && y <= length) {
        best = tc;
        n = glm::normalize(oPerp + dPerp * tc);
        found = true;
      }
    }
  }
  // The caps; the ray starts outside every part, so its first entry is the earliest of them.
  for (const Vec3 end : {a, b}) {
    float ts;
    Vec3 ns;
    if (RaySphere(o, d, best, end, r, ts, ns) && (!found || ts < best)) {
      best = ts;
      n = ns;
      found = true;
    }
  }
  t = best + skip;
  return found;
}

// First entry of a ray into the box |p_i| <= h_i; false when the origin is inside or on it.
bool RayAabb(Vec3 o, Vec3 d, float maxT, Vec3 h, float& t, Vec3& n) {
  if (std::abs(o.x) <= h.x && std::abs(o.y) <= h.y && std::abs(o.z) <= h.z) return false;
  float tNear = -1.0f;
  float tFar = maxT;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (std::abs(o[i]) > h[i]) return false;
      continue;
    }
    float t0 = (-h[i] - o[i]) / d[i];
    float t1 = (h[i] - o[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > tNear) {
      tNear = t0;
      axis = i;
    }
    tFar = std::min(tFar, t1);
    if (tNear > tFar) return false;
  }
  if (axis < 0 || tNear < 0.0f) return false;
  t = tNear;
  n = Vec3(0.0f);
  n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
  return true;
}

bool InsideTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c, Vec3 n, float twiceArea) {
  // Barycentric weights by signed sub-areas; a little slack so rays cannot slip between neighbours.
  const float slack = -1e-5f * twiceArea;
  return glm::dot(glm::cross(b - a, p - a), n) >= slack && glm::dot(glm::cross(c - b, p - b), n) >= slack &&
         glm::dot(glm::cross(a - c, p - c), n) >= slack;
}

void Keep(float t, Vec3 n, float& best, Vec3& bestNormal, bool& found) {
  if (!found || t < best) {
    best = t;
    bestNormal = n;
    found = true;
  }
}

}  // namespace

Vec3 ClosestPointOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const float l2 = glm::dot(ab, ab);
  if (l2 <= 0.0f) return a;
  return a + ab * std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f);
}

Vec3 ClosestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
  const Vec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  const Vec3 bp = p - b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
  const Vec3 cp = p - c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

bool CastSphereShape(const CastQuery& q, Vec3 center, float radius, CastHit& hit) {
  float t;
  Vec3 n;
  if (!RaySphere(q.origin, q.direction, q.maxDistance, center, radius + q.radius, t, n)) return false;
  hit = {t, q.origin + q.direction * t - n * q.radius, n, -1};
  return true;
}

bool CastCapsuleShape(const CastQuery& q, Vec3 a, Vec3 b, float radius, CastHit& hit) {
  float t;
  Vec3 n;
  if (!RayCapsule(q.origin, q.direction, q.maxDistance, a, b, radius + q.radius, t, n)) return false;
  hit = {t, q.origin + q.direction * t - n * q.radius, n, -1};
  return true;
}

bool CastBoxShape(const CastQuery& q, Vec3 center, Quat rotation, Vec3 half, CastHit& hit) {
  const Quat toLocal = glm::conjugate(rotation);
  const Vec3 o = toLocal * (q.origin - center);
  const Vec3 d = toLocal * q.direction;
  const float r = q.radius;
  float best = q.maxDistance;
  Vec3 normal(0.0f);
  bool found = false;
  if (r <= 0.0f) {
    found = RayAabb(o, d, best, half, best, normal);
  } else {
    if (LengthSquared(o - glm::clamp(o, -half, half)) <= r * r) return false;
    // The box grown by the sphere: three slabs and twelve edge capsules (their ends are the corners).
    for (int i = 0; i < 3; ++i) {
      Vec3 grown = half;
      grown[i] += r;
      float t;
      Vec3 n;
      if (RayAabb(o, d, best, grown, t, n)) Keep(t, n, best, normal, found);
    }
    for (int i = 0; i < 3; ++i) {
      const int j = (i + 1) % 3, k = (i + 2) % 3;
      for (const float sj : {-1.0f, 1.0f})
        for (const float sk : {-1.0f, 1.0f}) {
          Vec3 a(0.0f);
          a[j] = sj * half[j];
          a[k] = sk * half[k];
          Vec3 b = a;
          a[i] = -half[i];
          b[i] = half[i];
          float t;
          Vec3 n;
          if (RayCapsule(o, d, best, a, b, r, t, n)) Keep(t, n, best, normal, found);
        }
    }
  }
  if (!found) return false;
  const Vec3 localPoint = o + d * best - normal * r;
  hit = {best, center + rotation * localPoint, rotation * normal, -1};
  return true;
}

bool CastTriangle(const CastQuery& q, Vec3 a, Vec3 b, Vec3 c, CastHit& hit, bool& startsTouching) {
  const Vec3 cross = glm::cross(b - a, c - a);
  const float twiceArea = glm::length(cross);
  if (twiceArea <= 0.0f) return false;
  const Vec3 n = cross / twiceArea;
  const float s0 = glm::dot(q.origin - a, n);
  if (!q.hitBackfaces && s0 < 0.0f) return false;
  const Vec3 face = s0 >= 0.0f ? n : -n;  // the side the caster is on
  const float height = std::abs(s0);
  const float approach = -glm::dot(q.direction, face);
  const float r = q.radius;

  if (r <= 0.0f) {
    if (approach <= 0.0f || height <= 0.0f) return false;
    const float t = height / approach;
    if (t > q.maxDistance) return false;
    const Vec3 p = q.origin + q.direction * t;
    if (!InsideTriangle(p, a, b, c, n, twiceArea)) return false;
    hit = {t, p, face, -1};
    return true;
  }

  if (LengthSquared(q.origin - ClosestPointOnTriangle(q.origin, a, b, c)) <= r * r) {
    startsTouching = true;
    return false;
  }
  float best = q.maxDistance;
  Vec3 normal(0.0f);
  bool found = false;
  if (approach > 0.0f && height > r) {
    const float t = (height - r) / approach;
    if (t <= best && InsideTriangle(q.origin + q.direction * t - face * r, a, b, c, n, twiceArea))
      Keep(t, face, best, normal, found);
  }
  // Until it reaches the face the sphere stays farther than r from the plane, so no edge comes first.
  const Vec3 corners[3] = {a, b, c};
  for (int i = 0; i < 3 && !found; ++i) {
    float t;
    Vec3 en;
    if (RayCapsule(q.origin, q.direction, best, corners[i], corners[(i + 1) % 3], r, t, en))
      Keep(t, en, best, normal, found);
  }
  if (!found) return false;
  hit = {best, q.origin + q.direction * best - normal * r, normal, -1};
  return true;
}

}  // namespace engine

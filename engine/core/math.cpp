/*
 * Implements scalar, vector and rotation helpers as plain functions without shared state;
 * SmoothDamp alone writes back to an argument, the velocity its caller keeps between steps. Angle
 * helpers build on Repeat and DeltaAngle, and the rotation builders on Normalized, which turns
 * tiny vectors into zero so that callers can test for it and return the identity.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
float MoveTowards(float c, float t, float d) {
  // Returning t itself when it is within reach prevents overshoot and repeated stepping around it.
  if (std::fabs(t - c) <= d) return t;
  return c + (t > c ? d : -d);
}
// Floor, unlike truncation, wraps negatives upwards: Repeat(-30, 360) = -30 + 360 = 330. The clamp
// catches rounding just outside the range.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// A triangle wave: PingPong(7, 5) wraps 7 within 10, then gives 5 - |7 - 5| = 3.
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
float DeltaAngle(float current, float target) {
  // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20. A
  // half turn gives +180.
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
float MoveTowardsAngle(float current, float target, float maxDelta) {
  float d = DeltaAngle(current, target);
  if (-maxDelta < d && d < maxDelta) return target;
  // Aims at current + d, not target, to take the short way: from 350 towards 10 by 5 gives 355.
  // The result isn't wrapped.
  return MoveTowards(current, current + d, maxDelta);
}

// A critically damped spring step. The caller must pass the same velocity variable on every step,
// since it carries the motion over.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // A polynomial approximation of e^-x, cheaper than the real exponential.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance to maxSpeed * smoothTime caps the speed; the working target moves to
  // match, and the real one stays in original.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  // True when the step passed the real target, from either side. The result then lands on it and
  // the velocity becomes 0.
  if ((original - current > 0.0f) == (out > original)) {
    out = original;
    velocity = dt > 0 ? (out - original) / dt : 0.0f;
  }
  return out;
}

bool Approximately(float a, float b) {
  // The tolerance grows with the larger value but is at least 8e-6: near 1000 it is about 0.001,
  // near 0 it is 0.000008.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}

float Magnitude(const Vector3& v) { return std::sqrt(glm::dot(v, v)); }
float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
Vector3 Normalized(const Vector3& v) {
  float m = Magnitude(v);
  return m > 1e-5f ? v / m : Vector3(0);
}
float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
Vector3 MoveTowards(const Vector3& c, const Vector3& t, float maxDistance) {
  Vector3 d = t - c;
  float m = Magnitude(d);
  if (m <= maxDistance || m == 0.0f) return t;
  return c + d / m * maxDistance;
}
Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  float m = Magnitude(v);
  return m > maxLength && m > 0 ? v / m * maxLength : v;
}
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n) {
  float sq = glm::dot(n, n);
  if (sq < kEpsilon) return v;
  // Dividing by the squared length lets n have any length.
  return v - n * (glm::dot(v, n) / sq);
}
float Angle(const Vector3& from, const Vector3& to) {
  float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine slightly past 1, where acos returns NaN.
  return std::acos(Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  float a = Angle(from, to);
  // The sign follows the cross product: forward to right about up gives +90.
  float s = glm::dot(axis, glm::cross(from, to));
  return s < 0 ? -a : a;
}
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float dt,
                   float maxSpeed) {
  Vector3 out;
  // Each axis is damped alone, so maxSpeed limits each component, not the vector's length.
  for (int i = 0; i < 3; ++i) out[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, dt, maxSpeed);
  return out;
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  Vector3 n = Normalized(axis);
  if (SqrMagnitude(n) == 0.0f) return kIdentity;
  return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quaternion Euler(float x, float y, float z) {
  // Applied to a vector: roll first, then pitch, then yaw.
  return AngleAxis(y, kUp) * AngleAxis(x, kRight) * AngleAxis(z, kForward);
}
Quaternion Euler(const Vector3& d) { return Euler(d.x, d.y, d.z); }

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // Angles a hair under a full turn read as 0, so rounding noise around zero doesn't show as
  // 359.9999.
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}

Vector3 EulerAngles(const Quaternion& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; R = Ry * Rx * Rz, so R(1,2) = -sin(pitch).
  float sx = Clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Within about 0.26 degrees of straight up or down, the terms used for yaw and roll approach
  // zero and their atan2 loses meaning.
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: put everything in yaw
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = Normalized(forward);
  if (SqrMagnitude(f) == 0.0f) return kIdentity;
  Vector3 r = glm::cross(up, f);
  // When up is parallel to forward the cross product vanishes, so another reference is used: kUp,
  // or kRight if forward itself is close to vertical.
  if (SqrMagnitude(r) < 1e-10f) r = glm::cross(std::fabs(f.y) < 0.9f ? kUp : kRight, f);
  r = Normalized(r);
  Vector3 u = glm::cross(f, r);
  // The columns are where +X, +Y and +Z end up.
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  // q and -q are the same rotation; flipping one keeps the blend on the shorter arc.
  Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
  return glm::normalize(glm::slerp(a, bb, Clamp01(t)));
}
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
  Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
  t = Clamp01(t);
  return glm::normalize(Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                                   a.z + (bb.z - a.z) * t));
}
float Angle(const Quaternion& a, const Quaternion& b) {
  float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  // Rotations closer than about 0.16 degrees count as equal, which makes RotateTowards finish
  // exactly on its target.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}
Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 f = Normalized(from), t = Normalized(to);
  if (SqrMagnitude(f) == 0 || SqrMagnitude(t) == 0) return kIdentity;
  float d = glm::dot(f, t);
  if (d < -0.999999f) {  // opposite: any perpendicular axis will do
    Vector3 axis = glm::cross(kRight, f);
    if (SqrMagnitude(axis) < 1e-6f) axis = glm::cross(kUp, f);
    return glm::angleAxis(kPi, Normalized(axis));
  }
  Vector3 c = glm::cross(f, t);
  // With w = 1 + cos and a vector part of length sin, normalizing gives the half-angle quaternion
  // without trigonometry. For opposite vectors both parts vanish, hence the branch above.
  return glm::normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

}  // namespace engine::math

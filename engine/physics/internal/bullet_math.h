// Internal: conversions between the engine's glm types and Bullet's. Both use the same numeric
// rotation convention, so values pass through unchanged.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/core/math.h"

namespace engine::detail {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 ToVec(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion ToQuat(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }
inline btTransform Translation(const Vector3& p) { return btTransform(btQuaternion::getIdentity(), ToBt(p)); }

}  // namespace engine::detail

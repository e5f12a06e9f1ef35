/*
 * Keeps a body's settings in the component and reports changes to the physics world, which holds
 * the Bullet body. While state_ is set, velocities are read from that body; otherwise the stored
 * fields answer. Forces and torques need more: the body must be in the world and not kinematic.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/internal/world_impl.h"

namespace engine {
namespace {
// A state alone is not enough: a body without a solid collider has one but is not simulated, and
// this gives null for it.
btRigidBody* Simulated(detail::BodyState* s) { return s && s->inWorld ? s->body.get() : nullptr; }
}  // namespace

Rigidbody::~Rigidbody() {
  if (state_) detail::TheWorld().RemoveBody(*this);
}

void Rigidbody::OnEnable() { detail::TheWorld().AddBody(*this); }
void Rigidbody::OnDisable() { detail::TheWorld().RemoveBody(*this); }

void Rigidbody::setMass(float kg) {
  // Zero or less becomes 0.0001 kg, since Bullet takes a mass of 0 to mean a static body.
  mass_ = std::max(kg, 1e-4f);
  detail::TheWorld().BodyChanged(*this, false);
}

void Rigidbody::setDrag(float d) {
  drag_ = std::max(d, 0.0f);
  detail::TheWorld().BodyChanged(*this, false);
}

void Rigidbody::setAngularDrag(float d) {
  angularDrag_ = std::max(d, 0.0f);
  detail::TheWorld().BodyChanged(*this, false);
}

void Rigidbody::setUseGravity(bool on) {
  if (on == useGravity_) return;
  useGravity_ = on;
  detail::TheWorld().BodyChanged(*this, false);
}

void Rigidbody::setIsKinematic(bool on) {
  if (on == isKinematic_) return;
  if (btRigidBody* b = Simulated(state_); b && !isKinematic_) velocity_ = detail::ToVec(b->getLinearVelocity());
  isKinematic_ = on;
  // Drops the motion from before the switch. A velocity set later, while kinematic, is still
  // stored, because the setters write the field before they check isKinematic_.
  if (on) velocity_ = angularVelocity_ = Vector3(0.0f);
  detail::TheWorld().BodyChanged(*this, true);
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  detail::TheWorld().BodyChanged(*this, false);
}

Vector3 Rigidbody::velocity() const {
  if (state_) return detail::ToVec(state_->body->getLinearVelocity());
  return velocity_;
}

void Rigidbody::setVelocity(const Vector3& v) {
  velocity_ = v;
  if (!state_ || isKinematic_) return;
  btRigidBody& b = *state_->body;
  // The factor removes motion along locked axes: with a factor of (1, 0, 1), a velocity of (2, 3,
  // 4) becomes (2, 0, 4).
  b.setLinearVelocity(detail::ToBt(v) * b.getLinearFactor());
  b.activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  if (state_) return detail::ToVec(state_->body->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vector3& w) {
  angularVelocity_ = w;
  if (!state_ || isKinematic_) return;
  btRigidBody& b = *state_->body;
  b.setAngularVelocity(detail::ToBt(w) * b.getAngularFactor());
  b.activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  btRigidBody* b = Simulated(state_);
  if (!b || isKinematic_) return;
  btVector3 f = detail::ToBt(force);
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(f); break;
    // Bullet divides the force by the mass, so multiplying first cancels it: 3 m/s² on a 2 kg body
    // is applied as 6 N.
    case ForceMode::Acceleration: b->applyCentralForce(f * std::max(mass_, 1e-4f)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor()); break;
  }
  b->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  btRigidBody* b = Simulated(state_);
  if (!b || isKinematic_) return;
  btVector3 t = detail::ToBt(torque);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // Whatever the inertia: turn the wanted angular change into torque through the world inertia.
    btMatrix3x3 inverse = b->getInvInertiaTensorWorld();
    // A near-zero determinant, as when the inverse inertia is zero about an axis, means there is
    // no usable inverse. The call then applies nothing and does not wake the body.
    if (std::abs(inverse.determinant()) < 1e-12f) return;
    t = inverse.inverse() * t;
  }
  // After the conversion above, t is a torque for Acceleration and an angular impulse for
  // VelocityChange, so each joins its plain counterpart here.
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) b->applyTorque(t);
  else b->applyTorqueImpulse(t);
  b->activate(true);
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = Simulated(state_);
  return b && !isKinematic_ && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = Simulated(state_)) b->activate(true);
}

}  // namespace engine

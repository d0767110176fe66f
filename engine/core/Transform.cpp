/*
 * Computes world poses from local position, rotation and scale, walking up the parent chain that
 * SceneObject holds. Pose setters end in one of the three local setters, which mark the whole
 * subtree stale; a world matrix is then rebuilt on its next read. World-space setters convert
 * their argument into the parent's space, so place the parent before its children.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

std::weak_ptr<char> Transform::LivenessToken() const { return owner_.LivenessToken(); }

// Visits the whole subtree even when a child is already dirty: each descendant's matrix builds on
// this one, and its version has to move with every change.
void Transform::MarkDirty() {
  ++version_;
  dirty_ = true;
  for (const auto& child : owner_.children_) child->transform.MarkDirty();
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkDirty();
}

const Mat4& Transform::LocalToWorldMatrix() const {
  if (dirty_) {
    // Read right to left, a point is scaled, then rotated, then moved.
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    const Transform* parent = Parent();
    world_ = parent ? parent->LocalToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

Vec3 Transform::Position() const { return Vec3(LocalToWorldMatrix()[3]); }

// Multiplies local rotations up the chain instead of reading the matrix, whose axes also carry
// scale.
Quat Transform::Rotation() const {
  Quat q = localRotation_;
  for (const Transform* p = Parent(); p; p = p->Parent()) q = p->localRotation_ * q;
  return q;
}

Vec3 Transform::LossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* p = Parent(); p; p = p->Parent()) s *= p->localScale_;
  return s;
}

void Transform::SetPosition(Vec3 p) {
  const Transform* parent = Parent();
  // Needs an invertible parent matrix, so no ancestor may have a zero scale on an axis.
  SetLocalPosition(parent ? Vec3(glm::inverse(parent->LocalToWorldMatrix()) * Vec4(p, 1.0f)) : p);
}

void Transform::SetRotation(Quat q) {
  const Transform* parent = Parent();
  SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::TransformPoint(Vec3 p) const { return Vec3(LocalToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(Vec3 p) const { return Vec3(glm::inverse(LocalToWorldMatrix()) * Vec4(p, 1.0f)); }
Vec3 Transform::TransformVector(Vec3 v) const { return Vec3(LocalToWorldMatrix() * Vec4(v, 0.0f)); }
Vec3 Transform::InverseTransformVector(Vec3 v) const {
  return Vec3(glm::inverse(LocalToWorldMatrix()) * Vec4(v, 0.0f));
}

// Self turns the delta by the rotation only, so with a scale of 2 a delta of (0, 0, 1) still moves
// 1 world unit.
void Transform::Translate(Vec3 delta, ESpace space) {
  SetPosition(Position() + (space == ESpace::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vec3 eulerDegrees, ESpace space) {
  const Quat r = Euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == ESpace::Self) SetLocalRotation(localRotation_ * r);
  else SetRotation(r * Rotation());
}

void Transform::Rotate(Vec3 axis, float degrees, ESpace space) {
  const Quat r = AngleAxis(degrees, axis);
  if (space == ESpace::Self) SetLocalRotation(localRotation_ * r);
  else SetRotation(r * Rotation());
}

void Transform::LookAt(Vec3 worldPoint, Vec3 up) {
  const Vec3 d = worldPoint - Position();
  // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
  if (glm::dot(d, d) > 1e-12f) SetRotation(LookRotation(d, up));
}

Transform* Transform::Parent() const { return owner_.parent_ ? &owner_.parent_->transform : nullptr; }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  owner_.SetParent(parent ? &parent->owner_ : nullptr, worldPositionStays);
}

int Transform::ChildCount() const { return static_cast<int>(owner_.children_.size()); }
Transform& Transform::GetChild(int index) const { return owner_.children_.at(static_cast<size_t>(index))->transform; }

// Takes one name per pass: "a/b" looks up "a", then "b" below it. An empty path gives this
// transform, a missing name null.
Transform* Transform::Find(std::string_view path) const {
  const SceneObject* node = &owner_;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    node = node->FindChild(part);
    if (!node) return nullptr;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return &const_cast<SceneObject*>(node)->transform;
}

// Counts a transform as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->Parent())
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  const auto& list = owner_.parent_ ? owner_.parent_->children_ : owner_.world_.Roots();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &owner_) return static_cast<int>(i);
  return -1;
}

void Transform::SetSiblingIndex(int index) { owner_.SetSiblingIndex(index); }

std::uint64_t Transform::PoseVersion() const { return version_; }

}  // namespace engine

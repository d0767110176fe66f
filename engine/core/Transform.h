/*
 * Declares a pose kept as local position, rotation and scale, from which world values are derived
 * on demand. Pose changes bump a version and mark the cached matrix stale, here and in the
 * descendants, and the next read rebuilds it. World setters go through the local ones, so the
 * local values are the only source of the pose.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/math/Math.h"

namespace engine {

class SceneObject;

enum class ESpace { World, Self };

// Pose of a scene object. The hierarchy itself is owned by SceneObject; Transform reads it.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Owner() const { return owner_; }
  std::weak_ptr<char> LivenessToken() const;

  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  // Worked out from the quaternion, so the angles may differ from those set while meaning the same
  // rotation.
  Vec3 LocalEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Euler(e)); }

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 LossyScale() const;
  Vec3 EulerAnglesWorld() const { return EulerAngles(Rotation()); }
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetEulerAngles(Vec3 e) { SetRotation(Euler(e)); }
  void SetPositionAndRotation(Vec3 p, Quat q);

  // Forward is +Z, right +X and up +Y in local axes, taken through the world rotation without
  // scale.
  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
  void SetForward(Vec3 f) { SetRotation(LookRotation(f)); }

  // Refers to the cache itself, so a read after a pose change alters what an earlier caller sees;
  // copy the matrix to keep a pose.
  const Mat4& LocalToWorldMatrix() const;
  Mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  // Rotates only, so the length is kept; TransformVector applies scale as well.
  Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(Rotation()) * d; }
  Vec3 TransformVector(Vec3 v) const;
  Vec3 InverseTransformVector(Vec3 v) const;

  void Translate(Vec3 delta, ESpace space = ESpace::Self);
  void Rotate(Vec3 eulerDegrees, ESpace space = ESpace::Self);
  void Rotate(Vec3 axis, float degrees, ESpace space = ESpace::Self);
  void LookAt(Vec3 worldPoint, Vec3 up = Vec3(0, 1, 0));

  Transform* Parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const;
  Transform& GetChild(int index) const;
  Transform* Find(std::string_view path) const;  // "a/b/c" below this transform
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);

  // Bumped whenever the world pose may have changed (self or an ancestor).
  std::uint64_t PoseVersion() const;

 private:
  friend class SceneObject;
  void MarkDirty();

  SceneObject& owner_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  // Mutable because const reads fill the cache; reading from several threads at once can therefore
  // race.
  mutable Mat4 world_{1.0f};
  mutable bool dirty_ = true;
  std::uint64_t version_ = 1;
};

}  // namespace engine

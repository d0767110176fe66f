/*
 * Builds the transform shortcuts on ValueTween: each one wraps a property in a getter and a
 * setter, and Make registers the tween with the manager of the transform's world. Plain moves,
 * turns and scales run from the value found at the start to the end. Punches and shakes go through
 * Effect or SetWave instead, where a function of progress gives an offset from the start. The
 * closures keep a raw Transform pointer, so they rely on the tween being dropped with its target.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {

// Uses the world the transform lives in, not the current one. NewSequence and KillTweensOf go
// through TweenManager::Current(), so they reach these tweens only when the two worlds are the
// same.
TweenManager& ManagerOf(Transform& transform) { return transform.Owner().GetWorld().Service<TweenManager>(); }

template <Tweenable T>
ValueTween<T>& Make(Transform& transform, std::function<T()> getter, std::function<void(T)> setter, T end,
                    float duration) {
  return ManagerOf(transform).Create<ValueTween<T>>(TweenTarget(transform), std::move(getter), std::move(setter), end,
                                                    duration);
}

// Works on each axis by itself: from 350 to 10 degrees the change is +20, not -340. The tween then
// passes through 360 halfway, and ValueAt still finishes on exactly 10.
Vec3 ShorterWayRound(const Vec3& from, const Vec3& to) {
  return {DeltaAngle(from.x, to.x), DeltaAngle(from.y, to.y), DeltaAngle(from.z, to.z)};
}

// Swings that fade out over the tween: out towards the punch, back past the start by `elasticity`.
std::function<Vec3(float)> PunchWave(Vec3 punch, int vibrato, float elasticity) {
  // One half swing per vibrato, so 10 gives five pushes out and five back. Zero or less still
  // gives a single push out.
  const float halfSwings = static_cast<float>(std::max(vibrato, 1));
  const float back = std::clamp(elasticity, 0.0f, 1.0f);
  return [=](float p) {
    // Progress can leave 0..1 through an overshooting ease or incremental loops; clamping holds
    // the offset at zero there.
    p = std::clamp(p, 0.0f, 1.0f);
    // With vibrato 10 and elasticity 0.5, p = 0.05 gives a sine of 1 and an offset of 0.95 *
    // punch; p = 0.15 gives -1, halved to -0.5, and an offset of -0.425 * punch. The factor 1 - p
    // makes the last offset zero.
    float swing = std::sin(PI * halfSwings * p);
    if (swing < 0.0f) swing *= back;
    return punch * (swing * (1.0f - p));
  };
}

// Straight runs between random points that alternate sides and fade out, from and back to zero.
std::function<Vec3(float)> ShakeWave(Vec3 strength, int vibrato) {
  const int shakes = std::max(vibrato, 1);
  // One point more than there are runs. The first and last stay zero, so a vibrato of 1 has no
  // point in between and does not move at all. The points are drawn once, here, so every loop of
  // the tween repeats the same shake, and copies of the function share them.
  auto points = std::make_shared<std::vector<Vec3>>(static_cast<size_t>(shakes) + 1, Vec3(0.0f));
  Vec3 previous(0.0f);
  for (int i = 1; i < shakes; ++i) {
    Vec3 direction(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
    // A vector this close to zero cannot be normalized reliably, so a fixed direction takes its
    // place.
    if (glm::dot(direction, direction) < 1e-6f) direction = Vec3(1.0f, 0.0f, 0.0f);
    direction = glm::normalize(direction);
    // A direction within 90 degrees of the last one is turned round, so that each run crosses over
    // instead of drifting to one side. The first is never flipped, as `previous` is still zero.
    if (glm::dot(direction, previous) > 0.0f) direction = -direction;
    previous = direction;
    // With 10 shakes the first point has full strength and the ninth 1 - 8/10 = 0.2 of it.
    const float fade = 1.0f - static_cast<float>(i - 1) / static_cast<float>(shakes);
    (*points)[static_cast<size_t>(i)] = direction * strength * fade;
  }
  return [points, shakes](float p) {
    const float x = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(shakes);
    // At p = 1 with 10 shakes x is 10; capping i at 9 gives a fraction of 1, which lands on the
    // last point. Without the cap, at + 1 would read past the end.
    const int i = std::min(static_cast<int>(x), shakes - 1);
    const auto at = static_cast<size_t>(i);
    return LerpUnclamped((*points)[at], (*points)[at + 1], x - static_cast<float>(i));
  };
}

// The setter reads the whole position again and replaces one component, so tweens of different
// axes can run on the same transform without undoing each other.
template <int Axis>
ValueTweenHandle<float> MoveAxis(Transform& transform, float end, float duration, bool local) {
  Transform* t = &transform;
  auto getter = [t, local] { return (local ? t->LocalPosition() : t->Position())[Axis]; };
  auto setter = [t, local](float v) {
    Vec3 p = local ? t->LocalPosition() : t->Position();
    p[Axis] = v;
    if (local) t->SetLocalPosition(p);
    else t->SetPosition(p);
  };
  return ValueTweenHandle<float>(&Make<float>(transform, getter, setter, end, duration));
}

ValueTweenHandle<Vec3> Rotate(Transform& transform, Vec3 endEuler, float duration, bool local) {
  Transform* t = &transform;
  auto getter = [t, local] { return local ? t->LocalEulerAngles() : t->EulerAnglesWorld(); };
  auto setter = [t, local](Vec3 e) {
    if (local) t->SetLocalEulerAngles(e);
    else t->SetEulerAngles(e);
  };
  ValueTween<Vec3>& tween = Make<Vec3>(transform, getter, setter, endEuler, duration);
  // Begin uses this only for an absolute end; a relative tween takes the given angles as the
  // change, so 360 is a full turn.
  tween.SetDifference(&ShorterWayRound);
  return ValueTweenHandle<Vec3>(&tween);
}

ValueTween<Vec3>& LocalPositionTween(Transform& transform, Vec3 end, float duration) {
  Transform* t = &transform;
  return Make<Vec3>(
      transform, [t] { return t->LocalPosition(); }, [t](Vec3 p) { t->SetLocalPosition(p); }, end, duration);
}

ValueTween<Vec3>& ScaleTween(Transform& transform, Vec3 end, float duration) {
  Transform* t = &transform;
  return Make<Vec3>(
      transform, [t] { return t->LocalScale(); }, [t](Vec3 s) { t->SetLocalScale(s); }, end, duration);
}

// The waves bring their own fade, so progress has to be linear: out-quad reaches 0.75 at half time
// and would crowd three quarters of the swings into the first half.
ValueTweenHandle<Vec3> Effect(ValueTween<Vec3>& tween, std::function<Vec3(float)> wave) {
  tween.SetWave(std::move(wave));
  tween.ease = EEase::Linear;
  return ValueTweenHandle<Vec3>(&tween);
}

}  // namespace

SequenceHandle NewSequence() {
  TweenManager& manager = TweenManager::Current();
  return SequenceHandle(&manager.Create<Sequence>(manager));
}

int KillTweensOf(TweenTarget target, bool complete) {
  return TweenManager::Current().KillTweensOf(target.Id(), complete);
}

ValueTweenHandle<Vec3> DoMove(Transform& transform, Vec3 end, float duration) {
  Transform* t = &transform;
  return ValueTweenHandle<Vec3>(&Make<Vec3>(
      transform, [t] { return t->Position(); }, [t](Vec3 p) { t->SetPosition(p); }, end, duration));
}

ValueTweenHandle<float> DoMoveX(Transform& transform, float end, float duration) {
  return MoveAxis<0>(transform, end, duration, false);
}
ValueTweenHandle<float> DoMoveY(Transform& transform, float end, float duration) {
  return MoveAxis<1>(transform, end, duration, false);
}
ValueTweenHandle<float> DoMoveZ(Transform& transform, float end, float duration) {
  return MoveAxis<2>(transform, end, duration, false);
}

ValueTweenHandle<Vec3> DoLocalMove(Transform& transform, Vec3 end, float duration) {
  return ValueTweenHandle<Vec3>(&LocalPositionTween(transform, end, duration));
}

ValueTweenHandle<float> DoLocalMoveX(Transform& transform, float end, float duration) {
  return MoveAxis<0>(transform, end, duration, true);
}
ValueTweenHandle<float> DoLocalMoveY(Transform& transform, float end, float duration) {
  return MoveAxis<1>(transform, end, duration, true);
}
ValueTweenHandle<float> DoLocalMoveZ(Transform& transform, float end, float duration) {
  return MoveAxis<2>(transform, end, duration, true);
}

ValueTweenHandle<Vec3> DoRotate(Transform& transform, Vec3 endEuler, float duration) {
  return Rotate(transform, endEuler, duration, false);
}

ValueTweenHandle<Vec3> DoLocalRotate(Transform& transform, Vec3 endEuler, float duration) {
  return Rotate(transform, endEuler, duration, true);
}

// Turns along a single arc, where DoRotate changes three angles separately.
// TweenTraits<Quat>::Delta negates a change with negative w, which keeps the arc to the shorter
// one.
ValueTweenHandle<Quat> DoRotateQuaternion(Transform& transform, Quat end, float duration) {
  Transform* t = &transform;
  return ValueTweenHandle<Quat>(&Make<Quat>(
      transform, [t] { return t->Rotation(); }, [t](Quat q) { t->SetRotation(q); }, end, duration));
}

ValueTweenHandle<Quat> DoLocalRotateQuaternion(Transform& transform, Quat end, float duration) {
  Transform* t = &transform;
  return ValueTweenHandle<Quat>(&Make<Quat>(
      transform, [t] { return t->LocalRotation(); }, [t](Quat q) { t->SetLocalRotation(q); }, end, duration));
}

ValueTweenHandle<Vec3> DoScale(Transform& transform, Vec3 end, float duration) {
  return ValueTweenHandle<Vec3>(&ScaleTween(transform, end, duration));
}

ValueTweenHandle<Vec3> DoScale(Transform& transform, float end, float duration) {
  return DoScale(transform, Vec3(end), duration);
}

ValueTweenHandle<Vec3> DoPunchPosition(Transform& transform, Vec3 punch, float duration, int vibrato,
                                       float elasticity) {
  // The current position only fills the end parameter: ValueAt ignores the end once a wave is set.
  // The start is read by Begin, unless From has set it.
  return Effect(LocalPositionTween(transform, transform.LocalPosition(), duration),
                PunchWave(punch, vibrato, elasticity));
}

ValueTweenHandle<Vec3> DoPunchScale(Transform& transform, Vec3 punch, float duration, int vibrato, float elasticity) {
  return Effect(ScaleTween(transform, transform.LocalScale(), duration), PunchWave(punch, vibrato, elasticity));
}

ValueTweenHandle<Vec3> DoShakePosition(Transform& transform, Vec3 strength, float duration, int vibrato) {
  return Effect(LocalPositionTween(transform, transform.LocalPosition(), duration), ShakeWave(strength, vibrato));
}

ValueTweenHandle<Quat> DoShakeRotation(Transform& transform, Vec3 strengthEuler, float duration, int vibrato) {
  Transform* t = &transform;
  ValueTween<Quat>& tween = Make<Quat>(
      transform, [t] { return t->LocalRotation(); }, [t](Quat q) { t->SetLocalRotation(q); }, t->LocalRotation(),
      duration);
  // The wave yields Euler angles that become a quaternion, which Advance multiplies onto the right
  // of the start rotation, so the shake turns about the object's own axes.
  tween.SetWave([wave = ShakeWave(strengthEuler, vibrato)](float p) { return Euler(wave(p)); });
  tween.ease = EEase::Linear;
  return ValueTweenHandle<Quat>(&tween);
}

}  // namespace engine

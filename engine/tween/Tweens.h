#pragma once
#include <functional>
#include <type_traits>

#include "engine/core/Transform.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTweenHandle.h"

namespace engine {

// Tweens start playing at once and first move at the next tween update, in scaled time, with
// out-quad easing, and are killed when complete. A tween whose target is destroyed is dropped
// without callbacks (they would likely reach into the dead object).

// Any value of a target through a getter and a setter: the way to add a shortcut for a new kind
// of target. `target` is what KillTweensOf finds it by and what keeps it alive, for example
//   TweenTo(TweenTarget(material, renderer), [&] { return material.Alpha(); },
//           [&](float a) { material.SetAlpha(a); }, 0.0f, 0.3f);
template <Tweenable T>
ValueTweenHandle<T> TweenTo(TweenTarget target, std::type_identity_t<std::function<T()>> getter,
                            std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
  return ValueTweenHandle<T>(&TweenManager::Current().Create<ValueTween<T>>(std::move(target), std::move(getter),
                                                                            std::move(setter), end, duration));
}

// A value with no target to watch: the getter and setter must stay valid while it plays.
template <Tweenable T>
ValueTweenHandle<T> DoValue(std::type_identity_t<std::function<T()>> getter,
                            std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
  return TweenTo<T>(TweenTarget(), std::move(getter), std::move(setter), end, duration);
}

SequenceHandle NewSequence();

// Kills every tween of the target (by identity: the transform, component or material itself),
// also those inside sequences. Returns how many.
int KillTweensOf(TweenTarget target, bool complete = false);

ValueTweenHandle<Vec3> DoMove(Transform& transform, Vec3 end, float duration);
ValueTweenHandle<float> DoMoveX(Transform& transform, float end, float duration);
ValueTweenHandle<float> DoMoveY(Transform& transform, float end, float duration);
ValueTweenHandle<float> DoMoveZ(Transform& transform, float end, float duration);
ValueTweenHandle<Vec3> DoLocalMove(Transform& transform, Vec3 end, float duration);
ValueTweenHandle<float> DoLocalMoveX(Transform& transform, float end, float duration);
ValueTweenHandle<float> DoLocalMoveY(Transform& transform, float end, float duration);
ValueTweenHandle<float> DoLocalMoveZ(Transform& transform, float end, float duration);

// To Euler angles (degrees), each the shorter way round; relative angles turn by as much as asked.
ValueTweenHandle<Vec3> DoRotate(Transform& transform, Vec3 endEuler, float duration);
ValueTweenHandle<Vec3> DoLocalRotate(Transform& transform, Vec3 endEuler, float duration);
ValueTweenHandle<Quat> DoRotateQuaternion(Transform& transform, Quat end, float duration);
ValueTweenHandle<Quat> DoLocalRotateQuaternion(Transform& transform, Quat end, float duration);

// Local scale: the only scale a transform can be given.
ValueTweenHandle<Vec3> DoScale(Transform& transform, Vec3 end, float duration);
ValueTweenHandle<Vec3> DoScale(Transform& transform, float end, float duration);

// Effects on the local pose that end where they began, linear unless eased otherwise.
// `vibrato`: swings over the duration. `elasticity` 0..1: how far a punch swings back past the start.
ValueTweenHandle<Vec3> DoPunchPosition(Transform& transform, Vec3 punch, float duration, int vibrato = 10,
                                       float elasticity = 1.0f);
ValueTweenHandle<Vec3> DoPunchScale(Transform& transform, Vec3 punch, float duration, int vibrato = 10,
                                    float elasticity = 1.0f);
ValueTweenHandle<Vec3> DoShakePosition(Transform& transform, Vec3 strength, float duration, int vibrato = 10);
ValueTweenHandle<Quat> DoShakeRotation(Transform& transform, Vec3 strengthEuler, float duration, int vibrato = 10);

}  // namespace engine

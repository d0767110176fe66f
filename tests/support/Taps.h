#pragma once
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

namespace support {

// Where a UI element's middle is on the screen.
inline engine::Vec2 CentreOf(const engine::SceneObject& element) {
  const engine::RectTransform::Pose pose = engine::RectTransform::PoseOf(element);
  return pose.ToScreen(pose.rect.Center());
}

// A tap as the device gives it: the finger down in one frame and up in the next.
inline void Tap(engine::World& world, engine::Vec2 point) {
  world.input.PushMouseDown(point);
  world.Step();
  world.input.PushMouseUp(point);
  world.Step();
}

inline void Tap(engine::World& world, const engine::SceneObject& element) { Tap(world, CentreOf(element)); }

}  // namespace support

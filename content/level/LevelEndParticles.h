#pragma once
#include "engine/core/World.h"

namespace content {

// The celebration particles round the operating table: twinkling stars and rising hearts shown
// while the patient jumps at the end of a level, and the confetti popped after every stage but
// the last. Each is registered as a prefab; a confetti copy removes itself once it has fallen.
class LevelEndParticles {
 public:
  static constexpr const char* STARS_PREFAB = "Particles/LevelEndStars";
  static constexpr const char* HEARTS_PREFAB = "Particles/LevelEndHearts";
  static constexpr const char* CONFETTI_PREFAB = "Particles/Confetti";

  static engine::SceneObject& BuildStars(engine::World& world);
  static engine::SceneObject& BuildHearts(engine::World& world);
  static engine::SceneObject& BuildConfetti(engine::World& world);
  static void Register(engine::World& world);
};

}  // namespace content

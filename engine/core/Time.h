#pragma once

namespace engine {

// The clocks of a world. With a fixed step every clock, real time included, advances by the step.
struct Time {
  float deltaTime = 0.0f;  // scaled, clamped to maximumDeltaTime before scaling
  float unscaledDeltaTime = 0.0f;
  float time = 0.0f;  // scaled game time
  float unscaledTime = 0.0f;
  double realtimeSinceStartup = 0.0;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  long frameCount = 0;
};

}  // namespace engine

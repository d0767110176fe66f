#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

using namespace engine;

// The smallest world a tween needs: quarter-second frames (exact in binary, so loop ends land on
// frames), a box, and plain floats to tween.
class TweenWorld : public ::testing::Test {
 protected:
  TweenWorld() { world.fixedDelta = 0.25f; }

  ValueTweenHandle<float> Linear(float& v, float end, float duration) {
    return DoValue<float>([&v] { return v; }, [&v](float x) { v = x; }, end, duration).SetEase(EEase::Linear);
  }
  std::function<void()> Note(const std::string& what) {
    return [this, what] { log.push_back(what); };
  }
  TweenManager& Manager() { return world.Service<TweenManager>(); }

  World world;
  SceneObject& box = world.CreateObject("box");
  Transform& t = box.transform;
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

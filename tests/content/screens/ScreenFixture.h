#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "content/screens/ScreenBuilder.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"

namespace screentest {

using namespace engine;

// A portrait world at the canvas's reference size (one canvas unit is one pixel) reading the
// game's own assets, with taps at the screen centre of built elements.
class ScreenFixture : public ::testing::Test {
 protected:
  World world;

  ScreenFixture() {
    Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets");
    world.input.screenWidth = 1080;
    world.input.screenHeight = 1920;
    world.useFixedDelta = true;
    world.fixedDelta = 1.0f / 60.0f;
  }
  ~ScreenFixture() override { Resources::SetRoot(""); }

  SceneObject& Build(const std::string& screen) { return content::ScreenBuilder::Build(world, screen); }

  static SceneObject& At(const SceneObject& root, std::string_view path) {
    SceneObject* object = content::ScreenBuilder::Find(root, path);
    if (!object) throw std::runtime_error("nothing at " + std::string(path));
    return *object;
  }

  static Vec2 CentreOf(const SceneObject& object) {
    const auto corners = object.GetComponent<RectTransform>()->GetWorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
  }

  void StepSeconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) world.Step();
  }

  void Tap(Vec2 p) {
    world.input.PushMouseDown(p);
    world.Step();
    world.input.PushMouseUp(p);
    world.Step();
  }
};

}  // namespace screentest

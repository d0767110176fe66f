/*
 * Gives UI tests a world with a fixed screen, helpers that create elements in it and helpers that
 * play pointer input. The Make helpers build on each other, from rect to image to button, and
 * return references to components that live in the world. The pointer helpers queue their input
 * and then step the world, so a test can read the effect as soon as they return.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

using namespace engine;

// The smallest user interface world: a 1080 × 1920 window, so one canvas unit is one pixel, and
// helpers that place elements by their bottom-left corner in pixels.
class UiFixture : public ::testing::Test {
 protected:
  World world;

  UiFixture() { SetScreen(1080, 1920); }

  void SetScreen(int width, int height) {
    world.input.screenWidth = width;
    world.input.screenHeight = height;
  }

  Canvas& MakeCanvas(int sortingOrder = 0, const std::string& name = "Canvas") {
    SceneObject& o = world.CreateObject(name);
    o.AddComponent<RectTransform>();
    Canvas& canvas = o.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    return canvas;
  }

  RectTransform& MakeRect(SceneObject& parent, Vec2 min, Vec2 size, const std::string& name = "Element") {
    SceneObject& o = world.CreateObject(name, &parent);
    RectTransform& rect = o.AddComponent<RectTransform>();
    // The zeros tie the element to its parent's bottom-left corner, so for a nested element min
    // counts from the parent and not from the screen.
    rect.Place(Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), min, size);
    return rect;
  }

  Image& MakeImage(SceneObject& parent, Vec2 min, Vec2 size, const std::string& name = "Image") {
    return MakeRect(parent, min, size, name).gameObject.AddComponent<Image>();
  }

  // A button with an image, counting its clicks.
  Button& MakeButton(SceneObject& parent, Vec2 min, Vec2 size, int& clicks, const std::string& name = "Button") {
    Image& image = MakeImage(parent, min, size, name);
    Button& button = image.gameObject.AddComponent<Button>();
    // The counter is captured by reference, so it must outlive any click on the button.
    button.onClick.Add([&clicks] { ++clicks; });
    return button;
  }

  EventSystem& Events() { return world.Service<EventSystem>(); }

  void Press(Vec2 p) {
    world.input.PushMouseDown(p);
    world.Step();
  }
  void Move(Vec2 p) {
    world.input.PushMouseMove(p);
    world.Step();
  }
  void Release(Vec2 p) {
    // Moving first puts the pointer at p before the button goes up, in the same step, so a release
    // away from the press acts as a drag.
    world.input.PushMouseMove(p);
    world.input.PushMouseUp(p);
    world.Step();
  }
  void Tap(Vec2 p) {
    // Press and release each take a step, so a tap moves the world on by two.
    Press(p);
    Release(p);
  }
};

}  // namespace uitest

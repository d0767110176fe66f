/*
 * Checks where and when the screen reader offers a point to tap on a named button. The first test
 * changes or covers a button and compares the offered point with what the UI's own event handling
 * would hit there. The second feeds the reader one frame at a time and checks that a button must
 * stay settled for a while before it counts as ready.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/autoplay/ScreenReader.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using app::ScreenReader;
using engine::Vec2;

class ScreenReaderTest : public uitest::UiFixture {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;
  const Vec2 buttonMin{400.0f, 800.0f};
  const Vec2 buttonSize{200.0f, 100.0f};
  const Vec2 centre = buttonMin + buttonSize * 0.5f;
  int clicks = 0;
};

TEST_F(ScreenReaderTest, ATapPointOnlyWhereATapWouldReachTheButton) {
  struct Case {
    const char* name;
    std::function<void(engine::Button&)> change;
    bool reachable;
    bool atCentre;
  };
  // The cover is an image on a canvas of its own, so it can take the hit in place of the button.
  // The 60 by 60 one spans 470 to 530 by 820 to 880, which leaves the rest of the 200 by 100
  // button free to tap away from its centre.
  auto cover = [this](Vec2 min, Vec2 size) { MakeImage(MakeCanvas(5, "Cover").gameObject, min, size); };
  const Case cases[] = {
      {"plain", [](engine::Button&) {}, true, true},
      {"not interactable", [](engine::Button& b) { b.interactable = false; }, false, false},
      {"hidden", [](engine::Button& b) { b.gameObject.SetActive(false); }, false, false},
      {"faded out", [](engine::Button& b) { b.gameObject.AddComponent<engine::CanvasGroup>().alpha = 0.1f; }, false,
       false},
      {"covered whole", [&](engine::Button&) { cover(Vec2(0.0f), Vec2(1080.0f, 1920.0f)); }, false, false},
      {"centre covered", [&](engine::Button&) { cover(centre - Vec2(30.0f), Vec2(60.0f)); }, true, false},
  };
  // Each case builds its own button and destroys all roots at the end, so no cover or hidden
  // button is left for the next case.
  for (const Case& c : cases) {
    engine::Canvas& canvas = MakeCanvas();
    engine::Button& button = MakeButton(canvas.gameObject, buttonMin, buttonSize, clicks, "playButton");
    c.change(button);
    world.Step();
    ScreenReader screen(world);
    const auto point = screen.TapPoint("playButton");
    EXPECT_EQ(point.has_value(), c.reachable) << c.name;
    if (point) {
      EXPECT_EQ(Events().HandlerAt(*point), &button) << c.name;
      EXPECT_EQ(*point == centre, c.atCentre) << c.name;
    }
    while (!world.Roots().empty()) world.DestroyImmediate(*world.Roots().front());
  }
}

TEST_F(ScreenReaderTest, AButtonIsTappedOnlyOnceItHasSettled) {
  engine::Canvas& canvas = MakeCanvas();
  engine::Button& button = MakeButton(canvas.gameObject, buttonMin, buttonSize, clicks, "playButton");
  ScreenReader screen(world);
  float now = 0.0f;
  // The reader gets its clock from the caller, so each look steps the world, moves the time on by
  // a frame and only then asks.
  auto look = [&] {
    world.Step();
    now += FRAME;
    screen.BeginFrame(now);
    return screen.ReadyTapPoint("playButton");
  };
  // Popping in: growing from a tenth of its size.
  for (int i = 1; i <= 12; ++i) {
    // The scale runs from 0.175 to 1.0. Even the twelfth frame, at full size, must not be ready,
    // because the button was still growing just before it.
    button.transform.SetLocalScale(engine::Vec3(0.1f + 0.075f * static_cast<float>(i)));
    EXPECT_FALSE(look().has_value()) << "frame " << i << " of the pop";
  }
  // Counts the looks that found nothing, with a cap of 60 so that a button that never gets ready
  // fails the check below and does not hang the test.
  int waited = 0;
  while (!look() && waited < 60) ++waited;
  EXPECT_NEAR(waited * FRAME, ScreenReader::REACTION_SECONDS, 2 * FRAME);

  // A pulse is no pop: the button stays ready while it breathes.
  for (int i = 0; i < 30; ++i) {
    // The scale stays between 0.95 and 1.05.
    button.transform.SetLocalScale(engine::Vec3(1.0f + 0.05f * std::sin(static_cast<float>(i) * 0.3f)));
    EXPECT_TRUE(look().has_value()) << "pulse frame " << i;
  }
  // Sliding away and back starts the wait again.
  button.gameObject.GetComponent<engine::RectTransform>()->anchoredPosition += Vec2(100.0f, 0.0f);
  EXPECT_FALSE(look().has_value());
}

}  // namespace

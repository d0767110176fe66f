/*
 * Runs the UI tween shortcuts on real components by stepping the world, and checks that they reach
 * their targets and stop when killed.
 */
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class UiTweensTest : public uitest::UiFixture {};

TEST_F(UiTweensTest, ShortcutsDriveTheirValueToTheEnd) {
  Canvas& canvas = MakeCanvas();
  Image& image = MakeImage(canvas.gameObject, Vec2(0), Vec2(100));
  CanvasGroup& group = canvas.gameObject.AddComponent<CanvasGroup>();
  RectTransform& rect = *image.GetRectTransform();
  image.type = EImageType::Filled;
  image.fillAmount = 0.0f;

  // Four tweens run side by side for half a second. The first 10 steps must fall inside that time
  // and 40 must go past it.
  DoAnchorPos(rect, Vec2(300, 40), 0.5f);
  DoColor(image, Color(1, 0, 0, 1), 0.5f);
  DoFillAmount(image, 1.0f, 0.5f);
  DoCanvasGroupFade(group, 0.25f, 0.5f);
  world.Run(10);
  EXPECT_GT(image.fillAmount, 0.0f);
  EXPECT_LT(image.fillAmount, 1.0f);
  world.Run(30);
  // The comparisons are exact: a finished tween must leave the target value itself, not one close
  // to it.
  EXPECT_EQ(rect.anchoredPosition, Vec2(300, 40));
  EXPECT_EQ(image.color, Color(1, 0, 0, 1));
  EXPECT_EQ(image.fillAmount, 1.0f);
  EXPECT_EQ(group.alpha, 0.25f);

  DoFade(image, 0.0f, 0.2f);
  world.Run(20);
  // The fade changes only the alpha; the red from the colour tween stays.
  EXPECT_EQ(image.color, Color(1, 0, 0, 0));
}

TEST_F(UiTweensTest, KillingByTheComponentStopsItsTween) {
  Canvas& canvas = MakeCanvas();
  Image& image = MakeImage(canvas.gameObject, Vec2(0), Vec2(100));
  DoFade(image, 0.0f, 1.0f);
  world.Run(5);
  // The result is the number of tweens stopped.
  EXPECT_EQ(KillTweensOf(image), 1);
  const float alpha = image.color.a;
  world.Run(5);
  EXPECT_EQ(image.color.a, alpha);

  DoFade(image, 0.0f, 1.0f);
  world.DestroyImmediate(image.gameObject);
  world.Run(5);  // dropped silently with its target
}

}  // namespace

/*
 * Checks Ease, which maps a progress of 0 to 1 onto a curve, at the ends of the listed curves, at
 * points worked out by hand and where a curve leaves the 0 to 1 range.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

const std::vector<EEase> ALL_EASES = {
    EEase::Linear,      EEase::InSine,    EEase::OutSine,    EEase::InOutSine,    EEase::InQuad,   EEase::OutQuad,
    EEase::InOutQuad,   EEase::InCubic,   EEase::OutCubic,   EEase::InOutCubic,   EEase::InQuart,  EEase::OutQuart,
    EEase::InOutQuart,  EEase::InQuint,   EEase::OutQuint,   EEase::InOutQuint,   EEase::InExpo,   EEase::OutExpo,
    EEase::InOutExpo,   EEase::InCirc,    EEase::OutCirc,    EEase::InOutCirc,    EEase::InBack,   EEase::OutBack,
    EEase::InOutBack,   EEase::InElastic, EEase::OutElastic, EEase::InOutElastic, EEase::InBounce, EEase::OutBounce,
    EEase::InOutBounce,
};

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  // Guards the hand-written list against a lost entry, which the loop below could not notice.
  ASSERT_EQ(ALL_EASES.size(), 31u);
  for (const EEase ease : ALL_EASES) {
    SCOPED_TRACE("ease " + std::to_string(static_cast<int>(ease)));
    // Compared exactly, so that a finished tween can land on its end value without a rounding
    // error.
    EXPECT_EQ(Ease(ease, 0.0f), 0.0f);
    EXPECT_EQ(Ease(ease, 1.0f), 1.0f);
    // Progress outside 0 to 1 is clamped before it can extrapolate the curve.
    EXPECT_EQ(Ease(ease, -0.5f), 0.0f);
    EXPECT_EQ(Ease(ease, 1.5f), 1.0f);
  }
}

TEST(Ease, KnownMidpoints) {
  struct Case {
    EEase ease;
    float t;
    float expected;
  };
  // InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125; InCirc at 0.5 is 1 - sqrt(0.75) = 0.1339746.
  const std::vector<Case> cases = {
      {EEase::Linear, 0.3f, 0.3f},        {EEase::InQuad, 0.5f, 0.25f},      {EEase::OutQuad, 0.5f, 0.75f},
      {EEase::InCubic, 0.5f, 0.125f},     {EEase::OutCubic, 0.5f, 0.875f},   {EEase::InQuart, 0.5f, 0.0625f},
      {EEase::InQuint, 0.5f, 0.03125f},   {EEase::InOutSine, 0.5f, 0.5f},    {EEase::InOutQuad, 0.25f, 0.125f},
      {EEase::OutSine, 0.5f, 0.7071068f}, {EEase::InCirc, 0.5f, 0.1339746f}, {EEase::OutBounce, 0.5f, 0.765625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("ease " + std::to_string(static_cast<int>(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(Ease(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(Ease, BackAndElasticOvershoot) {
  // Only the progress is clamped, not the result.
  EXPECT_LT(Ease(EEase::InBack, 0.3f), 0.0f);
  EXPECT_GT(Ease(EEase::OutBack, 0.7f), 1.0f);
  EXPECT_GT(Ease(EEase::OutElastic, 0.2f), 1.0f);
}

}  // namespace

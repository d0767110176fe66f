#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/level/MoneyController.h"
#include "game/ui/UserCoinPanel.h"

namespace {

using Orvanta::UI::UserCoinPanel;

TEST(UserCoinPanelTest, BalanceIsGroupedInThreesWithDots) {
  const struct {
    int coins;
    const char* shown;
  } cases[] = {{0, "0"}, {950, "950"}, {1976, "1.976"}, {100000, "100.000"}, {1234567, "1.234.567"}, {-1500, "-1.500"}};
  for (const auto& c : cases) EXPECT_EQ(UserCoinPanel::Format(c.coins), c.shown) << c.coins;
}

TEST(UserCoinPanelTest, CountsUpToANewBalanceInHalfASecond) {
  engine::World world;
  world.fixedDelta = 0.1f;
  engine::SceneObject& panelObject = world.CreateObject("UserCoinPanel");
  engine::Text& text = world.CreateObject("_coinText", &panelObject).AddComponent<engine::Text>();
  UserCoinPanel& panel = panelObject.AddComponent<UserCoinPanel>();
  panel._coinText = text;
  world.Step();
  Orvanta::MoneyController::OnMoneyUpdated.Raise(2000);
  world.Run(2);
  const std::string midway = text.text;
  EXPECT_NE(midway, "2.000");
  world.Run(5);
  EXPECT_EQ(text.text, "2.000");
}

}  // namespace

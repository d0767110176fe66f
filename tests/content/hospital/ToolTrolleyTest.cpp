/*
 * Builds the tool set and a trolley around its tray, then compares their world bounds to see that
 * the tools lie within the rim and mostly on the tray floor. The tool manager is built first,
 * because the trolley is fitted to the ToolTray object it leaves in the world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/hospital/ToolTrolley.h"
#include "content/tools/ToolBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "game/tools/ToolManager.h"
#include "tests/support/TempFolder.h"

// The tool set rests on a trolley's tray: not on the floor, not in the air.

namespace {

using namespace engine;
using content::ToolTrolley;
using Orvanta::ToolManager;

class ToolTrolleyTest : public ::testing::Test {
 protected:
  static constexpr float FLOOR = 0.0f;
  static constexpr float RESTING = 0.03f;  // a tool lies on the tray within this of its floor

  void SetUp() override {
    Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets");
    SettingsStore::Open(dataDir.String());
    manager = &content::ToolBuilder::BuildToolManager(world, nullptr);
    tray = world.Find("ToolTray");
    // A fatal failure in SetUp skips the test body, so the null tray is not dereferenced.
    ASSERT_NE(tray, nullptr);
    trolley = &ToolTrolley::Build(world, *tray, FLOOR);
  }
  void TearDown() override { Resources::SetRoot(""); }

  static Bounds BoundsOf(const SceneObject& object) {
    Bounds total;
    // The first renderer replaces the default bounds, which would otherwise stretch the result to
    // include their own position.
    bool first = true;
    for (const Renderer* r : object.GetComponentsInChildren<Renderer>()) {
      if (first) total = r->WorldBounds();
      else total.Encapsulate(r->WorldBounds());
      first = false;
    }
    return total;
  }

  // Declared before the world so that it is destroyed after it.
  const support::TempFolder dataDir{"tool-trolley"};
  World world;
  ToolManager* manager = nullptr;
  SceneObject* tray = nullptr;
  SceneObject* trolley = nullptr;
};

TEST_F(ToolTrolleyTest, TheTrolleyStandsOnTheFloorUnderEveryToolAndMostLieOnItsTray) {
  const Bounds cart = BoundsOf(*trolley);
  EXPECT_NEAR(cart.Min().y, FLOOR, 1e-3f) << "on its wheels on the floor";
  // The rim is the highest part of the trolley, so the tray floor lies one rim height below the
  // top.
  const float trayFloor = cart.Max().y - ToolTrolley::RIM_HEIGHT;
  int resting = 0;
  for (const Orvanta::SkinData& data : manager->tools) {
    SCOPED_TRACE(Orvanta::ToString(data.toolType));
    const Bounds tool = BoundsOf(*manager->GetTool(data.toolType));
    EXPECT_GE(tool.Min().x, cart.Min().x + ToolTrolley::MARGIN * 0.5f) << "over the tray, inside its rim";
    EXPECT_LE(tool.Max().x, cart.Max().x - ToolTrolley::MARGIN * 0.5f);
    EXPECT_GE(tool.Min().z, cart.Min().z + ToolTrolley::MARGIN * 0.5f);
    EXPECT_LE(tool.Max().z, cart.Max().z - ToolTrolley::MARGIN * 0.5f);
    EXPECT_GT(tool.Max().y, trayFloor) << "nothing sinks under the tray";
    if (std::abs(tool.Min().y - trayFloor) <= RESTING) ++resting;
  }
  // Needs a strict majority: of twelve tools, six lying on the tray would fail and seven would
  // pass.
  EXPECT_GT(resting * 2, static_cast<int>(manager->tools.size())) << "the set lies on the tray, not above it";
}

}  // namespace

/*
 * Checks small game helpers: fading an image, stopping runner timers, storing and formatting the
 * level id, drawing random list elements and picking vector components. The fixture opens the
 * settings store in a temporary folder and empties it before each of its tests, so no stored value
 * carries over, and random draws are seeded to be repeatable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Image.h"
#include "game/utils/TaviCoroutine.h"
#include "game/utils/TaviUtils.h"
#include "game/utils/Vector3Extensions.h"
#include "tests/support/TempFolder.h"

using Helpers::TaviUtils;
using Helpers::Vector3Extensions;

namespace {

class TaviUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store is opened on the temporary folder before it is emptied, so the wipe hits test data
    // and not another store.
    engine::SettingsStore::Open(dataDir.String());
    engine::SettingsStore::Instance().DeleteAll();
  }
  const support::TempFolder dataDir{"utils"};
  engine::World world;
};

TEST_F(TaviUtilsTest, FadeChangesOnlyTheAlpha) {
  engine::Image& image = world.CreateObject("Image").AddComponent<engine::Image>();
  image.color = engine::Color(0.2f, 0.4f, 0.6f, 1.0f);
  TaviUtils::Fade(image, 0.25f);
  EXPECT_EQ(image.color, engine::Color(0.2f, 0.4f, 0.6f, 0.25f));
}

TEST_F(TaviUtilsTest, StopCancelsATimerOfTheRunnerAndIgnoresAnEmptyHandle) {
  // This check must precede the Instance() call below, which creates the runner and would make the
  // lookup succeed.
  TaviUtils::Stop(engine::RoutineHandle{});
  EXPECT_EQ(world.Find("CreaCoroutine"), nullptr) << "an empty handle needs no runner";
  bool fired = false;
  const engine::RoutineHandle handle =
      Helpers::CoroutineUtils::TaviCoroutine::Instance().Timer(std::chrono::seconds(0), [&] { fired = true; });
  TaviUtils::Stop(handle);
  world.Run(2);
  EXPECT_FALSE(fired);
}

TEST_F(TaviUtilsTest, TheStoredLevelIdDefaultsToOne) {
  EXPECT_EQ(TaviUtils::GetLevelId(), 1);
  TaviUtils::SetLevelId(7);
  EXPECT_EQ(TaviUtils::GetLevelId(), 7);
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("level_id"), 7);
}

TEST_F(TaviUtilsTest, ConvertLevelIdCountsByThousands) {
  EXPECT_EQ(TaviUtils::ConvertLevelId(1), "1001");
  // The results fit id * 1000 + 1 written without padding: 12 gives 12001, and 0 gives just 1.
  EXPECT_EQ(TaviUtils::ConvertLevelId(0), "1");
  EXPECT_EQ(TaviUtils::ConvertLevelId(12), "12001");
}

TEST_F(TaviUtilsTest, RandomElementDrawsEveryElementAndRefusesAnEmptyList) {
  engine::Random::Seed(3);
  const std::vector<int> list{4, 5, 6};
  std::set<int> drawn;
  // With even draws, 64 tries miss a given one of three elements with a chance of (2/3)^64, about
  // 5 in 10^12, and the fixed seed repeats the same outcome.
  for (int i = 0; i < 64; ++i) drawn.insert(TaviUtils::RandomElement(list));
  EXPECT_EQ(drawn, (std::set<int>{4, 5, 6}));
  EXPECT_THROW(TaviUtils::RandomElement(std::vector<int>{}), std::out_of_range);
}

TEST_F(TaviUtilsTest, RandomRomveElementRemovesTheFirstEqualElement) {
  for (int seed = 0; seed < 16; ++seed) {
    engine::Random::Seed(static_cast<std::uint64_t>(seed));
    std::vector<char> list{'a', 'b', 'a', 'c'};
    const char removed = TaviUtils::RandomRomveElement(list);
    std::vector<char> expected{'a', 'b', 'a', 'c'};
    // The value 'a' occurs twice, so it matters which one goes. Even if the draw lands on the
    // second, the first must be erased, leaving b, a, c and not a, b, c.
    expected.erase(std::find(expected.begin(), expected.end(), removed));
    EXPECT_EQ(list, expected) << "removed " << removed;
  }
  std::vector<int> empty;
  EXPECT_THROW(TaviUtils::RandomRomveElement(empty), std::out_of_range);
}

TEST(Vector3ExtensionsTest, PicksTwoComponentsInTheOrderOfTheName) {
  const engine::Vec3 v(1.0f, 2.0f, 3.0f);
  EXPECT_EQ(Vector3Extensions::xy(v), engine::Vec2(1.0f, 2.0f));
  EXPECT_EQ(Vector3Extensions::xz(v), engine::Vec2(1.0f, 3.0f));
  EXPECT_EQ(Vector3Extensions::yz(v), engine::Vec2(2.0f, 3.0f));
  EXPECT_EQ(Vector3Extensions::yx(v), engine::Vec2(2.0f, 1.0f));
  EXPECT_EQ(Vector3Extensions::zx(v), engine::Vec2(3.0f, 1.0f));
  EXPECT_EQ(Vector3Extensions::zy(v), engine::Vec2(3.0f, 2.0f));
}

}  // namespace

/*
 * Checks the application service: which web addresses reach the platform, and how the frame rate,
 * touch, quit, scene and time settings behave. The fixture loads two addresses and replaces the
 * opener with one that records, so a test can compare the returned result, the recorded addresses
 * and the log for the same call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/JsonReader.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

const char* const STORE = "https://store.example.com/apps/orchard";
const char* const SOCIAL = "https://social.example.com/orchard";

// An application whose allow-list is the store page and one social page, with an opener that
// records what reached the platform.
class ApplicationTest : public ::testing::Test {
 protected:
  World world;
  Application& app = world.Service<Application>();
  std::vector<std::string> reachedPlatform;

  ApplicationTest() {
    app.LoadWebAddresses(JsonReader(nlohmann::json{{"store", STORE}, {"social", SOCIAL}}, "game.json"));
    // Recording in place of opening lets a test prove that a refused address never got as far as
    // the opener.
    app.SetWebOpener([this](const std::string& address) { reachedPlatform.push_back(address); });
  }
};

TEST_F(ApplicationTest, OnlyListedHttpsAddressesAreOpened) {
  struct Case {
    const char* name;
    std::string address;
    bool opened;
  };
  // An address must equal a listed one character for character: a longer one, a shorter one,
  // another case in the scheme or an added line break are all refused.
  const Case cases[] = {
      {"listed store page", STORE, true},
      {"listed social page", SOCIAL, true},
      {"plain http", "http://store.example.com/apps/orchard", false},
      {"unlisted https", "https://elsewhere.example.com/", false},
      {"script", "javascript:alert(1)", false},
      {"listed one with another scheme's case", "HTTPS://store.example.com/apps/orchard", false},
      {"listed one with more after it", std::string(STORE) + "/../../evil", false},
      {"listed one with a line break", std::string(STORE) + "\n", false},
      {"listed one as a prefix", "https://store.example.com/apps", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    reachedPlatform.clear();
    Log::StartCapture();
    EXPECT_EQ(app.OpenWebAddress(c.address), c.opened) << c.name;
    EXPECT_EQ(reachedPlatform, c.opened ? std::vector<std::string>{c.address} : std::vector<std::string>{}) << c.name;
    // A refusal must leave a warning in the log, and an allowed address must not.
    bool warned = false;
    for (const LogLine& line : Log::Captured()) warned = warned || line.level == ELogLevel::Warning;
    EXPECT_EQ(warned, !c.opened) << c.name;
    Log::StopCapture();
    // Captured lines outlast StopCapture, so they are cleared before the next case looks for
    // warnings.
    Log::ClearCaptured();
  }
  EXPECT_EQ(app.OpenedWebAddresses(), (std::vector<std::string>{STORE, SOCIAL}));
}

TEST_F(ApplicationTest, AConfigurationListingANonHttpsAddressIsRefusedWithItsField) {
  try {
    app.LoadWebAddresses(
        JsonReader(nlohmann::json{{"store", STORE}, {"blog", "http://blog.example.com"}}, "game.json"));
    ADD_FAILURE() << "an http address was allowed";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.Field(), "blog");
  }
  // Adding a single address of another scheme does not throw as loading does; the entry is just
  // left out, so opening it fails.
  app.AllowWebAddress("video", "ftp://video.example.com");
  EXPECT_FALSE(app.OpenWebAddress("ftp://video.example.com"));
  EXPECT_TRUE(app.OpenWebAddress(STORE)) << "a refused entry leaves the list as it was";
}

TEST(ApplicationConfigurationTest, TheGamesAddressesAreHttpsAndLoadOnFirstUse) {
  Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets");
  World world;
  Application& app = world.Service<Application>();
  // Nothing has called LoadWebAddresses on this world, so this first lookup has to read the game's
  // own configuration from the assets folder.
  const std::string store = app.WebAddress("store");
  // The root changes again here, so the checks below depend on the addresses already read.
  Resources::SetRoot("");
  EXPECT_TRUE(Application::IsHttpsAddress(store)) << store;
  EXPECT_TRUE(app.OpenWebAddress(store));
  EXPECT_EQ(app.WebAddress("unknown"), "");
}

// These settings are only stored: Quit returns and raises a flag, and the touch setting goes
// straight to the world's input.
TEST_F(ApplicationTest, FrameRateMultiTouchAndQuitAreKeptForTheLoop) {
  EXPECT_LE(app.TargetFrameRate(), 0);
  app.SetTargetFrameRate(300);
  EXPECT_EQ(app.TargetFrameRate(), 300);

  app.SetMultiTouchEnabled(false);
  EXPECT_FALSE(world.input.multiTouchEnabled);
  app.SetMultiTouchEnabled(true);
  EXPECT_TRUE(world.input.multiTouchEnabled);

  EXPECT_FALSE(app.QuitRequested());
  app.Quit();
  EXPECT_TRUE(app.QuitRequested());
}

TEST_F(ApplicationTest, ReloadingTheSceneRunsTheSceneBuilderAgain) {
  int builds = 0;
  world.sceneBuilder = [&](World& w) {
    ++builds;
    w.CreateObject("Level");
  };
  world.CreateObject("Leftover");
  app.ReloadScene();
  // The reload happens within the call: no step is needed before the old objects are gone and the
  // new ones exist.
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(world.Find("Leftover"), nullptr);
  EXPECT_NE(world.Find("Level"), nullptr);
}

TEST_F(ApplicationTest, TheTimeOfDayIsTheDevicesUnlessOverridden) {
  const TimeOfDay device = app.LocalTimeOfDay();
  EXPECT_GE(device.hours, 0);
  EXPECT_LT(device.hours, 24);
  EXPECT_GE(device.minutes, 0);
  EXPECT_LT(device.minutes, 60);
  EXPECT_GE(device.seconds, 0);
  // A C library clock may report second 60 for a leap second, so 60 is allowed here.
  EXPECT_LE(device.seconds, 60);

  app.SetTimeOfDayOverride(TimeOfDay{23, 59, 30});
  EXPECT_EQ(app.LocalTimeOfDay(), (TimeOfDay{23, 59, 30}));
  app.SetTimeOfDayOverride(std::nullopt);
}

}  // namespace
}  // namespace engine

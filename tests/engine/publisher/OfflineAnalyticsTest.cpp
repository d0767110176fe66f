/*
 * Tests the offline analytics service on a temporary data folder: the event log, A/B groups,
 * remote variables and the panel that switches groups. Events go to a file with one JSON object a
 * line and also to a bounded list in memory, while groups are kept in the settings store under
 * "ab." plus the test's name. A group lookup prefers an override made in this run, then a stored
 * group that is still valid, and otherwise draws one and stores it. Restarting the fixture
 * rebuilds the store and the service on the same folder, so whatever is still there afterwards
 * must have been written to disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/publisher/AbTestPanel.h"
#include "engine/publisher/OfflineAnalytics.h"
#include "engine/publisher/Publisher.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/JsonReader.h"
#include "engine/resources/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Taps.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// One install: a data folder, and a store plus analytics that can be restarted on it.
class OfflineAnalyticsTest : public ::testing::Test {
 protected:
  // Declared first so that it is destroyed last: members go in reverse order, which ends the
  // service and then the store while their folder still exists.
  support::TempFolder folder{"analytics"};
  std::unique_ptr<SettingsStore> store;
  std::unique_ptr<OfflineAnalytics> analytics;

  OfflineAnalyticsTest() { Restart(); }

  // A new run of the program: fresh store and analytics on the same folder, tests declared again.
  void Restart() {
    // The service works on the store it was given, so it has to go first. Both are gone before new
    // ones open the same folder.
    analytics.reset();
    store.reset();
    store = std::make_unique<SettingsStore>(folder.String());
    analytics = std::make_unique<OfflineAnalytics>(folder.String(), *store);
    analytics->DeclareAbTest("rate_us", {"0", "1"});
    analytics->DeclareAbTest("skins", {"red", "green", "blue", "gold"});
  }

  // Reads the file while the service is still running, so an event has to reach the disk by the
  // time its call returns. A line that is not valid JSON throws and fails the test.
  std::vector<nlohmann::json> Lines() const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(fs::path(folder.String()) / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));  // throws if invalid
    return lines;
  }
};

TEST_F(OfflineAnalyticsTest, EventsAreWrittenOneValidJsonObjectALine) {
  double now = 0.0;
  // The clock reads `now` by reference, so assigning to the variable moves the time stamped on
  // later events.
  analytics->SetClock([&] { return now; });
  analytics->LevelStarted("1001");
  now = 1.5;
  // Quotes, a newline, a tab and non-ASCII text have to come back unchanged. An unescaped newline
  // would split the event over two lines and make both unreadable.
  analytics->CustomEvent("upgrade_bought",
                         {{"kind", "station"}, {"note", "say \"hi\"\n\tand {go}"}, {"name", "Äpfel 🍎"}});
  now = 2.0;
  analytics->LevelSucceeded("1001");
  analytics->CustomEvent("no_params", {});
  // These two bytes are not valid UTF-8. The event must still be written as a line that parses;
  // what becomes of the value itself is left open.
  analytics->CustomEvent("bad bytes", {{"raw", std::string("\xff\xfe")}});

  const std::vector<nlohmann::json> lines = Lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0],
            (nlohmann::json{{"event", "level_started"}, {"params", {{"level_id", "1001"}}}, {"seq", 1}, {"t", 0.0}}));
  EXPECT_EQ(lines[1]["event"], "upgrade_bought");
  EXPECT_EQ(lines[1]["params"]["note"], "say \"hi\"\n\tand {go}");
  EXPECT_EQ(lines[1]["params"]["name"], "Äpfel 🍎");
  EXPECT_EQ(lines[1]["t"], 1.5);
  EXPECT_EQ(lines[2],
            (nlohmann::json{{"event", "level_succeeded"}, {"params", {{"level_id", "1001"}}}, {"seq", 3}, {"t", 2.0}}));
  // An event without parameters still carries an empty object, so readers of the log need no
  // special case for it.
  EXPECT_TRUE(lines[3]["params"].is_object());
  EXPECT_TRUE(lines[3]["params"].empty());
  EXPECT_EQ(lines[4]["event"], "bad bytes");

  ASSERT_EQ(analytics->Recorded().size(), 5u);
  EXPECT_EQ(analytics->Recorded()[1].parameters.at("kind"), "station");
}

TEST_F(OfflineAnalyticsTest, ALongRunKeepsTheLatestEventsInMemoryAndEveryOneInTheFile) {
  // Goes ten past the limit, so events 1 to 10 drop out of memory and the oldest one kept has
  // sequence number 11.
  const size_t written = OfflineAnalytics::RECORDS_KEPT + 10;
  for (size_t i = 1; i <= written; ++i) analytics->LevelStarted(std::to_string(i));

  EXPECT_EQ(Lines().size(), written);
  const auto& recorded = analytics->Recorded();
  ASSERT_EQ(recorded.size(), OfflineAnalytics::RECORDS_KEPT);
  EXPECT_EQ(recorded.front().sequence, 11u);
  EXPECT_EQ(recorded.back().parameters.at("level_id"), std::to_string(written));
}

TEST_F(OfflineAnalyticsTest, ALaterRunAppendsToTheSameFile) {
  analytics->CustomEvent("first_run", {});
  Restart();
  // Opening the log must append: if the second run truncated the file, the first event would be
  // lost.
  analytics->CustomEvent("second_run", {});
  const std::vector<nlohmann::json> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "first_run");
  EXPECT_EQ(lines[1]["event"], "second_run");
  EXPECT_EQ(lines[1]["seq"], 1) << "the sequence counts the events of one run";
}

TEST_F(OfflineAnalyticsTest, AGroupIsDrawnOnceAndKeptAcrossRestarts) {
  // A fixed seed makes the first draw repeatable.
  Random::Seed(7);
  const std::string skins = analytics->GetAbGroup("skins");
  const std::string rateUs = analytics->GetAbGroup("rate_us");
  EXPECT_NE(skins, "");
  EXPECT_EQ(store->GetString("ab.skins"), skins);

  for (std::uint64_t seed : {1u, 2u, 3u, 99u}) {
    Restart();
    // Seeded after the restart, so nothing done while starting up can change the generator state
    // that the lookups see.
    Random::Seed(seed);  // a different generator state would draw differently
    EXPECT_EQ(analytics->GetAbGroup("skins"), skins) << seed;
    EXPECT_EQ(analytics->GetAbGroup("rate_us"), rateUs) << seed;
  }
}

TEST_F(OfflineAnalyticsTest, FreshInstallsDrawEveryGroup) {
  std::set<std::string> drawn;
  for (int install = 0; install < 200; ++install) {
    // Removing the stored group is enough to force a new draw from the same service, so it must
    // not remember an earlier draw by itself.
    store->DeleteAll();
    drawn.insert(analytics->GetAbGroup("skins"));
  }
  // With equal odds, the chance of missing one of four groups in 200 draws is about 4 × 0.75^200,
  // far too small to make this test flaky.
  EXPECT_EQ(drawn, (std::set<std::string>{"red", "green", "blue", "gold"}));
}

TEST_F(OfflineAnalyticsTest, ARunOverrideWinsWithoutChangingTheStoredGroup) {
  store->SetString("ab.skins", "red");
  analytics->OverrideAbGroup("skins", "gold");
  EXPECT_EQ(analytics->GetAbGroup("skins"), "gold");
  EXPECT_EQ(store->GetString("ab.skins"), "red");

  // An override also has to work with nothing in the store, without relying on an earlier draw.
  analytics->OverrideAbGroup("rate_us", "1");  // before any group was drawn
  EXPECT_EQ(analytics->GetAbGroup("rate_us"), "1");

  Restart();
  EXPECT_EQ(analytics->GetAbGroup("skins"), "red") << "an override lasts one run";
}

TEST_F(OfflineAnalyticsTest, AChosenGroupIsStoredAndReplacesTheRunOverride) {
  analytics->OverrideAbGroup("skins", "gold");
  analytics->SetAbGroup("skins", "blue");
  // Had the run override been kept, this would still answer "gold". The restart that follows shows
  // that "blue" was stored and not merely overridden.
  EXPECT_EQ(analytics->GetAbGroup("skins"), "blue");
  Restart();
  EXPECT_EQ(analytics->GetAbGroup("skins"), "blue");
}

TEST_F(OfflineAnalyticsTest, StoredGroupsThatNoLongerFitAndUnknownTestsAreHandled) {
  store->SetString("ab.skins", "purple");  // a group the test does not have any more
  const std::string redrawn = analytics->GetAbGroup("skins");
  EXPECT_NE(redrawn, "purple");
  // The outdated value is replaced in the store as well, so later runs keep the new draw.
  EXPECT_EQ(store->GetString("ab.skins"), redrawn);

  EXPECT_EQ(analytics->GetAbGroup("never_declared"), "");
  // Asking for an undeclared test must leave no key behind.
  EXPECT_FALSE(store->HasKey("ab.never_declared"));
}

TEST_F(OfflineAnalyticsTest, RemoteVariablesComeFromTheFileAndRunOverridesWin) {
  analytics->LoadRemoteVariables(JsonReader(
      nlohmann::json{{"final_ad_test", "3"}, {"timer", 20}, {"ratio", 0.5}, {"banner", true}}, "remote.json"));
  analytics->OverrideRemoteVariable("timer", "15");

  // The type of the fallback picks the overload and so the conversion: the stored text "3" reads
  // as text here and as the number 3 on the next line.
  EXPECT_EQ(analytics->GetRemoteVariable("final_ad_test", ""), "3");
  EXPECT_EQ(analytics->GetRemoteVariable("final_ad_test", 1), 3);
  // The override is given as text, converts to 15 and wins over the 20 from the file.
  EXPECT_EQ(analytics->GetRemoteVariable("timer", 30), 15);
  EXPECT_EQ(analytics->GetRemoteVariable("ratio", 0.0f), 0.5f);
  EXPECT_TRUE(analytics->GetRemoteVariable("banner", false));
  EXPECT_EQ(analytics->GetRemoteVariable("missing", "fallback"), "fallback");
  EXPECT_EQ(analytics->GetRemoteVariable("missing", 4), 4);

  // An override may also introduce a name that the file does not have.
  analytics->OverrideRemoteVariable("missing", "now here");
  EXPECT_EQ(analytics->GetRemoteVariable("missing", ""), "now here");
}

TEST_F(OfflineAnalyticsTest, ARemoteFileWithAnUnreadableValueNamesIt) {
  try {
    analytics->LoadRemoteVariables(JsonReader(nlohmann::json{{"ok", "1"}, {"nested", {{"a", 1}}}}, "remote.json"));
    ADD_FAILURE() << "a nested object was accepted";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.File(), "remote.json");
    EXPECT_EQ(e.Field(), "nested");
  }
}

TEST_F(OfflineAnalyticsTest, TheGamesConfigurationDeclaresItsTestsAndRemoteVariables) {
  // Points the resources at the game's real assets, so editing the shipped list of tests means
  // editing the names expected below.
  Resources::SetRoot(std::string(ORCHARD_SOURCE_DIR) + "/assets");
  OfflineAnalytics configured(folder.String(), *store);
  configured.LoadConfiguration();
  // The root is set through a static call and would carry over into other tests, so it is put back
  // before the checks.
  Resources::SetRoot("");

  std::set<std::string> names;
  // Collected in a set so that the order of the tests in the configuration does not matter.
  for (const AbTest& test : configured.AbTests()) names.insert(test.name);
  EXPECT_EQ(names, (std::set<std::string>{"level_ab_test", "new_tool_skin", "haptic", "rate_us", "free_upgrade"}));
  EXPECT_TRUE(configured.FindRemoteVariable("final_ad_test").has_value());
}

TEST_F(OfflineAnalyticsTest, AConfiguredTestWithoutGroupsOrWithAnOddGroupNamesIt) {
  struct Case {
    nlohmann::json tests;
    std::string field;
  };
  // An empty list and a value that is no list are reported under the test's name; a bad entry adds
  // its zero-based index, so the number in second place gives "haptic[1]".
  const Case cases[] = {
      {{{"haptic", nlohmann::json::array()}}, "haptic"},
      {{{"haptic", {"0", 1}}}, "haptic[1]"},
      {{{"haptic", "0"}}, "haptic"},
  };
  for (const Case& c : cases) {
    try {
      analytics->LoadAbTests(JsonReader(c.tests, "game.json"));
      ADD_FAILURE() << c.field << " was accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.Field(), c.field);
    }
  }
}

TEST_F(OfflineAnalyticsTest, AnInstalledServiceLeavesThePublisherWhenItEnds) {
  Publisher::SetAnalytics(analytics.get());
  analytics->OverrideRemoteVariable("final_ad_test", "4");
  EXPECT_EQ(Publisher::Analytics().GetRemoteVariable("final_ad_test", ""), "4");
  // Ending the service has to remove it from the publisher, or the next call would go through a
  // dangling pointer.
  analytics.reset();
  EXPECT_EQ(Publisher::Analytics().GetRemoteVariable("final_ad_test", ""), "");
}

TEST_F(OfflineAnalyticsTest, ThePanelSwitchesAGroupWithItsButtons) {
  World world;
  // Storing a group first makes the row's text predictable, since otherwise it would be drawn at
  // random.
  store->SetString("ab.rate_us", "0");
  analytics->ShowAbPanel();
  world.Step();
  AbTestPanel* panel = analytics->Panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->RowText("rate_us"), "rate_us: 0");

  Button* groupOne = panel->GroupButton("rate_us", "1");
  ASSERT_NE(groupOne, nullptr);
  // Goes through real input, so the button has to be laid out and reachable. One tap must update
  // the store, the row's text and later lookups.
  support::Tap(world, groupOne->gameObject);

  EXPECT_EQ(store->GetString("ab.rate_us"), "1");
  EXPECT_EQ(panel->RowText("rate_us"), "rate_us: 1");
  EXPECT_EQ(analytics->GetAbGroup("rate_us"), "1");

  panel->CloseButton()->onClick.Raise();
  EXPECT_FALSE(panel->gameObject.ActiveSelf());
  // Ended by hand because this world is local to the test and would otherwise be destroyed before
  // the fixture's service.
  analytics.reset();  // the service takes its panel with it
  // The lookup waits for one more step, which leaves room for removal that completes during a
  // frame.
  world.Step();
  EXPECT_EQ(world.Find("AbTestPanel"), nullptr);
}

}  // namespace
}  // namespace engine

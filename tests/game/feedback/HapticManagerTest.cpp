/*
 * Checks how the haptic switch is decided and what it does to pulses. A stored choice wins;
 * without one, the player's group in the "haptic" test decides. The tests set group and store
 * through the rig, then read either the switch itself or the engine's record of pulses. That
 * record and the engine's enabled flag are shared by the whole program, so they carry over from
 * row to row.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/haptics/Haptics.h"
#include "game/feedback/HapticManager.h"
#include "tests/game/feedback/FeedbackRig.h"

namespace Orvanta::testing {
namespace {

using engine::EImpact;
using engine::Haptics;

class HapticManagerTest : public FeedbackRig {
 protected:
  std::vector<EImpact> Felt() {
    std::vector<EImpact> impacts;
    for (const Haptics::Record& record : Haptics::Instance().Recorded()) impacts.push_back(record.impact);
    return impacts;
  }
};

TEST_F(HapticManagerTest, ANewPlayerFollowsTheirGroupOfTheHapticTest) {
  struct Case {
    const char* group;
    bool on;
  };
  const Case cases[] = {{"1", true}, {"0", false}, {"2", false}, {"", false}, {"on", false}};
  // Only the exact group "1" turns haptics on. Nothing may be stored on the way, or the first
  // row's value would decide all later rows.
  for (const Case& c : cases) {
    analytics->OverrideAbGroup("haptic", c.group);
    EXPECT_EQ(HapticManager::IsHapticOn(), c.on) << "group '" << c.group << "'";
    EXPECT_FALSE(Store().HasKey("HAPTIC")) << "reading the default does not store it";
  }
}

TEST_F(HapticManagerTest, TheStoredChoiceWinsOverTheGroup) {
  struct Case {
    const char* group;
    int stored;
    bool on;
  };
  // The last row shows that a stored 2 means off, even in group 1.
  const Case cases[] = {{"1", 0, false}, {"0", 1, true}, {"1", 1, true}, {"0", 0, false}, {"1", 2, false}};
  for (const Case& c : cases) {
    analytics->OverrideAbGroup("haptic", c.group);
    Store().SetInt("HAPTIC", c.stored);
    EXPECT_EQ(HapticManager::IsHapticOn(), c.on) << "group " << c.group << ", stored " << c.stored;
  }
}

TEST_F(HapticManagerTest, SwitchingIsSavedAndDecidesWhetherPulsesAreFelt) {
  HapticManager::SetHapticOn(false);
  EXPECT_EQ(Store().GetInt("HAPTIC", -1), 0);
  EXPECT_FALSE(HapticManager::IsHapticOn());
  HapticManager::MediumImpact();
  HapticManager::HeavyImpact();
  EXPECT_TRUE(Felt().empty()) << "pulses are dropped while haptics are off";

  HapticManager::SetHapticOn(true);
  EXPECT_EQ(Store().GetInt("HAPTIC", -1), 1);
  HapticManager::MediumImpact();
  HapticManager::HeavyImpact();
  // Exactly two pulses: those dropped while haptics were off are not made up for.
  EXPECT_EQ(Felt(), (std::vector<EImpact>{EImpact::Medium, EImpact::Heavy}));
}

TEST_F(HapticManagerTest, TheSoundPlayerAppliesTheStoredChoiceWhenTheSceneStarts) {
  struct Case {
    const char* name;
    const char* group;
    std::optional<int> stored;
    bool enabled;
  };
  const Case cases[] = {
      {"new player in group 0", "0", std::nullopt, false},
      {"new player in group 1", "1", std::nullopt, true},
      {"switched off in an earlier run", "1", 0, false},
      {"switched on in an earlier run", "0", 1, true},
  };
  for (const Case& c : cases) {
    Store().DeleteAll();
    analytics->OverrideAbGroup("haptic", c.group);
    if (c.stored) Store().SetInt("HAPTIC", *c.stored);
    // Starts from the opposite of the expected state, so the row passes only if adding the player
    // really sets it.
    Haptics::Instance().SetEnabled(!c.enabled);
    // Each row has its own world, which ends with the row, so a player from one row does not stand
    // in the next row's way.
    engine::World sceneWorld;
    engine::SceneObject& object = sceneWorld.CreateObject("AudioManager");
    object.AddComponent<AudioManager>();
    EXPECT_EQ(Haptics::Instance().Enabled(), c.enabled) << c.name;

    // Drops the pulses of earlier rows, which would otherwise be counted below.
    Haptics::Instance().ClearRecord();
    HapticManager::MediumImpact();
    EXPECT_EQ(Felt().size(), c.enabled ? 1u : 0u) << c.name;
  }
}

}  // namespace
}  // namespace Orvanta::testing

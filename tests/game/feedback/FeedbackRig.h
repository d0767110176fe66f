#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"
#include "engine/publisher/OfflineAnalytics.h"
#include "engine/publisher/Publisher.h"
#include "engine/storage/SettingsStore.h"
#include "game/feedback/AudioItem.h"
#include "game/feedback/AudioManager.h"
#include "game/vocabulary/AudioType.h"
#include "tests/support/TempFolder.h"

namespace Orvanta::testing {

// A settings folder of its own for the whole test program, emptied for every test.
inline const std::string& TestDataDir() {
  static const support::TempFolder folder("feedback");
  static const std::string path = folder.String();
  return path;
}

inline engine::AudioClipPtr TestClip(const std::string& name, double seconds) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->samples.assign(static_cast<size_t>(seconds * clip->sampleRate), 0.1f);
  return clip;
}

// A world stepping a tenth of a second a frame, an empty settings store, the offline analytics with
// the "haptic" test, and the engine's haptics back on with no record.
class FeedbackRig : public ::testing::Test {
 protected:
  static constexpr float DT = 0.1f;

  FeedbackRig() {
    engine::SettingsStore::Open(TestDataDir());
    engine::SettingsStore::Instance().DeleteAll();
    analytics = std::make_unique<engine::OfflineAnalytics>(TestDataDir(), engine::SettingsStore::Instance());
    analytics->DeclareAbTest("haptic", {"0", "1"});
    engine::Publisher::SetAnalytics(analytics.get());
    engine::Haptics::Instance().SetEnabled(true);
    engine::Haptics::Instance().ClearRecord();
    world.fixedDelta = DT;
  }
  ~FeedbackRig() override {
    engine::Publisher::SetAnalytics(nullptr);
    engine::Haptics::Instance().SetEnabled(true);
    engine::Haptics::Instance().ClearRecord();
  }

  engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }
  engine::AudioMixer& Mixer() { return world.Service<engine::AudioSystem>().mixer; }

  // The sound player as the scene holds it: AudioItem children first, then the player.
  AudioManager& BuildPlayer(const std::vector<std::pair<AudioType, engine::AudioClipPtr>>& cues) {
    engine::SceneObject& object = world.CreateObject("AudioManager");
    for (const auto& [type, clip] : cues) {
      AudioItem& item = world.CreateObject(ToString(type), &object).AddComponent<AudioItem>();
      item.AudioType = type;
      item.AudioClip = clip;
    }
    return object.AddComponent<AudioManager>();
  }

  void RunSeconds(float seconds) { world.Run(static_cast<int>(seconds / DT + 0.5f)); }

  engine::World world;
  std::unique_ptr<engine::OfflineAnalytics> analytics;
};

}  // namespace Orvanta::testing

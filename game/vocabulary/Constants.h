#pragma once

namespace Orvanta {

// Layers and settings keys shared across the game.
class Constants {
 public:
  static constexpr int FRUIT_LAYER = 17;
  static constexpr int BABY_LAYER = 18;
  static constexpr int REMOVABLE_LAYER = 19;
  static constexpr int WASTETRAY_LAYER = 20;
  static constexpr int INJECTION_LAYER = 25;

  static constexpr const char* UPGRADE_DATA = "hospital_data";
  static constexpr const char* TOOLBOX_DATA = "toolbox_data";
  static constexpr const char* MONEY = "money";
  // Coins of a finished level not yet paid by the win menu; stored with the level's completion.
  static constexpr const char* PENDING_LEVEL_REWARD = "PendingLevelReward";
  static constexpr const char* AUDIO_STATE_KEY = "AudioState";
  static constexpr const char* HAPTIC_STATE_KEY = "HAPTIC";

  Constants() = delete;
};

}  // namespace Orvanta

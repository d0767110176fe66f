#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Orvanta {

// A sound cue of the sound player. The values are fixed (they are stored in patient templates):
// they step by 5 and 55 is unused.
enum class AudioType : std::int32_t {
  DomatesKesme = 0,    // cutting a tomato
  MuzKesme = 5,        // cutting a banana
  PortakalKesme = 10,  // cutting an orange
  ElmaKesme = 15,      // cutting an apple
  SoganKesme = 20,     // cutting an onion
  KarpuzKesme = 25,    // cutting a watermelon
  AvakadoKesme = 30,   // cutting an avocado
  PatlicanKesme = 35,  // cutting an aubergine
  BiberKesme = 40,     // cutting a pepper
  LevelEnd = 45,
  x3RewardedButton = 50,  // every button that offers a rewarded ad
  UpgradeButton = 60,
  HomeBackButton = 65,
  HomeButton = 70,
  StageSuccess = 75,
  RewardedButton = 80,
  DeactiveUpgradeButton = 85,
  SkipButton = 90,  // ordinary buttons
  // Tool and reward cues for the operations and the wallet.
  Coin = 95,
  Pop = 100,
  Whoosh = 105,
  Stitch = 110,
  Spray = 115,
  VacuumSuction = 120,
  Wipe = 125,        // the cotton wiping dirt off the skin
  ShaverBuzz = 130,  // the shaver running on the skin
  Miss = 135,        // a soft miss: a stroke of the tool that did nothing (a swipe that cut nothing)
};

inline constexpr std::array<AudioType, 27> ALL_AUDIO_TYPES = {
    AudioType::DomatesKesme,
    AudioType::MuzKesme,
    AudioType::PortakalKesme,
    AudioType::ElmaKesme,
    AudioType::SoganKesme,
    AudioType::KarpuzKesme,
    AudioType::AvakadoKesme,
    AudioType::PatlicanKesme,
    AudioType::BiberKesme,
    AudioType::LevelEnd,
    AudioType::x3RewardedButton,
    AudioType::UpgradeButton,
    AudioType::HomeBackButton,
    AudioType::HomeButton,
    AudioType::StageSuccess,
    AudioType::RewardedButton,
    AudioType::DeactiveUpgradeButton,
    AudioType::SkipButton,
    AudioType::Coin,
    AudioType::Pop,
    AudioType::Whoosh,
    AudioType::Stitch,
    AudioType::Spray,
    AudioType::VacuumSuction,
    AudioType::Wipe,
    AudioType::ShaverBuzz,
    AudioType::Miss,
};

// The value's name ("DomatesKesme", also the cue's file name); a value outside the enumeration
// reads as its number.
std::string ToString(AudioType type);
std::optional<AudioType> ParseAudioType(std::string_view name);
// The name of each of ALL_AUDIO_TYPES, in that order.
std::array<std::string_view, ALL_AUDIO_TYPES.size()> AudioTypeNames();

}  // namespace Orvanta

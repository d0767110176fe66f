/*
 * Maps sound cues to their names and back through one constant table, which all three functions
 * read. Lookups scan the table instead of indexing it, because the enum values have gaps. The name
 * list is copied out by position, so the table's order is part of the contract.
 */
#include "game/vocabulary/AudioType.h"

#include <utility>

namespace Orvanta {

namespace {
// Keep the rows in the order of ALL_AUDIO_TYPES. An extra row fails to compile, but a missing one
// leaves a last row with value 0 and an empty name.
constexpr std::array<std::pair<AudioType, std::string_view>, ALL_AUDIO_TYPES.size()> NAMES = {{
    {AudioType::DomatesKesme, "DomatesKesme"},
    {AudioType::MuzKesme, "MuzKesme"},
    {AudioType::PortakalKesme, "PortakalKesme"},
    {AudioType::ElmaKesme, "ElmaKesme"},
    {AudioType::SoganKesme, "SoganKesme"},
    {AudioType::KarpuzKesme, "KarpuzKesme"},
    {AudioType::AvakadoKesme, "AvakadoKesme"},
    {AudioType::PatlicanKesme, "PatlicanKesme"},
    {AudioType::BiberKesme, "BiberKesme"},
    {AudioType::LevelEnd, "LevelEnd"},
    {AudioType::x3RewardedButton, "x3RewardedButton"},
    {AudioType::UpgradeButton, "UpgradeButton"},
    {AudioType::HomeBackButton, "HomeBackButton"},
    {AudioType::HomeButton, "HomeButton"},
    {AudioType::StageSuccess, "StageSuccess"},
    {AudioType::RewardedButton, "RewardedButton"},
    {AudioType::DeactiveUpgradeButton, "DeactiveUpgradeButton"},
    {AudioType::SkipButton, "SkipButton"},
    {AudioType::Coin, "Coin"},
    {AudioType::Pop, "Pop"},
    {AudioType::Whoosh, "Whoosh"},
    {AudioType::Stitch, "Stitch"},
    {AudioType::Spray, "Spray"},
    {AudioType::VacuumSuction, "VacuumSuction"},
    {AudioType::Wipe, "Wipe"},
    {AudioType::ShaverBuzz, "ShaverBuzz"},
    {AudioType::Miss, "Miss"},
}};
}  // namespace

std::string ToString(AudioType type) {
  // The value is not an index: UpgradeButton is 60 but sits in row 11.
  for (const auto& [value, name] : NAMES)
    if (value == type) return std::string(name);
  return std::to_string(static_cast<int>(type));
}

// The views point at string literals, so they stay valid for the whole run.
std::array<std::string_view, ALL_AUDIO_TYPES.size()> AudioTypeNames() {
  std::array<std::string_view, ALL_AUDIO_TYPES.size()> names{};
  for (size_t i = 0; i < NAMES.size(); ++i) names[i] = NAMES[i].second;
  return names;
}

// The match is exact and case-sensitive. The number text that ToString gives for an unknown value,
// such as "55", does not parse back.
std::optional<AudioType> ParseAudioType(std::string_view name) {
  for (const auto& [value, text] : NAMES)
    if (text == name) return value;
  return std::nullopt;
}

}  // namespace Orvanta

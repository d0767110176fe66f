/*
 * Resolves the haptics switch from the store or the test group, and passes it and the pulses to
 * the engine's haptics.
 */
#include "game/feedback/HapticManager.h"

#include "engine/haptics/Haptics.h"
#include "engine/publisher/IAnalytics.h"
#include "engine/publisher/Publisher.h"
#include "engine/storage/SettingsStore.h"
#include "game/vocabulary/Constants.h"

namespace Orvanta {

bool HapticManager::IsHapticOn() {
  const engine::SettingsStore& store = engine::SettingsStore::Instance();
  // A stored choice outranks the group. The default is not written back, so it follows the group
  // until SetHapticOn stores a choice; a group that is no number counts as 0, off.
  if (store.HasKey(Constants::HAPTIC_STATE_KEY)) return store.GetInt(Constants::HAPTIC_STATE_KEY, 0) == 1;
  const std::string group = engine::Publisher::Analytics().GetAbGroup(HAPTIC_AB_TEST);
  return engine::IAnalytics::ParseInt(group).value_or(0) == 1;
}

void HapticManager::SetHapticOn(bool on) {
  engine::Haptics::Instance().SetEnabled(on);
  engine::SettingsStore::Instance().SetInt(Constants::HAPTIC_STATE_KEY, on ? 1 : 0);
}

void HapticManager::ApplyStoredSwitch() { engine::Haptics::Instance().SetEnabled(IsHapticOn()); }

void HapticManager::MediumImpact() { engine::Haptics::Instance().Impact(engine::EImpact::Medium); }

void HapticManager::HeavyImpact() { engine::Haptics::Instance().Impact(engine::EImpact::Heavy); }

}  // namespace Orvanta

#pragma once

namespace Orvanta {

// The player's haptics switch (settings key "HAPTIC") over the engine's haptics, whose global
// switch drops every pulse while it is off. A new player's default is their group in the A/B
// test "haptic": group 1 starts with haptics on, any other group with them off.
class HapticManager {
 public:
  static constexpr const char* HAPTIC_AB_TEST = "haptic";

  static bool IsHapticOn();
  // Stores 1 or 0 and switches the engine's haptics to match.
  static void SetHapticOn(bool on);
  // Applies the stored choice to the engine's haptics (the sound player does this when created).
  static void ApplyStoredSwitch();

  // The tools' pulses: medium for the scalpel, shaver, needle, tweezers, vacuum, scissors and
  // acne squeeze; heavy for the acne squeeze's pop.
  static void MediumImpact();
  static void HeavyImpact();

  HapticManager() = delete;
};

}  // namespace Orvanta

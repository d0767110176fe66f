/*
 * Turns the mode's text into its enum value by exact, case-sensitive match, so "Monkey" yields
 * nothing while "monkey" is accepted.
 */
#include "app/autoplay/EAutoplayMode.h"

namespace app {

std::optional<EAutoplayMode> ParseAutoplayMode(std::string_view text) {
  if (text.empty()) return EAutoplayMode::Plain;
  if (text == "rewarded") return EAutoplayMode::Rewarded;
  if (text == "monkey") return EAutoplayMode::Monkey;
  if (text == "touch") return EAutoplayMode::Touch;
  if (text == "hospital") return EAutoplayMode::Hospital;
  return std::nullopt;
}

}  // namespace app

/*
 * Turns the text of a remote variable into the type of the caller's default. A typed getter asks
 * the implementing service for the text through FindRemoteVariable, hands it to a strict parser
 * and falls back to the default when either step gives nothing. The parsers want the whole trimmed
 * text to match, so a half-readable value counts as unreadable.
 */
#include "engine/publisher/IAnalytics.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
std::string Trimmed(const std::string& text) {
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  const auto first = std::find_if_not(text.begin(), text.end(), blank);
  // The reverse search gives the position just past the last non-blank. For all-blank text it
  // lands on begin while first is end, so the comparison below yields an empty string.
  const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
  return first < last ? std::string(first, last) : std::string();
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}
}  // namespace

std::optional<int> IAnalytics::ParseInt(const std::string& text) {
  std::string t = Trimmed(text);
  const bool plus = !t.empty() && t[0] == '+';
  // std::from_chars takes a minus but no plus, so one plus is removed by hand: "+7" reads as 7,
  // while "+-7" is refused below.
  if (plus) t.erase(0, 1);
  if (t.empty() || (plus && t[0] == '-')) return std::nullopt;
  int value = 0;
  const char* end = t.data() + t.size();
  const auto [ptr, ec] = std::from_chars(t.data(), end, value);
  // Overflow sets ec, and trailing text as in "12px" leaves ptr short of the end.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<float> IAnalytics::ParseFloat(const std::string& text) {
  const std::string t = Trimmed(text);
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  const float value = std::strtof(t.c_str(), &end);
  // strtof also accepts "inf" and "nan" and returns infinity on overflow, so the result must be
  // finite too.
  if (end != t.c_str() + t.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<bool> IAnalytics::ParseBool(const std::string& text) {
  const std::string t = Lower(Trimmed(text));
  if (t == "true" || t == "1") return true;
  if (t == "false" || t == "0") return false;
  return std::nullopt;
}

std::string IAnalytics::GetRemoteVariable(const std::string& name, const std::string& def) const {
  return FindRemoteVariable(name).value_or(def);
}

std::string IAnalytics::GetRemoteVariable(const std::string& name, const char* def) const {
  return GetRemoteVariable(name, std::string(def ? def : ""));
}

int IAnalytics::GetRemoteVariable(const std::string& name, int def) const {
  const std::optional<std::string> text = FindRemoteVariable(name);
  return text ? ParseInt(*text).value_or(def) : def;
}

float IAnalytics::GetRemoteVariable(const std::string& name, float def) const {
  const std::optional<std::string> text = FindRemoteVariable(name);
  return text ? ParseFloat(*text).value_or(def) : def;
}

bool IAnalytics::GetRemoteVariable(const std::string& name, bool def) const {
  const std::optional<std::string> text = FindRemoteVariable(name);
  return text ? ParseBool(*text).value_or(def) : def;
}

}  // namespace engine

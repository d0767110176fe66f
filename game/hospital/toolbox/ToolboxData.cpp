/*
 * Turns the list of unlocked tools into JSON text and back. Well-formed JSON goes through the
 * stored-JSON reader, and only text that fails there is scanned for runs of digits. Both ways pass
 * their numbers through ItemFrom and then Add, so range and repeats are judged alike.
 */
#include "game/hospital/toolbox/ToolboxData.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/storage/StoredJson.h"

namespace Orvanta::Hospital::Toolbox {

namespace {

// Compared as long long before the cast, so a huge number cannot wrap into a valid tool:
// 4294967297 cut to 32 bits would be 1.
std::optional<EItem> ItemFrom(long long value) {
  if (value <= static_cast<long long>(EItem::None) || value >= ITEM_COUNT) return std::nullopt;
  return static_cast<EItem>(value);
}

// A whole number as written; a fraction, an exponent or a number beyond long long names no tool.
std::optional<EItem> ItemFrom(std::string_view number) {
  long long value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // from_chars stops at the first character it cannot use: "6.0" gives 6 with the end at the
  // point, and is dropped here.
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return ItemFrom(value);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string ToolboxData::Serialize(const std::vector<EItem>& unlocked) {
  nlohmann::json json = nlohmann::json::array();
  for (const EItem item : unlocked) json.push_back(static_cast<int>(item));
  return json.dump();
}

bool ToolboxData::Add(std::vector<EItem>& unlocked, EItem item) {
  if (item == EItem::None || std::find(unlocked.begin(), unlocked.end(), item) != unlocked.end()) return false;
  unlocked.push_back(item);
  return true;
}

std::optional<std::vector<EItem>> ToolboxData::Deserialize(std::string_view text) {
  std::vector<EItem> unlocked;
  if (text.empty()) return unlocked;
  if (const std::optional<engine::StoredJson::Document> json = engine::StoredJson::Read(text)) {
    if (json->kind != engine::StoredJson::EKind::Array) return std::nullopt;
    for (const engine::StoredJson::Entry& entry : json->entries)
      if (entry.kind == engine::StoredJson::EKind::Number)
        if (const std::optional<EItem> item = ItemFrom(entry.text)) Add(unlocked, *item);
    return unlocked;
  }
  // For example, "[1,6,1" without its closing bracket gives 1 and 6, and Add drops the second 1.
  const size_t open = text.find('[');
  if (open == std::string_view::npos) return std::nullopt;
  constexpr size_t LONGEST = 9;  // characters; a longer number names no tool
  for (size_t i = open + 1; i < text.size();) {
    const size_t start = i;
    // The sign is taken along so that "-1" is judged as a negative number and not as tool 1.
    if (text[i] == '-' && i + 1 < text.size() && IsDigit(text[i + 1])) ++i;
    if (!IsDigit(text[i])) {
      i = start + 1;
      continue;
    }
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i - start <= LONGEST)
      if (const std::optional<EItem> item = ItemFrom(text.substr(start, i - start))) Add(unlocked, *item);
  }
  return unlocked;
}

}  // namespace Orvanta::Hospital::Toolbox

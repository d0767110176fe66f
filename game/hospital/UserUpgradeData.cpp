/*
 * Keeps the level of each upgrade kind, limits how far it can rise and turns the levels into
 * stored text and back. Deserialize tries proper JSON first and falls back to Salvage, which scans
 * damaged text for levels; both pass their numbers through LevelFrom, so a loaded level is never
 * negative. The piece counts are not part of the text, so Initialize has to supply them after a
 * load, before SetUpgradeLevel can judge the top level.
 */
#include "game/hospital/UserUpgradeData.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "engine/storage/StoredJson.h"

namespace Orvanta::Hospital {

namespace {

// The order is shared with the level arrays in Serialize and Deserialize: Station, Decor,
// Furniture. Changing it in one place would swap saved levels between kinds.
constexpr std::array<std::string_view, 3> MEMBERS = {"upgrade_1", "upgrade_2", "upgrade_3"};

// A level from a stored number: whole, at least 0, at most the largest int.
std::optional<int> LevelFrom(std::string_view number) {
  const std::optional<double> value = engine::StoredJson::Number(number);
  if (!value || std::isnan(*value)) return std::nullopt;
  constexpr double MAX = std::numeric_limits<int>::max();
  // Clamped before the cast, since converting a double outside the int range is undefined; NaN is
  // turned away above for the same reason. So 2.9 gives 2, -5 gives 0 and 1e12 gives 2147483647.
  return static_cast<int>(std::clamp(std::floor(*value), 0.0, MAX));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Text that is not JSON (cut short, or edited by hand): every "upgrade_N" : level that can still be
// read, the last one of each member winning. False when there is none.
bool Salvage(std::string_view text, const std::array<int*, 3>& levels) {
  constexpr std::string_view PREFIX = "\"upgrade_";
  bool found = false;
  // From {"upgrade_1":4,"upgrade_2": this reads level 4 for the first member and skips the second,
  // which has no digits. Each search resumes one character after the last hit, so a broken member
  // does not hide later ones.
  for (size_t at = text.find(PREFIX); at != std::string_view::npos; at = text.find(PREFIX, at + 1)) {
    size_t i = at + PREFIX.size();
    if (i + 1 >= text.size() || text[i] < '1' || text[i] > '3' || text[i + 1] != '"') continue;
    const size_t member = static_cast<size_t>(text[i] - '1');
    i += 2;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size() || text[i] != ':') continue;
    ++i;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const size_t start = i;
    // A minus sign is taken along so that -3 is read and becomes 0. Reading stops at the first
    // non-digit, so 2.7 counts as 2.
    if (i < text.size() && text[i] == '-') ++i;
    const size_t digits = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == digits) continue;
    if (const std::optional<int> level = LevelFrom(text.substr(start, i - start))) {
      *levels[member] = *level;
      found = true;
    }
  }
  return found;
}

}  // namespace

void UserUpgradeData::Initialize(int stationCount, int decorCount, int furnitureCount) {
  _stationCount = stationCount;
  _decorCount = decorCount;
  _furnitureCount = furnitureCount;
}

int UserUpgradeData::GetUpgradeLevel(UpgradeType type) const {
  switch (type) {
    case UpgradeType::Station: return upgrade1Id;
    case UpgradeType::Decor: return upgrade2Id;
    case UpgradeType::Furniture: return upgrade3Id;
    case UpgradeType::None: break;
  }
  return 0;
}

int UserUpgradeData::GetCount(UpgradeType type) const {
  switch (type) {
    case UpgradeType::Station: return _stationCount;
    case UpgradeType::Decor: return _decorCount;
    case UpgradeType::Furniture: return _furnitureCount;
    case UpgradeType::None: break;
  }
  return 0;
}

int* UserUpgradeData::LevelOf(UpgradeType type) {
  switch (type) {
    case UpgradeType::Station: return &upgrade1Id;
    case UpgradeType::Decor: return &upgrade2Id;
    case UpgradeType::Furniture: return &upgrade3Id;
    case UpgradeType::None: break;
  }
  return nullptr;
}

bool UserUpgradeData::SetUpgradeLevel(UpgradeType type) {
  int* level = LevelOf(type);
  // With 23 pieces, level 21 may still rise to 22, and 22 is refused. A count of 0 refuses any
  // level from 0 up.
  if (!level || *level >= GetCount(type) - 1) return false;
  ++*level;
  return true;
}

std::string UserUpgradeData::Serialize() const {
  const std::array<int, 3> levels = {upgrade1Id, upgrade2Id, upgrade3Id};
  std::string text = "{";
  for (size_t i = 0; i < MEMBERS.size(); ++i)
    text += (i > 0 ? ",\"" : "\"") + std::string(MEMBERS[i]) + "\":" + std::to_string(levels[i]);
  return text + "}";
}

std::optional<UserUpgradeData> UserUpgradeData::Deserialize(std::string_view text) {
  UserUpgradeData data;
  const std::array<int*, 3> levels = {&data.upgrade1Id, &data.upgrade2Id, &data.upgrade3Id};
  if (const std::optional<engine::StoredJson::Document> json = engine::StoredJson::Read(text)) {
    // Valid JSON of another kind, such as an array, is rejected without trying Salvage.
    if (json->kind != engine::StoredJson::EKind::Object) return std::nullopt;
    // As a JSON reader does, the last of repeated members wins.
    for (const engine::StoredJson::Entry& entry : json->entries)
      for (size_t i = 0; i < MEMBERS.size(); ++i)
        if (entry.name == MEMBERS[i])
          if (const std::optional<int> level = LevelFrom(entry.text)) *levels[i] = *level;
    // An object counts as readable even when members are absent or hold no number; those levels
    // keep their initial values.
    return data;
  }
  if (!Salvage(text, levels)) return std::nullopt;
  return data;
}

}  // namespace Orvanta::Hospital

#include "game/hospital/UserUpgradeData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <regex>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace Orvanta::Hospital {

namespace {

constexpr std::array<const char*, 3> MEMBERS = {"upgrade_1", "upgrade_2", "upgrade_3"};

// A level from a stored number: whole, at least 0, at most the largest int.
std::optional<int> LevelFrom(const nlohmann::json& value) {
  double number = 0.0;
  if (value.is_number_unsigned()) number = static_cast<double>(value.get<std::uint64_t>());
  else if (value.is_number_integer()) number = static_cast<double>(value.get<std::int64_t>());
  else if (value.is_number_float()) number = value.get<double>();
  else return std::nullopt;
  if (!std::isfinite(number)) return std::nullopt;
  constexpr double MAX = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(std::floor(number), 0.0, MAX));
}

std::optional<int> LevelFrom(const std::string& digits) {
  try {
    const long long value = std::stoll(digits);
    return static_cast<int>(std::clamp<long long>(value, 0, std::numeric_limits<int>::max()));
  } catch (const std::out_of_range&) {
    return digits.starts_with('-') ? 0 : std::numeric_limits<int>::max();
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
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
  if (!level || *level >= GetCount(type) - 1) return false;
  ++*level;
  return true;
}

std::string UserUpgradeData::Serialize() const {
  nlohmann::ordered_json json;
  json[MEMBERS[0]] = upgrade1Id;
  json[MEMBERS[1]] = upgrade2Id;
  json[MEMBERS[2]] = upgrade3Id;
  return json.dump();
}

std::optional<UserUpgradeData> UserUpgradeData::Deserialize(std::string_view text) {
  UserUpgradeData data;
  const std::array<int*, 3> levels = {&data.upgrade1Id, &data.upgrade2Id, &data.upgrade3Id};
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_discarded()) {
    if (!json.is_object()) return std::nullopt;
    for (size_t i = 0; i < MEMBERS.size(); ++i)
      if (const auto member = json.find(MEMBERS[i]); member != json.end())
        if (const std::optional<int> level = LevelFrom(*member)) *levels[i] = *level;
    return data;
  }
  // Not JSON (cut short, or edited by hand): keep every level that can still be read.
  static const std::regex MEMBER(R"re("upgrade_([123])"\s*:\s*(-?\d+))re");
  const std::string copy(text);
  bool found = false;
  for (auto it = std::sregex_iterator(copy.begin(), copy.end(), MEMBER); it != std::sregex_iterator(); ++it) {
    if (const std::optional<int> level = LevelFrom((*it)[2].str())) {
      *levels[static_cast<size_t>((*it)[1].str()[0] - '1')] = *level;
      found = true;
    }
  }
  if (!found) return std::nullopt;
  return data;
}

}  // namespace Orvanta::Hospital

#include "game/level/Level.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/resources/JsonReader.h"

namespace Orvanta {

namespace {

template <size_t N>
void RejectUnknownFields(const engine::JsonReader& reader, const std::array<std::string_view, N>& known) {
  if (!reader.Json().is_object()) reader.Fail("expected an object");
  for (const auto& item : reader.Json().items())
    if (std::find(known.begin(), known.end(), item.key()) == known.end()) reader.Fail(item.key(), "unknown field");
}

EOperationType ReadStage(const engine::JsonReader& stage) {
  const std::string stageName = stage.AsString();
  const std::optional<EOperationType> type = ParseOperationType(stageName);
  if (!type) stage.Fail("unknown stage kind \"" + stageName + "\"");
  // No operation plays a waiting stage, so a level holding one could never be finished.
  if (*type == EOperationType::Waiting) stage.Fail("Waiting is not a playable stage");
  return *type;
}

LevelCompleteReward ReadReward(const engine::JsonReader& reward) {
  RejectUnknownFields(reward, std::array<std::string_view, 2>{"levelEndItem", "openPercent"});
  const std::string itemName = reward.String("levelEndItem");
  const std::optional<EItem> item = ParseItem(itemName);
  if (!item) reward.Fail("levelEndItem", "unknown tool \"" + itemName + "\"");
  const float openPercent = reward.Float("openPercent");
  if (openPercent < 0.0f || openPercent > 100.0f) reward.Fail("openPercent", "must lie between 0 and 100");
  return {*item, openPercent};
}

}  // namespace

Level Level::Read(const engine::JsonReader& reader, std::string name) {
  RejectUnknownFields(reader, std::array<std::string_view, 4>{"fruitName", "stages", "isVIP", "completeRewards"});
  Level level;
  level.name = std::move(name);
  level.file = reader.File();
  level.fruitName = reader.String("fruitName");
  if (level.fruitName.empty()) reader.Fail("fruitName", "must name a patient");
  const std::vector<engine::JsonReader> stages = reader.Array("stages");
  if (stages.empty()) reader.Fail("stages", "needs at least one stage");
  for (const engine::JsonReader& stage : stages) level.stages.push_back(ReadStage(stage));
  level.isVIP = reader.OptionalBool("isVIP", false);
  for (const engine::JsonReader& reward : reader.OptionalArray("completeRewards"))
    level.completeRewards.push_back(ReadReward(reward));
  return level;
}

}  // namespace Orvanta

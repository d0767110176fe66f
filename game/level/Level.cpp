/*
 * Turns the JSON of one level into a Level and rejects content that could not be played. The
 * reader's checks stop at the first bad field, so a Level that is returned has a patient name and
 * at least one playable stage. LevelManager reads its whole list this way at start-up, so a faulty
 * file shows up there and not in the middle of play.
 */
#include "game/level/Level.h"

#include <span>
#include <string_view>
#include <vector>

#include "engine/resources/JsonReader.h"

namespace Orvanta {

namespace {

// No operation plays a waiting stage, so a level holding one could never be finished.
EOperationType ReadStage(const engine::JsonReader& stage) {
  // Dropping the first name makes the choice one too low, so 1 is added back: the name at position
  // 3 of the full list is found at 2 and becomes kind 3. The names must stay in enum order.
  const auto playable = std::span<const std::string_view>(OperationTypeNames()).subspan(1);
  return static_cast<EOperationType>(stage.AsChoice(playable) + 1);
}

LevelCompleteReward ReadReward(const engine::JsonReader& reward) {
  reward.OnlyFields({"levelEndItem", "openPercent"});
  // The position of the name becomes the EItem value, so ItemNames must follow the order of the
  // enum.
  const EItem item = static_cast<EItem>(reward.Choice("levelEndItem", ItemNames()));
  const float openPercent = static_cast<float>(reward.NumberIn("openPercent", 0.0, 100.0));
  return {item, openPercent};
}

}  // namespace

Level Level::Read(const engine::JsonReader& reader, std::string name) {
  reader.OnlyFields({"fruitName", "stages", "isVIP", "completeRewards"});
  Level level;
  level.name = std::move(name);
  level.file = reader.File();
  level.fruitName = reader.String("fruitName");
  if (level.fruitName.empty()) reader.Fail("fruitName", "expected the name of a patient");
  const std::vector<engine::JsonReader> stages = reader.Array("stages");
  // Fruit::Init gives up on an empty list, which would leave a patient that never completes.
  if (stages.empty()) reader.Fail("stages", "expected at least one stage");
  for (const engine::JsonReader& stage : stages) level.stages.push_back(ReadStage(stage));
  level.isVIP = reader.OptionalBool("isVIP", false);
  for (const engine::JsonReader& reward : reader.OptionalArray("completeRewards"))
    level.completeRewards.push_back(ReadReward(reward));
  return level;
}

}  // namespace Orvanta

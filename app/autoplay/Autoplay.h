#pragma once
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/autoplay/AutoplaySettings.h"
#include "app/autoplay/BotContext.h"
#include "app/autoplay/Finger.h"
#include "app/autoplay/IMenuStrategy.h"
#include "app/autoplay/IStageStrategy.h"
#include "app/autoplay/LevelRecord.h"
#include "app/autoplay/MonkeyMoves.h"
#include "app/autoplay/ScreenReader.h"
#include "engine/core/World.h"
#include "game/vocabulary/EOperationType.h"

namespace Orvanta {
class LevelManager;
}

namespace app {

// The bot behind --autoplay. Each frame, before the world steps, it looks at the scene as the last
// frame left it (the level flow, the patient and its stage, the screens) and moves one finger through
// the scripted input: the menus' buttons, then each stage by the strategy of its kind. It prints a
// line per finished level and stops when enough levels are done, or fails the run when a stage
// cannot be finished, naming the level, the stage and what it last saw.
class HospitalUpgradeStrategy;
class NewToolPopupStrategy;

class Autoplay {
 public:
  Autoplay(engine::World& world, AutoplaySettings settings, std::ostream& out, std::ostream& err);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  void BeforeFrame();

  bool IsFinished() const { return finished_ || HasFailed(); }
  bool HasFailed() const { return !failure_.empty(); }
  const std::string& Failure() const { return failure_; }
  const std::vector<LevelRecord>& Levels() const { return levels_; }
  void PrintSummary() const;

 private:
  struct PlayedLevel {
    int index = 0;  // the level manager's level number
    LevelRecord record;
    float startedAt = 0.0f;
    bool completed = false;
    int coinsAtEnd = 0;
  };

  template <class Strategy, class... Args>
  Strategy& Add(Args&&... args) {
    auto strategy = std::make_unique<Strategy>(std::forward<Args>(args)...);
    Strategy& added = *strategy;
    menus_.push_back(std::move(strategy));
    return added;
  }
  void FollowLevel(const Orvanta::LevelManager& manager);
  bool IsInStage(const Orvanta::LevelManager& manager) const;
  void PlayStage(const Orvanta::LevelManager& manager);
  void AnswerMenus();
  void WatchForIdling();
  void ReportFailure();
  IStageStrategy& StrategyFor(Orvanta::EOperationType kind);
  std::string Where() const;

  engine::World& world_;
  AutoplaySettings settings_;
  std::ostream& out_;
  std::ostream& err_;
  ScreenReader screen_;
  Finger finger_;
  BotContext context_;
  MonkeyMoves monkey_;
  std::unique_ptr<IMenuStrategy> adOverlay_;
  std::unique_ptr<IMenuStrategy> pausePanel_;
  std::vector<std::unique_ptr<IMenuStrategy>> menus_;
  std::map<Orvanta::EOperationType, std::unique_ptr<IStageStrategy>> stages_;
  const HospitalUpgradeStrategy* upgrades_ = nullptr;  // in the hospital mode only
  const NewToolPopupStrategy* newTools_ = nullptr;

  std::optional<PlayedLevel> level_;
  std::vector<LevelRecord> levels_;
  std::pair<int, int> stageKey_{-1, -1};  // level number, stage number
  Orvanta::EOperationType stageKind_ = Orvanta::EOperationType::Waiting;
  int stageCount_ = 0;
  float stageStartedAt_ = 0.0f;
  IStageStrategy* stage_ = nullptr;
  bool inStage_ = false;
  int lastState_ = -1;
  int lastLevelId_ = -1;
  float lastActivity_ = 0.0f;
  bool fingerWasBusy_ = false;
  bool adWasShown_ = false;
  bool pauseWasShown_ = false;
  bool finished_ = false;
  std::string failure_;
};

}  // namespace app

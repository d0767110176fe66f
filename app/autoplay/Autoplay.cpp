/*
 * Plays the game as a bot by feeding pointer input to the world just before each step.
 * BeforeFrame() first books level progress, then lets one party act: the pause panel, an ad, the
 * current stage's strategy or the menus. They share one context with the screen reader, the
 * finger, the clock and the last thing seen or failed. The finger's movement is written to the
 * input last, so an order given in a frame counts in that frame. Finished levels gather in a list
 * for the summary.
 */
#include "app/autoplay/Autoplay.h"

#include "app/autoplay/AcnePopStrategy.h"
#include "app/autoplay/AdOverlayStrategy.h"
#include "app/autoplay/BandAidStrategy.h"
#include "app/autoplay/BigWormStrategy.h"
#include "app/autoplay/BirthStrategy.h"
#include "app/autoplay/CleanStrategy.h"
#include "app/autoplay/CutStrategy.h"
#include "app/autoplay/HospitalPlayStrategy.h"
#include "app/autoplay/HospitalUpgradeStrategy.h"
#include "app/autoplay/IngameStartStrategy.h"
#include "app/autoplay/InjectionStrategy.h"
#include "app/autoplay/NewToolPopupStrategy.h"
#include "app/autoplay/PausePanelStrategy.h"
#include "app/autoplay/PlaceObjectStrategy.h"
#include "app/autoplay/RateUsStrategy.h"
#include "app/autoplay/RemoveObjectStrategy.h"
#include "app/autoplay/RunReport.h"
#include "app/autoplay/ShaveStrategy.h"
#include "app/autoplay/SliceStrategy.h"
#include "app/autoplay/StitchStrategy.h"
#include "app/autoplay/UltrasoundStrategy.h"
#include "app/autoplay/UnplayableStageStrategy.h"
#include "app/autoplay/VacuumStrategy.h"
#include "app/autoplay/WinMenuStrategy.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/level/MoneyController.h"
#include "game/level/Operation.h"

namespace app {

using Orvanta::EOperationType;
using Orvanta::LevelManager;

Autoplay::Autoplay(engine::World& world, AutoplaySettings settings, std::ostream& out, std::ostream& err)
    : world_(world),
      settings_(settings),
      out_(out),
      err_(err),
      screen_(world),
      finger_(settings.screenWidthsPerSecond * static_cast<float>(world.input.screenWidth),
              settings.mode == EAutoplayMode::Touch ? Finger::EDevice::Touch : Finger::EDevice::Mouse),
      context_{world_, screen_, finger_, settings_},
      monkey_(settings.seed),
      adOverlay_(std::make_unique<AdOverlayStrategy>()),
      pausePanel_(std::make_unique<PausePanelStrategy>()) {
  // Asked in this order; a popup sits over the menu it belongs to.
  const bool hospital = settings.mode == EAutoplayMode::Hospital;
  // The pointer is kept so that PrintSummary() can ask how many tools were taken.
  newTools_ = &Add<NewToolPopupStrategy>(settings.mode);
  menus_.push_back(std::make_unique<RateUsStrategy>());
  menus_.push_back(std::make_unique<WinMenuStrategy>());
  menus_.push_back(std::make_unique<IngameStartStrategy>());
  // Asked before the play strategy, so upgrades get their turn before the next level is started.
  // In other modes the pointer stays null and the summary leaves the hospital part out.
  if (hospital) upgrades_ = &Add<HospitalUpgradeStrategy>();
  menus_.push_back(std::make_unique<HospitalPlayStrategy>());
  stages_[EOperationType::BandAid] = std::make_unique<BandAidStrategy>();
  stages_[EOperationType::Shave] = std::make_unique<ShaveStrategy>();
  stages_[EOperationType::Slice] = std::make_unique<SliceStrategy>();
  stages_[EOperationType::RemoveObject] = std::make_unique<RemoveObjectStrategy>();
  stages_[EOperationType::PlaceObject] = std::make_unique<PlaceObjectStrategy>();
  stages_[EOperationType::AcnePop] = std::make_unique<AcnePopStrategy>();
  stages_[EOperationType::Clean] = std::make_unique<CleanStrategy>();
  stages_[EOperationType::Ultrasound] = std::make_unique<UltrasoundStrategy>();
  stages_[EOperationType::Stitch] = std::make_unique<StitchStrategy>();
  stages_[EOperationType::Cut] = std::make_unique<CutStrategy>();
  stages_[EOperationType::Vacuum] = std::make_unique<VacuumStrategy>();
  stages_[EOperationType::Injection] = std::make_unique<InjectionStrategy>();
  stages_[EOperationType::BigWorm] = std::make_unique<BigWormStrategy>();
  stages_[EOperationType::Birth] = std::make_unique<BirthStrategy>();
  finger_.MoveTo(screen_.ScreenSize() * 0.5f);  // the finger starts over the middle of the screen
}

Autoplay::~Autoplay() = default;

IStageStrategy& Autoplay::StrategyFor(EOperationType kind) {
  std::unique_ptr<IStageStrategy>& strategy = stages_[kind];
  if (!strategy) strategy = std::make_unique<UnplayableStageStrategy>(kind);
  return *strategy;
}

void Autoplay::BeforeFrame() {
  if (IsFinished()) return;
  // Idling is measured on this unscaled clock, while the stage limit uses game time.
  context_.now = world_.time.unscaledTime;
  screen_.BeginFrame(context_.now);
  // Worked out again each frame because the window's width can change: two widths per second is
  // 1080 pixels per second at 540 and double that at 1080.
  finger_.SetSpeed(settings_.screenWidthsPerSecond * static_cast<float>(world_.input.screenWidth));

  const LevelManager* manager = LevelManager::instance.Get();
  if (manager) FollowLevel(*manager);
  // FollowLevel() may just have counted the last level asked for.
  if (finished_) return;

  // Busy last frame and idle now means a move has just ended; the monkey gets in before a strategy
  // gives the next order.
  if (settings_.mode == EAutoplayMode::Monkey && fingerWasBusy_ && finger_.IsIdle()) monkey_.AfterMove(context_);

  if (manager && manager->GetLevelState() == LevelManager::EState::Refused) {
    UnplayableStageStrategy::ReportRefusedLevel(context_, *manager);
    WatchForIdling();
    if (context_.HasFailed()) ReportFailure();
    return;
  }
  inStage_ = manager && IsInStage(*manager);
  const bool adShown = screen_.IsShown("AdOverlay");
  const bool pauseShown = screen_.IsShown("PausePanel");
  // The panel is tested first, so it is answered even when an ad is shown as well. The finger is
  // aborted only on the frame the panel appears; doing so each frame would also cut off the taps
  // that answer it.
  if (pauseShown) {
    // The panel covers the stage: a stroke it interrupts is over.
    if (!pauseWasShown_) finger_.Abort();
    if (finger_.IsIdle()) pausePanel_->Act(context_);
  } else if (adShown) {
    // Nothing under an ad takes a touch: a stroke it interrupts is over.
    if (!adWasShown_) finger_.Abort();
    if (finger_.IsIdle()) adOverlay_->Act(context_);
  } else if (inStage_) {
    // Called even while the finger is busy, unlike the menus: a strategy may watch a stroke under
    // way and has to check for itself whether the finger is free.
    PlayStage(*manager);
  } else if (finger_.IsIdle()) {
    AnswerMenus();
  }
  adWasShown_ = adShown;
  pauseWasShown_ = pauseShown;
  // Comes before the failure check, so running out of idle time is reported in the same frame.
  WatchForIdling();
  if (context_.HasFailed()) ReportFailure();

  // Read after the orders and before the tick, so a move that begins and ends within one tick is
  // still noticed next frame.
  fingerWasBusy_ = !finger_.IsIdle();
  // A fixed delta moves the finger by the same amount each frame, however long the frame really
  // took, which keeps such runs repeatable.
  const float dt = world_.useFixedDelta ? world_.fixedDelta : world_.time.unscaledDeltaTime;
  finger_.Tick(world_.input, dt);
}

// Carries one level from Start through End to the list. The finished level is booked before a new
// one is opened, because both use level_ and can fall in the same call.
void Autoplay::FollowLevel(const LevelManager& manager) {
  const int state = static_cast<int>(manager.GetLevelState());
  const int id = manager.GetLevelId();
  // A change of state or level counts as activity, so the idle limit starts afresh.
  if (state != lastState_ || id != lastLevelId_) lastActivity_ = context_.now;
  lastState_ = state;
  lastLevelId_ = id;

  // Time and coins are noted once, on the first frame seen in End. The record later holds only
  // what came in after that: 120 coins here and 170 at the count give 50.
  if (level_ && !level_->completed && manager.GetLevelState() == LevelManager::EState::End) {
    level_->completed = true;
    level_->record.seconds = world_.time.time - level_->startedAt;
    level_->coinsAtEnd = Orvanta::MoneyController::GetCoins();
  }
  // The level counts once its coins are in: the win menu has given way to the hospital or the next level.
  if (level_ && level_->completed &&
      (manager.GetLevelState() != LevelManager::EState::End || screen_.IsShown("_loadLevelButton"))) {
    level_->record.coins = Orvanta::MoneyController::GetCoins() - level_->coinsAtEnd;
    levels_.push_back(level_->record);
    out_ << RunReport::LevelLine(level_->record) << std::endl;
    level_.reset();
    // The limit applies only when above zero. With a limit of 3 the third counted level ends the
    // run, and the return keeps a fourth from being opened.
    if (settings_.levels > 0 && static_cast<int>(levels_.size()) >= settings_.levels) {
      finished_ = true;
      return;
    }
  }
  // A level dropped before its End is replaced when another id starts, and it is never counted.
  // Ids start at zero, so id 0 is reported as level 1.
  if (manager.GetLevelState() == LevelManager::EState::Start && (!level_ || level_->index != id)) {
    PlayedLevel played;
    played.index = id;
    played.record.number = id + 1;
    if (const Orvanta::Level* level = manager.GetCurrentLevel()) {
      played.record.fruit = level->fruitName;
      for (const EOperationType stage : level->stages) played.record.stages.push_back(Orvanta::ToString(stage));
    }
    played.startedAt = world_.time.time;
    level_ = std::move(played);
  }
}

// Holds only for the level that FollowLevel() has opened and not yet seen end, so PlayStage() can
// use level_ without a check.
bool Autoplay::IsInStage(const LevelManager& manager) const {
  return level_ && !level_->completed && level_->index == manager.GetLevelId() &&
         manager.GetLevelState() == LevelManager::EState::Start;
}

void Autoplay::PlayStage(const LevelManager& manager) {
  const Orvanta::Fruit* fruit = manager.GetCurrentFruit();
  const Orvanta::Level* level = manager.GetCurrentLevel();
  if (!fruit || !level) {
    context_.See("a started level without a patient");
    return;
  }
  const int stage = fruit->GetCurrentOperationNumber();
  // Stages count from zero: with three of them 0 to 2 are playable, and 3 means the last is done.
  // This test also guards the index below.
  if (stage >= static_cast<int>(level->stages.size())) {
    context_.See("every stage done, the level about to end");
    return;
  }
  const EOperationType kind = level->stages[static_cast<size_t>(stage)];
  // The level is part of the key, so stage 0 of the next level counts as new. A new stage gets a
  // reset strategy, a fresh time limit and a finger with no stroke left from the stage before.
  if (stageKey_ != std::pair(level_->index, stage)) {
    stageKey_ = {level_->index, stage};
    stageKind_ = kind;
    stageCount_ = static_cast<int>(level->stages.size());
    stageStartedAt_ = world_.time.time;
    stage_ = &StrategyFor(kind);
    stage_->Begin();
    finger_.Abort();
    lastActivity_ = context_.now;
  }
  // Checked before the operation is looked at, so a stage that never gets ready also runs into the
  // limit.
  if (world_.time.time - stageStartedAt_ > settings_.stageTimeLimit) {
    context_.Fail("not finished after " + std::to_string(static_cast<int>(settings_.stageTimeLimit)) +
                  " s of game time");
    return;
  }
  Orvanta::Operation* operation = fruit->GetCurrentOperation();
  if (!operation) {
    context_.See(level->fruitName + " on the table with nothing to operate on");
    context_.Fail("the patient carries no operation for it");
    return;
  }
  // The patient may still carry another operation or one not set up yet; the strategy is not
  // called until kind and state match.
  if (operation->GetOperationType() != kind || !operation->IsInitialized()) {
    context_.See("the stage about to begin");
    return;
  }
  stage_->Play(context_, *operation);
}

void Autoplay::AnswerMenus() {
  // The first strategy that answers ends the round, so the order in the constructor is the
  // priority. If none answers, the note below is what a later idle failure quotes as last seen.
  for (const std::unique_ptr<IMenuStrategy>& menu : menus_)
    if (menu->Act(context_)) return;
  context_.See("no screen the bot knows how to answer");
}

void Autoplay::WatchForIdling() {
  // A moving finger counts as activity, so only an unbroken stretch of idleness adds up to the
  // limit.
  if (!finger_.IsIdle()) lastActivity_ = context_.now;
  if (context_.now - lastActivity_ > settings_.idleTimeLimit)
    context_.Fail("nothing to do for " + std::to_string(static_cast<int>(settings_.idleTimeLimit)) + " s");
}

// Names the place as closely as is known: the stage while one is played, else the open level, else
// the last one counted. Stages are shown from one, so key 1 of five reads "stage 2 of 5".
std::string Autoplay::Where() const {
  if (inStage_ && level_)
    return "level " + std::to_string(level_->record.number) + " " + level_->record.fruit + ", stage " +
           std::to_string(stageKey_.second + 1) + " of " + std::to_string(stageCount_) + " (" +
           Orvanta::ToString(stageKind_) + ")";
  if (level_) return "level " + std::to_string(level_->record.number) + " " + level_->record.fruit;
  return levels_.empty() ? std::string("before the first level")
                         : "after level " + std::to_string(levels_.back().number);
}

void Autoplay::ReportFailure() {
  std::string buttons;
  // The separator goes in front of each name but the first, so the list has no trailing comma.
  for (const std::string& name : screen_.TappableButtons()) buttons += (buttons.empty() ? "" : ", ") + name;
  failure_ = "autoplay: " + Where() + ": " + context_.failure +
             "; last saw: " + (context_.seen.empty() ? std::string("nothing") : context_.seen) +
             "; buttons on screen: " + (buttons.empty() ? std::string("none") : buttons);
  // Ends the stroke under way, so no order is left for the finger.
  finger_.Abort();
  err_ << failure_ << std::endl;
}

// Reads the world's clock, so it has to run while the world still exists; Program::Finish() calls
// it before letting the world go.
void Autoplay::PrintSummary() const {
  std::string summary = RunReport::Summary(levels_, world_.time.time);
  if (upgrades_) summary += RunReport::HospitalPart(upgrades_->Bought(), newTools_->Taken());
  out_ << summary << std::endl;
}

}  // namespace app

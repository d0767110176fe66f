/*
 * Checks when the pause may open, what stands still beneath it, and in what state each way out
 * leaves the game. The fixture adds the pause screen to the usual in-game and win screens and
 * starts a level of two stages, so that a pause can fall between them. The tests then compare the
 * panel with game time, the time scale, the application's paused flag and the stored progress.
 * Before the start, in the hospital, on the win menu and under an ad, Escape must not open the
 * panel.
 */
#include <string>

#include "engine/app/Application.h"
#include "game/level/Operation.h"
#include "game/ui/PauseMenu.h"
#include "tests/game/ui/UiWorld.h"

// The pause over a stage: Escape (or the phone's back key, or the app sent away) stops the game
// where it stands under a panel that leads back to the stage or to the hospital.

namespace {

using Orvanta::EOperationType;
using State = Orvanta::LevelManager::EState;

class PauseMenuTest : public UiWorld {
 protected:
  // A level of two tap stages, then a second level.
  void Build() {
    BuildScene({MakeLevel("Level1", {EOperationType::Slice, EOperationType::Stitch}),
                MakeLevel("Level2", {EOperationType::Slice})},
               0, INGAME | WIN);
    // The screen flags above cover only the in-game and win screens, so the pause screen is built
    // and bound here. The Step then gives the new component a frame before a test sends it keys.
    pauseScreen = &content::ScreenBuilder::Build(*world, "pause_menu");
    pauseMenu = &pauseScreen->AddComponent<Orvanta::UI::PauseMenu>();
    pauseMenu->Bind(*pauseScreen);
    Step();
  }
  void StartLevel() {
    manager->LoadLevel();
    Step();
    Tap(*ingameScreen, "normalMenu/startButton");
    // A failed ASSERT in a helper leaves only the helper. The calling test goes on, with the
    // failure recorded.
    ASSERT_EQ(manager->GetLevelState(), State::Start);
  }
  void Press(engine::EKey key) {
    // The key is only queued here; the Step runs the frame in which it is handled.
    world->input.PushKeyDown(key);
    Step();
  }
  bool PanelShown() const { return Shown(*pauseScreen, "PausePanel"); }
  int Stage() const { return manager->GetCurrentFruit()->GetCurrentOperationNumber(); }
  bool StageUnderway() const {
    // Between two stages the operation number has already moved on while the new operation is not
    // yet initialized. Stage() alone would therefore report a stage that cannot be played yet, as
    // it does after the first PlayStage in the Escape test.
    const Orvanta::Operation* operation = manager->GetCurrentFruit()->GetCurrentOperation();
    return operation && operation->IsInitialized();
  }
  engine::Application& App() { return world->Service<engine::Application>(); }

  engine::SceneObject* pauseScreen = nullptr;
  Orvanta::UI::PauseMenu* pauseMenu = nullptr;
};

TEST_F(PauseMenuTest, EscapeDuringAStageStopsTheGameAndEscapeAgainGoesOnWhereItStood) {
  for (const engine::EKey key : {engine::EKey::Escape, engine::EKey::Back}) {
    SCOPED_TRACE(static_cast<int>(key));
    TearDown();
    SetUp();
    Build();
    StartLevel();
    PlayStage();  // the first stage done: the second begins a second of game time later
    ASSERT_EQ(Stage(), 1);
    ASSERT_FALSE(StageUnderway());

    Press(key);
    ASSERT_TRUE(PanelShown());
    EXPECT_TRUE(pauseMenu->IsPaused());
    // StepSeconds keeps running frames during the pause, so an unchanged clock shows that game
    // time itself is held. The one second wait for the next stage runs on that clock and must not
    // elapse in these three seconds.
    const float pausedAt = world->time.time;
    StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(world->time.time, pausedAt);
    EXPECT_FALSE(StageUnderway()) << "the next stage waits with the game";
    PlayStage();
    EXPECT_EQ(levelCompletions, 0) << "a finger under the panel plays nothing";

    Press(key);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(App().Paused());
    // The pause came right after the first stage ended, so nearly the whole second is still to
    // run; 1.25 covers it.
    StepSeconds(1.25f);
    ASSERT_TRUE(StageUnderway()) << "the wait goes on where it stood";
    PlayStage();
    EXPECT_EQ(levelCompletions, 1);
  }
}

TEST_F(PauseMenuTest, ResumeGoesBackToTheStage) {
  Build();
  StartLevel();
  Press(engine::EKey::Escape);
  Tap(*pauseScreen, "PausePanel/Card/resumeButton");
  EXPECT_FALSE(PanelShown());
  EXPECT_FLOAT_EQ(world->time.timeScale, 1.0f);
  PlayStage();
  EXPECT_EQ(Stage(), 1);
}

TEST_F(PauseMenuTest, EscapeOutsideAStageIsLeftToTheScreensThatAnswerIt) {
  Build();
  manager->LoadLevel();
  Step();
  StepSeconds(1.0f);  // the home button slid in
  Press(engine::EKey::Escape);
  EXPECT_FALSE(PanelShown()) << "before the start";
  EXPECT_EQ(metaGameLoads, 1) << "Escape is the in-game menu's home button there";
  Press(engine::EKey::Escape);
  EXPECT_FALSE(PanelShown()) << "in the hospital";

  StartLevel();
  PlayStage();
  StepSeconds(1.25f);
  PlayStage();
  ASSERT_EQ(manager->GetLevelState(), State::End);
  Press(engine::EKey::Escape);
  EXPECT_FALSE(PanelShown()) << "on the win menu";
  EXPECT_FLOAT_EQ(world->time.timeScale, 1.0f);
}

TEST_F(PauseMenuTest, EscapeUnderAnAdIsTheAdsAlone) {
  Build();
  StartLevel();
  ads->ShowInterstitial("test", nullptr);
  ASSERT_TRUE(ads->IsShowingAd());
  Press(engine::EKey::Escape);
  EXPECT_FALSE(PanelShown());
}

TEST_F(PauseMenuTest, HospitalLeavesTheLevelAsTheHomeButtonDoesAndKeepsItsProgress) {
  Build();
  StartLevel();
  PlayStage();
  Press(engine::EKey::Escape);
  Tap(*pauseScreen, "PausePanel/Card/hospitalButton");
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(metaGameLoads, 1);
  EXPECT_EQ(analytics.Named("return_meta_button_click").size(), 1u) << "the home button's own report";
  EXPECT_FALSE(ingameScreen->ActiveSelf());
  EXPECT_FLOAT_EQ(world->time.timeScale, 1.0f) << "the hospital runs on game time";
  EXPECT_FALSE(App().Paused());
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("LastPlayedLevel", -1), 0) << "the level is still to play";
  EXPECT_EQ(Coins(), 0);
  Step();
  EXPECT_EQ(manager->GetCurrentFruit(), nullptr) << "the half operated patient is gone";

  // Played again, the level starts from its first stage with a new patient.
  StartLevel();
  ASSERT_NE(manager->GetCurrentFruit(), nullptr);
  EXPECT_EQ(Stage(), 0);
  PlayStage();
  StepSeconds(1.25f);
  PlayStage();
  EXPECT_EQ(levelCompletions, 1);
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("LastPlayedLevel", -1), 1);
}

TEST_F(PauseMenuTest, TheAppSentAwayDuringAStageComesBackToThePanel) {
  Build();
  manager->LoadLevel();
  Step();
  App().SetInBackground(true);
  App().SetInBackground(false);
  EXPECT_FALSE(PanelShown()) << "nothing to pause before the start";

  StartLevel();
  App().SetInBackground(true);
  // Checked before any Step: the pause must take hold in the background call itself, not in the
  // first frame after the return.
  EXPECT_TRUE(pauseMenu->IsPaused());
  App().SetInBackground(false);
  Step();
  EXPECT_TRUE(PanelShown()) << "the player comes back to the pause, not to a running stage";
  EXPECT_FLOAT_EQ(world->time.deltaTime, 0.0f);
  Press(engine::EKey::Escape);
  EXPECT_FALSE(PanelShown());
}

}  // namespace

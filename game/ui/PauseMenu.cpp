/*
 * Stops the application's time behind a panel with a resume and a hospital button. The keys read
 * in Update and the app going to the background both ask for a pause, and both pass the same test:
 * a stage under way and no ad showing. paused_ records the pause, so repeated calls to Pause or
 * Resume do nothing, and the pause ends only through Resume. Bind supplies the panel and buttons;
 * the handlers that need no buttons are added in Awake and removed in OnDestroy.
 */
#include "game/ui/PauseMenu.h"

#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/publisher/OfflineAds.h"
#include "engine/ui/Button.h"
#include "game/level/LevelManager.h"
#include "game/tools/ToolManager.h"
#include "game/ui/IngameMenu.h"
#include "game/ui/ScreenPath.h"

namespace Orvanta::UI {

void PauseMenu::Bind(engine::SceneObject& screenRoot) {
  // The old buttons are released before their references are overwritten, so binding again neither
  // leaves a handler on an earlier button nor adds a second one to the same button.
  DisconnectButtons();
  pausePanel = ScreenPath::Find(screenRoot, "PausePanel");
  resumeButton = ScreenPath::Find<engine::Button>(screenRoot, "PausePanel/Card/resumeButton");
  hospitalButton = ScreenPath::Find<engine::Button>(screenRoot, "PausePanel/Card/hospitalButton");
  ConnectButtons();
  if (engine::SceneObject* panel = pausePanel.Get()) panel->SetActive(false);
}

void PauseMenu::Awake() {
  if (subscribed_) return;
  subscribed_ = true;
  GetWorld().Service<engine::Application>().onBackgroundChanged.Add(this, &PauseMenu::OnBackgroundChanged);
  LevelManager::OnMetaGameLoaded.Add(this, &PauseMenu::OnMetaGameLoaded);
}

void PauseMenu::OnDestroy() {
  DisconnectButtons();
  if (!subscribed_) return;
  subscribed_ = false;
  GetWorld().Service<engine::Application>().onBackgroundChanged.Remove(this, &PauseMenu::OnBackgroundChanged);
  LevelManager::OnMetaGameLoaded.Remove(this, &PauseMenu::OnMetaGameLoaded);
  Resume();  // a scene going away while paused gives its time back
}

void PauseMenu::ConnectButtons() {
  if (engine::Button* b = resumeButton.Get()) b->onClick.Add(this, &PauseMenu::Resume);
  if (engine::Button* b = hospitalButton.Get()) b->onClick.Add(this, &PauseMenu::BackToHospital);
}

void PauseMenu::DisconnectButtons() {
  if (engine::Button* b = resumeButton.Get()) b->onClick.Remove(this, &PauseMenu::Resume);
  if (engine::Button* b = hospitalButton.Get()) b->onClick.Remove(this, &PauseMenu::BackToHospital);
}

// The panel's own RESUME answers Escape while it is up (the interface takes the key first); the
// key reaches here with the panel up only while the button cannot take it yet.
void PauseMenu::Update() {
  const engine::Input& input = GetWorld().input;
  if (!input.GetKeyDown(engine::EKey::Escape) && !input.GetKeyDown(engine::EKey::Back)) return;
  // A pause already begun is ended without the stage and ad tests, so it can be left whatever the
  // level has done since.
  if (IsPaused()) Resume();
  else if (IsInStage() && !IsAdShowing()) Pause();
}

bool PauseMenu::IsPaused() const { return paused_; }

void PauseMenu::Pause() {
  if (paused_) return;
  paused_ = true;
  GetWorld().Service<engine::Application>().SetPaused(true);
  if (engine::SceneObject* panel = pausePanel.Get()) panel->SetActive(true);
}

void PauseMenu::Resume() {
  if (!paused_) return;
  paused_ = false;
  if (engine::SceneObject* panel = pausePanel.Get()) panel->SetActive(false);
  GetWorld().Service<engine::Application>().SetPaused(false);
}

void PauseMenu::BackToHospital() {
  // Time runs again before the menu changes, and the meta game event that may follow finds paused_
  // false, so its handler does nothing.
  Resume();
  if (IngameMenu* menu = GetWorld().FindObjectOfType<IngameMenu>(true)) menu->BackToMetaGame();
  else LevelManager::OnMetaGameLoaded.Raise();
  ReturnToolsToTheTray();
}

bool PauseMenu::IsInStage() const {
  const LevelManager* manager = LevelManager::instance.Get();
  // The Start state alone is not enough: a level without a current fruit does not count as a
  // stage.
  return manager && manager->GetLevelState() == LevelManager::EState::Start && manager->GetCurrentFruit();
}

bool PauseMenu::IsAdShowing() const {
  const engine::OfflineAds* ads = GetWorld().FindService<engine::OfflineAds>();
  return ads && ads->IsShowingAd();
}

void PauseMenu::OnBackgroundChanged(bool inBackground) {
  // Returning to the foreground changes nothing here; the pause waits for the player to end it.
  if (inBackground && IsInStage() && !IsAdShowing()) Pause();
}

void PauseMenu::OnMetaGameLoaded() { Resume(); }

// The tool of the stage left behind may be anywhere over the table: every tool starts again from
// its place on the tray.
void PauseMenu::ReturnToolsToTheTray() {
  ToolManager* tools = ToolManager::instance.Get();
  if (!tools) return;
  for (const SkinData& data : tools->tools) tools->SpawnTool(data.toolType);
}

}  // namespace Orvanta::UI

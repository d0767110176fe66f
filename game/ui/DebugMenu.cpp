/*
 * Lets a tester type a level number and restart the scene at that level, or open the analytics A/B
 * panel. Bind looks up the widgets by path under a screen root and connects the buttons, with
 * `_isWired` recording whether handlers are attached. LoadNewLevel sends the typed text through
 * ParseLevelNumber, and then either Refuse shows the reason or the choice is saved and the scene
 * reloaded. The panel closes from its back button and whenever a level has loaded.
 */
#include "game/ui/DebugMenu.h"

#include <charconv>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/publisher/IAnalytics.h"
#include "engine/publisher/Publisher.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/feedback/AudioManager.h"
#include "game/level/LevelManager.h"
#include "game/ui/ScreenPath.h"

namespace Orvanta::UI {

namespace {

constexpr const char* LAST_PLAYED_LEVEL = "LastPlayedLevel";

void PlayButtonSound() {
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayAudio(AudioType::SkipButton, false);
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Adding and removing share one path, so the two lists of handlers cannot drift apart; a button
// that was not found is passed over.
void Wire(const engine::Ref<engine::Button>& button, DebugMenu* menu, void (DebugMenu::*handler)(), bool add) {
  if (engine::Button* b = button.Get()) {
    if (add) b->onClick.Add(menu, handler);
    else b->onClick.Remove(menu, handler);
  }
}

}  // namespace

std::optional<int> DebugMenu::ParseLevelNumber(std::string_view text, int levelCount, std::string& why) {
  const std::string_view digits = Trimmed(text);
  long long number = 0;
  // `number` is wide enough to tell a negative or too large entry from one that is no number. On
  // overflow from_chars still moves `end` past the digits and leaves `number` at 0, so such input
  // gets through the first check and is refused by the range check.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The comparison with the end of the text rejects trailing characters: "12a" stops at the "a",
  // while " 12 " has been trimmed and passes. A leading plus sign is refused too, since from_chars
  // does not accept one.
  if (digits.empty() || error == std::errc::invalid_argument || end != digits.data() + digits.size()) {
    why = "not a whole number: \"" + std::string(digits.substr(0, 20)) + "\"";
    return std::nullopt;
  }
  // With 30 levels, 1 and 30 pass while 0, -3 and 31 are refused; with a count of 0 every number
  // is refused.
  if (error == std::errc::result_out_of_range || number < 1 || number > levelCount) {
    why = "no level " + std::string(digits.substr(0, 20)) + ": choose 1 to " + std::to_string(levelCount);
    return std::nullopt;
  }
  // The value fits an int because it is no larger than `levelCount`.
  return static_cast<int>(number);
}

void DebugMenu::Bind(engine::SceneObject& screenRoot) {
  // Handlers must come off the old buttons before the references below are replaced, as afterwards
  // those buttons can no longer be reached. It also keeps a repeated Bind from attaching a handler
  // twice.
  if (_isWired) WireButtons(false);
  debugMenuButton = ScreenPath::Find<engine::Button>(screenRoot, "debugMenuButton");
  menu = ScreenPath::Find(screenRoot, "menu");
  debugMenuBackButton = ScreenPath::Find<engine::Button>(screenRoot, "menu/Card/debugMenuBackButton");
  loadButton = ScreenPath::Find<engine::Button>(screenRoot, "menu/Card/loadButton");
  showABButton = ScreenPath::Find<engine::Button>(screenRoot, "menu/Card/showABButton");
  message = ScreenPath::Find<engine::Text>(screenRoot, "menu/Card/message");
  if (engine::SceneObject* field = ScreenPath::Find(screenRoot, "menu/Card/levelNumberField")) {
    engine::InputField* input = field->GetComponent<engine::InputField>();
    // The screen may hold just the field's object, so the input component is added when it is
    // missing.
    if (!input) input = &field->AddComponent<engine::InputField>();
    input->characterLimit = 6;
    input->textComponent = ScreenPath::Find<engine::Text>(*field, "Text");
    input->placeholderComponent = ScreenPath::Find<engine::Text>(*field, "Placeholder");
    levelNumberField = input;
  }
  if (engine::SceneObject* panel = menu.Get()) panel->SetActive(false);
  WireButtons(true);
}

void DebugMenu::Awake() {
  // Bind hides the panel as well, so it starts closed whichever of the two runs first.
  if (engine::SceneObject* panel = menu.Get()) panel->SetActive(false);
  LevelManager::OnLevelLoadedEvent.Add(this, &DebugMenu::OnLevelLoaded);
}

void DebugMenu::WireButtons(bool add) {
  Wire(debugMenuButton, this, &DebugMenu::OpenDebugMenu, add);
  Wire(debugMenuBackButton, this, &DebugMenu::CloseDebugMenu, add);
  Wire(loadButton, this, &DebugMenu::LoadNewLevel, add);
  Wire(showABButton, this, &DebugMenu::ShowABPanel, add);
  _isWired = add;
}

void DebugMenu::OnDestroy() {
  if (_isWired) WireButtons(false);
  // The event belongs to the LevelManager class, not to an instance, and can outlive this menu, so
  // the entry must be taken out here.
  LevelManager::OnLevelLoadedEvent.Remove(this, &DebugMenu::OnLevelLoaded);
}

void DebugMenu::OpenDebugMenu() {
  PlayButtonSound();
  // Clears the reason left by an earlier refusal.
  if (engine::Text* text = message.Get()) text->text.clear();
  if (engine::SceneObject* panel = menu.Get()) panel->SetActive(true);
}

void DebugMenu::CloseDebugMenu() {
  // Closing a panel that is already closed does nothing and makes no sound.
  if (engine::SceneObject* panel = menu.Get(); panel && panel->ActiveSelf()) {
    PlayButtonSound();
    panel->SetActive(false);
  }
}

void DebugMenu::OnLevelLoaded(const Level&, int, bool) {
  if (engine::SceneObject* panel = menu.Get()) panel->SetActive(false);
}

int DebugMenu::LevelCount() const {
  const LevelManager* manager = LevelManager::instance.Get();
  // Without a manager the count is 0, so LoadNewLevel refuses whatever is typed.
  return manager ? static_cast<int>(manager->levels.size()) : 0;
}

void DebugMenu::Refuse(const std::string& why) {
  engine::Log::Warning("DebugMenu: " + why);
  if (engine::Text* text = message.Get()) text->text = why;
}

void DebugMenu::LoadNewLevel() {
  PlayButtonSound();
  const engine::InputField* field = levelNumberField.Get();
  std::string why;
  // The text may be a temporary string; it lives until the call returns, and neither the result
  // nor `why` keeps a view into it.
  const std::optional<int> number = ParseLevelNumber(field ? field->GetText() : std::string(), LevelCount(), why);
  // Leaves before the setting is touched, so a refused entry changes nothing but the message.
  if (!number) return Refuse(why);
  // The player counts from 1 and the setting from 0: typing 12 stores 11. It is stored before the
  // reload so that the scene starts again with the new value in place.
  engine::SettingsStore::Instance().SetInt(LAST_PLAYED_LEVEL, *number - 1);
  engine::Log::Debug("DebugMenu: starting again at level " + std::to_string(*number));
  GetWorld().Service<engine::Application>().ReloadScene();
}

void DebugMenu::ShowABPanel() {
  PlayButtonSound();
  engine::Publisher::Analytics().ShowAbPanel();
}

}  // namespace Orvanta::UI

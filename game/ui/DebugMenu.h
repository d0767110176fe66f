#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/level/Level.h"

namespace engine {
class Button;
class InputField;
class SceneObject;
class Text;
}  // namespace engine

namespace Orvanta::UI {

// The testers' panel: jump to any level by its number (the game starts again there) and open the
// A/B test panel. It closes whenever a level loads. Built only in debug builds or with
// --debug-menu, never for players.
class DebugMenu : public engine::Component {
 public:
  engine::Ref<engine::Button> debugMenuButton;
  engine::Ref<engine::Button> debugMenuBackButton;
  engine::Ref<engine::Button> loadButton;
  engine::Ref<engine::Button> showABButton;
  engine::Ref<engine::SceneObject> menu;
  engine::Ref<engine::InputField> levelNumberField;
  engine::Ref<engine::Text> message;  // why a number was refused

  // Takes the elements of the built "debug_menu" screen by their names, makes its level field an
  // input field and connects the buttons; the panel starts closed.
  void Bind(engine::SceneObject& screenRoot);

  // The one-based level number of the text, when it is a whole number naming a level of the list
  // (1 to levelCount); otherwise empty, with the reason in `why`.
  static std::optional<int> ParseLevelNumber(std::string_view text, int levelCount, std::string& why);

  void OpenDebugMenu();
  void CloseDebugMenu();
  // Stores the typed level and restarts the game there; a refused number changes nothing.
  void LoadNewLevel();
  void ShowABPanel();

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnLevelLoaded(const Level& level, int levelNumber, bool isVIP);
  void Refuse(const std::string& why);
  void WireButtons(bool add);
  int LevelCount() const;

  bool _isWired = false;
};

}  // namespace Orvanta::UI

#pragma once
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

// A one-line text entry. Tapping it selects it; while it is selected the platform feeds it typed
// text through AppendText, Backspace and Submit. Editing ends on Submit or when the selection moves
// away, raising onEndEdit once either way.
class InputField : public Selectable {
 public:
  std::string placeholder;
  int characterLimit = 0;  // in characters (code points); 0: no limit
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  Ref<Text> textComponent;         // shows the text
  Ref<Text> placeholderComponent;  // shows the placeholder while the text is empty

  const std::string& GetText() const { return text_; }
  void SetText(std::string value);  // cut to the limit; raises onValueChanged when it changes
  void AppendText(std::string_view typed);
  void Backspace();
  void Submit();
  bool IsFocused() const { return IsSelected(); }

  void OnEnable() override;
  void LateUpdate() override;
  void OnSelect() override;
  void OnDeselect() override;

 private:
  void Refresh();
  void EndEdit();

  std::string text_;
  bool editing_ = false;
};

}  // namespace engine

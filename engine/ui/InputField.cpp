/*
 * Holds the field's text and pushes it to the two Text components. Typing and deleting both go
 * through SetText, so the limit, the refresh and the change event apply to each; editing_ limits
 * onEndEdit to once per selection.
 */
#include "engine/ui/InputField.h"

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Utf8.h"

namespace engine {

void InputField::SetText(std::string value) {
  if (characterLimit > 0) value.resize(Utf8Prefix(value, static_cast<size_t>(characterLimit)));
  // Compared after the cut, so typing into a full field raises nothing.
  if (value == text_) return;
  text_ = std::move(value);
  Refresh();
  onValueChanged.Raise(text_);
}

void InputField::AppendText(std::string_view typed) {
  std::string value = text_;
  // One line only: control characters (new lines and tabs among them) are dropped.
  for (const char c : typed)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) value += c;
  SetText(std::move(value));
}

void InputField::Backspace() {
  std::string value = text_;
  if (Utf8PopBack(value)) SetText(std::move(value));
}

void InputField::Submit() {
  // Ends the edit even if the field is not selected; the OnDeselect that may follow finds editing_
  // already false.
  EndEdit();
  if (EventSystem* events = GetWorld().FindService<EventSystem>(); events && events->SelectedObject() == &gameObject)
    events->SetSelectedObject(nullptr);
}

void InputField::EndEdit() {
  if (!editing_) return;
  editing_ = false;
  onEndEdit.Raise(text_);
}

void InputField::OnSelect() { editing_ = true; }
void InputField::OnDeselect() { EndEdit(); }

void InputField::Refresh() {
  if (Text* t = textComponent.Get()) t->text = text_;
  if (Text* p = placeholderComponent.Get()) {
    p->text = placeholder;
    p->SetEnabled(text_.empty());
  }
}

void InputField::OnEnable() { Refresh(); }
// Repeated each frame so that direct changes to placeholder or the component references show up.
void InputField::LateUpdate() { Refresh(); }

}  // namespace engine

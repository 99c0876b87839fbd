// InputField: one line of editable text. A tap focuses it and starts text input with the
// caret at the end; typed text (Input::inputString) goes in at the caret, Backspace deletes
// the character before it (repeating while held), Delete the one after it, the arrows and
// Home/End move it, Control+V pastes the clipboard. Return or a press elsewhere ends the
// edit. `textComponent` shows the text, `caret` (when set) blinks at the caret while
// focused, `placeholder` shows while the text is empty. Line breaks and other control characters
// never enter the text, and it holds at most `characterLimit` characters.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

namespace engine {
class TypeRegistry;
void RegisterUiTypes(TypeRegistry& registry);
}  // namespace engine

namespace engine::ui {

class Graphic;
class Text;

class InputField : public Selectable {
 public:
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  // Optional: a thin graphic whose rectangle is anchored at the centre of the label's; it
  // blinks at the caret while the field is focused.
  Ref<Graphic> caret;
  // Maximum number of characters (code points); 0 for none.
  int characterLimit = 0;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Cut to characterLimit and to one line; onValueChanged runs when it changes.
  void SetText(const std::string& value);
  void SetTextWithoutNotify(const std::string& value);
  bool isFocused() const { return focused_; }
  // The caret, in characters (code points) from the start.
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int position);
  // Backspace held this long starts repeating, one character per interval (real time).
  static constexpr float kRepeatDelay = 0.5f;
  static constexpr float kRepeatInterval = 0.05f;
  static constexpr float kCaretBlink = 0.5f;
  void ActivateInputField();
  // Ends the edit (onEndEdit) when focused.
  void DeactivateInputField();

  void OnPointerClick(const PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend void engine::RegisterUiTypes(TypeRegistry& registry);
  std::string Clean(const std::string& value) const;
  void Set(const std::string& value, bool notify);
  void UpdateLabel();
  void Edit();
  std::string text_;
  bool focused_ = false;
  int caret_ = 0;
  float backspaceDownAt_ = 0;
  float lastRepeatAt_ = 0;
  float focusedAt_ = 0;
};

}  // namespace engine::ui

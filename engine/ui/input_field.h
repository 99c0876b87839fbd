// InputField: one line of editable text. A tap focuses it and starts text input; typed
// text (Input::inputString) is appended, Backspace deletes the last character, Return or
// a press elsewhere ends the edit. `textComponent` shows the text, `placeholder` shows
// while the text is empty.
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
  // Maximum number of characters (code points); 0 for none.
  int characterLimit = 0;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Cut to characterLimit and to one line; onValueChanged runs when it changes.
  void SetText(const std::string& value);
  void SetTextWithoutNotify(const std::string& value);
  bool isFocused() const { return focused_; }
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
  std::string text_;
  bool focused_ = false;
};

}  // namespace engine::ui

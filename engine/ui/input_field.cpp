#include "engine/ui/input_field.h"

#include "engine/input/input.h"
#include "engine/text/utf8.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event_system.h"

namespace engine::ui {

std::string InputField::Clean(const std::string& value) const {
  std::u32string codes = DecodeUtf8(value);
  std::u32string kept;
  for (char32_t c : codes) {
    // One line: line breaks and other control characters never enter the text.
    if (c < 0x20 || c == 0x7f) continue;
    if (characterLimit > 0 && static_cast<int>(kept.size()) >= characterLimit) break;
    kept.push_back(c);
  }
  return EncodeUtf8(kept);
}

void InputField::SetText(const std::string& value) {
  Set(value, true);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
  Set(value, false);
}

void InputField::Set(const std::string& value, bool notify) {
  std::string cleaned = Clean(value);
  if (cleaned == text_) return;
  text_ = cleaned;
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent.get()) label->text = text_;
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  if (UiEventSystem* system = UiEventSystem::Instance())
    system->SetSelected(this);
  else
    OnSelect();
}

void InputField::DeactivateInputField() {
  UiEventSystem* system = UiEventSystem::InstanceOrNull();
  if (system && system->currentSelected() == this)
    system->SetSelected(nullptr);
  else
    OnDeselect();
}

void InputField::OnPointerClick(const PointerEventData& e) {
  (void)e;
  ActivateInputField();
}

void InputField::OnSelect() {
  focused_ = IsInteractable();
}

void InputField::OnDeselect() {
  if (!focused_) return;
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::Update() {
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  std::string edited = text_;
  if (Input::GetKeyDown(KeyCode::Backspace) && !edited.empty()) {
    std::u32string codes = DecodeUtf8(edited);
    codes.pop_back();
    edited = EncodeUtf8(codes);
  }
  edited += Input::inputString();
  SetText(edited);
  if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void InputField::OnEnable() {
  text_ = Clean(text_);
  UpdateLabel();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

}  // namespace engine::ui

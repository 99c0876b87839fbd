/*
 * Edits one line of text from the keyboard and clipboard while the field has focus, and keeps the
 * label, placeholder and caret mark in step. A click goes through ActivateInputField to the event
 * system's selection, and OnSelect and OnDeselect then switch focused_. While focused, Update runs
 * Edit each frame, then refreshes the label and handles Return. Text is UTF-8 in text_, but caret_
 * and characterLimit count code points, so the code decodes before indexing.
 */
#include "engine/ui/input_field.h"

#include <algorithm>

#include "engine/input/clipboard.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "engine/text/utf8.h"
#include "engine/text/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event_system.h"

namespace engine::ui {

std::string InputField::Clean(const std::string& value) const {
  std::u32string codes = DecodeUtf8(value);
  std::u32string kept;
  for (char32_t c : codes) {
    // One line: line breaks and other control characters never enter the text.
    if (c < 0x20 || c == 0x7f) continue;
    // A limit of 0 or less means no limit.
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
  // Compared after cleaning, so a value that differs only in dropped characters changes nothing
  // and raises no event.
  if (cleaned == text_) return;
  // Must be read before text_ is replaced. A caret at the end stays at the end: at 3 in "abc" it
  // moves to 5 for "abcde", while a caret at 1 stays at 1.
  const bool caretAtEnd = caret_ >= static_cast<int>(DecodeUtf8(text_).size());
  text_ = cleaned;
  const int length = static_cast<int>(DecodeUtf8(text_).size());
  if (caretAtEnd || caret_ > length) caret_ = length;
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCaretPosition(int position) {
  const int length = static_cast<int>(DecodeUtf8(text_).size());
  caret_ = position < 0 ? 0 : (position > length ? length : position);
  UpdateLabel();
}

// Safe to call with any of the label, placeholder and caret unset; each part is skipped when its
// object is missing.
void InputField::UpdateLabel() {
  Text* label = textComponent.get();
  if (label) label->text = text_;
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
  Graphic* mark = caret.get();
  if (!mark) return;
  // Even blink periods since focusedAt_ show the mark, so it is visible at once when the field
  // gains focus.
  const bool shown =
      focused_ && static_cast<int>((Time::unscaledTime() - focusedAt_) / kCaretBlink) % 2 == 0;
  mark->SetEnabled(shown);
  if (!shown || !label) return;
  // The caret stands after the characters before it, on the label's first line.
  std::shared_ptr<Font> font = label->fontForRendering();
  auto* labelRect = label->sceneObject().GetComponent<RectTransform>();
  auto* caretRect = mark->sceneObject().GetComponent<RectTransform>();
  if (!font || !labelRect || !caretRect) return;
  // Glyphs are requested before they are measured; a character for which the font gives no info
  // adds no advance.
  font->RequestCharactersInTexture(text_, label->fontSize, label->fontStyle);
  const std::u32string codes = DecodeUtf8(text_);
  auto widthOf = [&](size_t count) {
    float width = 0;
    for (size_t i = 0; i < count && i < codes.size(); ++i) {
      if (auto info = font->GetCharacterInfo(codes[i], label->fontSize, label->fontStyle))
        width += info->advance;
      // Kerning counts only between two characters that both lie within the count, so the pair on
      // either side of the caret is left out.
      if (i + 1 < count && i + 1 < codes.size())
        width += font->GetKerning(codes[i], codes[i + 1], label->fontSize);
    }
    return width;
  };
  const float full = widthOf(codes.size());
  const float before = widthOf(static_cast<size_t>(std::max(0, caret_)));
  const Rect r = labelRect->rect();
  const int column = static_cast<int>(label->alignment) % 3;  // left, centre, right
  // With r.x = -100, a width of 200, centred text 60 wide and 20 of it before the caret, the text
  // starts at -30 and the caret stands at -10, which is also its offset from the label's centre.
  const float start = column == 0 ? r.x : column == 1 ? r.x + (r.width - full) / 2 : r.x + r.width - full;
  // The caret's rectangle is anchored at the centre of the label's.
  caretRect->SetAnchoredPosition(Vector2(start + before - (r.x + r.width / 2), 0));
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  // Selecting through the event system keeps its current selection in agreement with this field;
  // without one the field focuses itself.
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
  if (!focused_) return;
  focusedAt_ = Time::unscaledTime();
  caret_ = static_cast<int>(DecodeUtf8(text_).size());
  UpdateLabel();
}

void InputField::OnDeselect() {
  // Guards onEndEdit, which is raised once per focus even if deselection is requested again, as
  // OnDisable may do.
  if (!focused_) return;
  focused_ = false;
  UpdateLabel();
  onEndEdit.Invoke(text_);
}

void InputField::Update() {
  if (!focused_) return;
  // A field that stops being interactable while focused ends its editing without taking this
  // frame's keys.
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  Edit();
  // Needed even when nothing was edited, because the blink follows the clock and arrow keys move
  // the caret without changing the text.
  UpdateLabel();
  // Comes after Edit, so characters typed in the same frame as Return are part of the text handed
  // to onEndEdit.
  if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void InputField::Edit() {
  std::u32string codes = DecodeUtf8(text_);
  int caret = caret_ > static_cast<int>(codes.size()) ? static_cast<int>(codes.size()) : caret_;
  const float now = Time::unscaledTime();
  int deletions = 0;
  if (Input::GetKeyDown(KeyCode::Backspace)) {
    deletions = 1;
    backspaceDownAt_ = lastRepeatAt_ = now;
  } else if (Input::GetKey(KeyCode::Backspace) && now - backspaceDownAt_ >= kRepeatDelay) {
    while (now - lastRepeatAt_ >= kRepeatInterval) {
      lastRepeatAt_ += kRepeatInterval;
      ++deletions;
    }
    if (lastRepeatAt_ < backspaceDownAt_ + kRepeatDelay) lastRepeatAt_ = now;
  }
  // Each deletion takes the character left of the caret and moves the caret with it; deletions
  // beyond the start of the text are dropped.
  for (; deletions > 0 && caret > 0; --deletions) codes.erase(codes.begin() + --caret);
  if (Input::GetKeyDown(KeyCode::Delete) && caret < static_cast<int>(codes.size()))
    codes.erase(codes.begin() + caret);
  if (Input::GetKeyDown(KeyCode::LeftArrow) && caret > 0) --caret;
  if (Input::GetKeyDown(KeyCode::RightArrow) && caret < static_cast<int>(codes.size())) ++caret;
  if (Input::GetKeyDown(KeyCode::Home)) caret = 0;
  if (Input::GetKeyDown(KeyCode::End)) caret = static_cast<int>(codes.size());
  std::string typed = Input::inputString();
  if (Input::GetKey(KeyCode::Control) && Input::GetKeyDown(KeyCode::V)) {
    // With Control held the V is a paste, not typed text.
    if (typed == "v" || typed == "V") typed.clear();
    typed += Clipboard::GetText();
  }
  // Typed and pasted text goes in cleaned, up to the room left under the limit.
  std::u32string added = DecodeUtf8(Clean(typed));
  std::u32string kept;
  // Clean limits the added text only by itself, so the existing length is counted here. With a
  // limit of 5 and 4 characters present, pasting "xyz" inserts just "x".
  for (char32_t c : added) {
    if (characterLimit > 0 && static_cast<int>(codes.size() + kept.size()) >= characterLimit) break;
    kept.push_back(c);
  }
  codes.insert(codes.begin() + caret, kept.begin(), kept.end());
  caret += static_cast<int>(kept.size());
  const std::string edited = EncodeUtf8(codes);
  // Stored before the label update and the event, so the mark is placed from the new position and
  // listeners see the text and caret agree.
  caret_ = caret;
  if (edited != text_) {
    text_ = Clean(edited);
    UpdateLabel();
    onValueChanged.Invoke(text_);
  }
}

void InputField::OnEnable() {
  // Applies the current characterLimit to the stored text without raising onValueChanged.
  text_ = Clean(text_);
  UpdateLabel();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

}  // namespace engine::ui

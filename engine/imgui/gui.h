// Gui: a small immediate-mode GUI drawn over the frame, for developer screens and simple
// forms. Call the controls every frame from a behaviour's Update, in the same order; each
// call draws the control this frame and answers with what the user did to it:
//
//   void Update() override {
//     using engine::gui::Gui;
//     Gui::Label({20, 20, 400, 40}, "Name");
//     name = Gui::TextField({20, 70, 400, 48}, name);
//     if (Gui::Button({20, 130, 200, 60}, "Save")) Save(name);
//   }
//
// Rectangles are screen pixels with the origin at the top-left corner, y down. The mouse
// acts as touch 0; a button clicks when a press that began on it ends on it. A text field
// takes the focus when pressed: typed text goes to it, Backspace removes the last
// character, Return or a press elsewhere ends the focus. The controls lie above every
// canvas (a canvas at sorting order kSortingOrder); each control's object is named by its
// text (a button's label, a field's `name`), so scripts can tap it by that name.
// Main thread only.
#pragma once

#include <string>

namespace engine::gui {

struct GuiRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  bool Contains(float px, float py) const {
    return px >= x && px <= x + width && py >= y && py <= y + height;
  }
};

class Gui {
 public:
  Gui() = delete;
  static constexpr int kSortingOrder = 1000;

  // Text size of the controls, in pixels; applies to the controls called after it.
  static void SetFontSize(int pixels);

  // Text, left-aligned and vertically centred in the rectangle.
  static void Label(const GuiRect& rect, const std::string& text);
  // A framed panel with its text centred and wrapped (empty: a plain panel, named "Box").
  // Call it before the controls that lie on it.
  static void Box(const GuiRect& rect, const std::string& text = "");
  // True in the frame the button was clicked.
  static bool Button(const GuiRect& rect, const std::string& text);
  // The field's text after this frame's typing. `name` names the field's object (empty:
  // "TextField"); `secret` shows every character as '*'; maxLength 0 takes any length.
  static std::string TextField(const GuiRect& rect, const std::string& text,
                               const std::string& name = "", int maxLength = 0,
                               bool secret = false);
  // True while a text field has the focus.
  static bool HasFocus();
};

}  // namespace engine::gui

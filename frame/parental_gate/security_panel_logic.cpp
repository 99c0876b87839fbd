/*
 * Runs a gate that shows a random sequence of shape names and asks for the matching buttons in the
 * same order. The start binds text, buttons and indicators and draws a sequence; each click is
 * then collected until the sequence is full. A match closes the window with a positive result. A
 * mismatch shakes the indicator row from the frame update, which clears the clicks at the end and
 * keeps the same sequence for the next try. Opening, success, error and skipping are each sent as
 * an analytics event.
 */
#include "frame/parental_gate/security_panel_logic.h"

#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/text/utf8.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "frame/localization/analytics_helper.h"
#include "frame/localization/localization.h"
#include "frame/localization/ui_localization.h"
#include "toolkit/real_time.h"

// These names serve both as the object names by which the buttons are found and as localization
// keys, so a change must also be made in the scene and the language files.
const char* SecurityPanelLogic::NameOf(Shape shape) {
  switch (shape) {
    case Shape::Square:
      return "Square";
    case Shape::Triangle:
      return "Triangle";
    case Shape::Diamond:
      return "Diamond";
    case Shape::Circle:
      return "Circle";
  }
  return "";
}

void SecurityPanelLogic::OnStartCore() {
  UIWindow::OnStartCore();
  textRenderer = FindBelow<engine::ui::Text>("ShapesToClick");
  const std::pair<Shape, engine::Ref<engine::ui::Button>*> buttons[] = {
      {Shape::Square, &squareButton},
      {Shape::Diamond, &diamondButton},
      {Shape::Triangle, &triangleButton},
      {Shape::Circle, &circleButton}};
  for (const auto& [shape, slot] : buttons) {
    engine::ui::Button* button = FindBelow<engine::ui::Button>(NameOf(shape));
    *slot = button;
    if (!button) {
      engine::Log::Error(std::string("The parental gate has no button ") + NameOf(shape), this);
      continue;
    }
    // Each handler keeps its own copy of the shape, because the loop variable is gone when the
    // click comes.
    button->onClick.Add(*this, [this, shape = shape] { OnShapeClicked(shape); });
  }
  progressIndicator = FindBelow<engine::ui::Image>("ProgressIndicator");
  indicators.clear();
  if (engine::ui::Image* row = progressIndicator.get()) {
    if (auto* rect = row->GetComponent<engine::ui::RectTransform>())
      restX_ = rect->anchoredPosition().x;
    // The order in which the toggles are found is the order in which clicks light them.
    for (engine::ui::Toggle* toggle : row->GetComponentsInChildren<engine::ui::Toggle>(true)) {
      toggle->SetIsOnWithoutNotify(false);
      indicators.emplace_back(toggle);
    }
  }
  // An opening before this point draws nothing itself and gets its sequence from the call below;
  // later openings draw their own.
  started = true;
  DrawSequence();
}

std::string SecurityPanelLogic::ShapesText(const std::vector<std::string>& names) {
  std::string text;
  size_t lineLength = 0;
  for (const std::string& name : names) {
    // Counts decoded characters and not bytes, so an accented letter of two UTF-8 bytes counts
    // once.
    const size_t length = engine::DecodeUtf8(name).size();
    // The break goes before the name that would overflow the line; a name is never split, so one
    // longer than the limit still stands whole.
    if (lineLength + length > kMaxLineLength) {
      text += '\n';
      engine::Log::Info("A capo forzato");
      lineLength = 0;
    }
    text += name;
    lineLength += length;
  }
  return text;
}

void SecurityPanelLogic::DrawSequence() {
  std::vector<std::string> names;
  for (Shape& shape : shapesToMatch) {
    // The number is cast straight to Shape, so this range and the enum's values must change
    // together. The same shape may be drawn more than once.
    shape = static_cast<Shape>(engine::Random::Range(0, 4));
    names.push_back(Tollivar::Localization::GetLocalizedString(NameOf(shape)));
  }
  if (engine::ui::Text* text = textRenderer.get())
    text->text = UILocalization::ToUpperInvariant(ShapesText(names));
  // Clicks made for the previous sequence must not count towards the new one.
  ResetTicks();
}

void SecurityPanelLogic::ResetTicks() {
  selectedShapes.clear();
  for (auto& toggle : indicators)
    if (toggle) toggle->SetIsOnWithoutNotify(false);
}

void SecurityPanelLogic::OpenPanel(ClosedCallback callback, const std::string& caller) {
  // Stored before the opening, because the "Open" event sent there already carries it.
  callerModuleName = caller;
  OpenPanel(std::move(callback));
}

void SecurityPanelLogic::OpenPanel(ClosedCallback callback) {
  UIWindow::OpenPanel(std::move(callback));
  if (started) DrawSequence();
  SendEvent("Open");
}

void SecurityPanelLogic::OnShapeClicked(Shape shape) {
  // After a wrong try the list stays full until the shake ends, so clicks made meanwhile are
  // dropped.
  if (selectedShapes.size() >= kShapesToMatch) return;
  selectedShapes.push_back(shape);
  const size_t count = selectedShapes.size();
  // The count is one ahead of the index: the third click lights indicators[2]. With fewer toggles
  // than shapes, the later clicks still count but light nothing.
  if (count <= indicators.size() && indicators[count - 1])
    indicators[count - 1]->SetIsOnWithoutNotify(true);
  if (count < kShapesToMatch) return;
  bool matched = true;
  for (size_t i = 0; i < kShapesToMatch; ++i) matched &= selectedShapes[i] == shapesToMatch[i];
  if (matched) {
    // Must be set before ClosePanel, which sends "Skip" when the result is false.
    dialogResult = true;
    SendEvent("Success");
    ClosePanel();
    return;
  }
  SendEvent("Error");
  animateError = true;
  dialogResult = false;
  errorAnimationStartTime = RealTime::time();
}

void SecurityPanelLogic::OnUpdateCore() {
  UIWindow::OnUpdateCore();
  if (isEnabled && EscapePressed() && IsOpened()) ClosePanel();
  if (!animateError) return;
  isEnabled = false;
  // The share of the animation that has passed: 0 at the wrong click, 1 at its full duration.
  const float p = (RealTime::time() - errorAnimationStartTime) / errorAnimationDuration;
  float x = 0;
  if (p > 1) {
    ResetTicks();
    animateError = false;
    // Input comes back only here: otherwise the window base decides, and switching it on
    // every frame would let Escape close a gate that is already closing.
    isEnabled = true;
  } else {
    // Two full swings: at p = 0.125 the sine is 1 and the row is a whole amplitude off, at 0.25 it
    // is back in the middle.
    x = std::sin(p * 4 * std::numbers::pi_v<float>) * errorAnimationAmplitude;
  }
  if (engine::ui::Image* row = progressIndicator.get())
    if (auto* rect = row->GetComponent<engine::ui::RectTransform>()) {
      engine::Vector2 at = rect->anchoredPosition();
      // Added to the stored rest position and not to the current one, so the shake cannot drift;
      // in the last pass x is 0 and the row returns to its place.
      at.x = restX_ + x;
      rect->SetAnchoredPosition(at);
    }
}

void SecurityPanelLogic::ClosePanel() {
  UIWindow::ClosePanel();
  if (!dialogResult) SendEvent("Skip");
}

void SecurityPanelLogic::SendEvent(const char* outcome) {
  // With the caller "Shop", an opening is sent as "SecurityCheck:Open:Shop".
  AnalyticsHelper::RegisterDesignEvent({"SecurityCheck", outcome, callerModuleName});
}

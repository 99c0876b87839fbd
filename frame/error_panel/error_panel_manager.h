// ErrorPanelManager: the one global error popup, reached through
// Singleton<ErrorPanelManager>::Instance(). IsOpened is true from ShowErrorPanel until the
// popup has closed, so callers that must wait for the user poll it each frame.
//
// The popup is built from the packed template "ErrorPanelUI" once per run and persists
// across scene loads. A scene that already holds an object of that name lends its window
// instead (until that scene goes). ShowErrorPanel builds the popup itself when the manager
// has not started yet, so a panel asked for in the frame the manager was created still shows.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "frame/error_panel/error_panel_logic.h"
#include "frame/singleton.h"

class ErrorPanelManager : public Singleton<ErrorPanelManager> {
 public:
  static constexpr const char* kTemplateName = "ErrorPanelUI";

  engine::Ref<ErrorPanelLogic> errorPanelWindow;

  bool IsOpened() const { return isOpened_; }

  void Start() override { SetUp(); }
  // Nothing opens without a window: an error log, and IsOpened stays as it was.
  void ShowErrorPanel(const std::string& errorMessageResourceKey);

 private:
  void SetUp();
  bool setUp_ = false;
  bool isOpened_ = false;
};

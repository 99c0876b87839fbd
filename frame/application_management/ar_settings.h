// ARSettings: the start-up step that shows an advice canvas on every start; the chain goes
// on when the canvas hides.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "frame/application_management/startup_interfaces.h"

namespace engine {
class Template;
}

namespace BrasswickStudios::ApplicationManagement {

class ARSettings : public engine::Component, public IApplicationStartup {
 public:
  std::shared_ptr<engine::Template> arAdviseCanvasPrefab;

  const std::shared_ptr<engine::Template>& ARAdviseCanvasPrefab() const {
    return arAdviseCanvasPrefab;
  }

  void ExecuteStartupAction(std::function<void()> callback) override;
  static void ShowARAdviseCanvas(std::function<void()> onCloseEvent);
};

}  // namespace BrasswickStudios::ApplicationManagement

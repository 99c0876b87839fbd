#include "parental/register_parental_types.h"

#include "engine/core/type_registry.h"
#include "parental/quit_confirmation_panel_logic.h"

void RegisterParentalTypes(engine::TypeRegistry& registry) {
  registry.Component<QuitConfirmationPanelLogic, UIWindow>("QuitConfirmationPanelLogic");
}

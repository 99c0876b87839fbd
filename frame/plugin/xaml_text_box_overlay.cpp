/*
 * Both calls go through the dispatcher's hook, which is tested first because calling an empty
 * std::function throws.
 */
#include "frame/plugin/xaml_text_box_overlay.h"

#include "frame/plugin/dispatcher.h"

namespace Tollivar {

void XamlTextBoxOverlay::StartEmailEdit() {
  if (const Dispatcher::Invoker& invoke = Dispatcher::InvokeOnUIThread()) invoke([] {});
}

void XamlTextBoxOverlay::SetEmailText(const std::string& text) {
  (void)text;
  if (const Dispatcher::Invoker& invoke = Dispatcher::InvokeOnUIThread()) invoke([] {});
}

}  // namespace Tollivar

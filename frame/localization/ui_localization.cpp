#include "frame/localization/ui_localization.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/text/text_mesh.h"
#include "engine/ui/text.h"
#include "frame/localization/localization.h"
#include "toolkit/widgets/ui_label.h"

void UILocalization::UpdateLabel() {
  const std::string& objectName = sceneObject().name;
  // Logged rather than thrown: the error panel refreshes its label from inside its own
  // opening, which a throw would cut short.
  if (ResourceKey.empty()) {
    engine::Log::Error("No localized key for: " + objectName + " Key:" + ResourceKey, this);
    return;
  }
  std::string text = Tollivar::Localization::GetLocalizedString(ResourceKey);
  if (ToUpperCase) text = ToUpperInvariant(text);
  if (text.empty()) {
    engine::Log::Warning("Label null value for " + objectName + " ResourceKey:" + ResourceKey,
                         this);
    return;
  }
  // A label binds the localization it finds when it wakes; a localization added to an
  // object whose label is already awake binds that label here.
  if (!textTarget) BindTextComponent();
  if (!textTarget) {
    engine::Log::Error("UILocalization attached to a wrong object: " + objectName, this);
    return;
  }
  textTarget(text);
}

void UILocalization::BindTextComponent() {
  if (auto* mesh = GetComponent<engine::TextMesh>()) {
    textTarget = [target = engine::Ref<engine::TextMesh>(mesh)](const std::string& text) {
      if (engine::TextMesh* m = target.get()) m->SetText(text);
    };
  } else if (auto* label = GetComponent<UILabel>()) {
    UILabel::BindLocalization(*this, *label);
  } else if (auto* uiText = GetComponent<engine::ui::Text>()) {
    textTarget = [target = engine::Ref<engine::ui::Text>(uiText)](const std::string& text) {
      if (engine::ui::Text* t = target.get()) t->text = text;
    };
  }
}

std::string UILocalization::ToUpperInvariant(const std::string& text) {
  std::string out;
  icu::UnicodeString::fromUTF8(text).toUpper(icu::Locale::getRoot()).toUTF8String(out);
  return out;
}

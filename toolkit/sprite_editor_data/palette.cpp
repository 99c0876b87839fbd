/*
 * Sends name and colour changes through SetProperty together with the property's name.
 */
#include "toolkit/sprite_editor_data/palette.h"

namespace SpriteStripEditor::Data {

Palette::Palette(bool isDefault) {
  SetName(isDefault ? "Original" : "New Palette");
  // A plain field, so it is set without SetProperty.
  IsDefault = isDefault;
}

void Palette::SetName(std::string value) {
  SetProperty(name_, std::move(value), "Name");
}

void Palette::SetColors(std::vector<PaletteColor> value) {
  SetProperty(colors_, std::move(value), "Colors");
}

}  // namespace SpriteStripEditor::Data

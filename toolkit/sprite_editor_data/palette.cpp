#include "toolkit/sprite_editor_data/palette.h"

namespace SpriteStripEditor::Data {

Palette::Palette(bool isDefault) {
  SetName(isDefault ? "Original" : "New Palette");
  IsDefault = isDefault;
}

void Palette::SetName(std::string value) {
  name_ = std::move(value);
  OnPropertyChanged("Name");
}

void Palette::SetColors(std::vector<PaletteColor> value) {
  colors_ = std::move(value);
  OnPropertyChanged("Colors");
}

}  // namespace SpriteStripEditor::Data

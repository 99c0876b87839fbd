// A named set of palette entries; the default palette holds a sprite's original colours.
#pragma once

#include <string>
#include <vector>

#include "toolkit/sprite_editor_data/palette_color.h"
#include "toolkit/sprite_editor_data/view_model_base.h"

namespace SpriteStripEditor::Data {

class Palette : public ViewModelBase {
 public:
  Palette() : Palette(false) {}
  // Named "Original" when it is the default palette, else "New Palette"; no colours.
  explicit Palette(bool isDefault);

  const std::string& Name() const { return name_; }
  void SetName(std::string value);

  // Editing entries in place announces nothing at the palette level; each entry announces
  // its own changes. Replacing the whole list announces "Colors".
  std::vector<PaletteColor>& Colors() { return colors_; }
  const std::vector<PaletteColor>& Colors() const { return colors_; }
  void SetColors(std::vector<PaletteColor> value);

  // Changes are not announced.
  bool IsDefault = false;

 private:
  std::string name_;
  std::vector<PaletteColor> colors_;
};

}  // namespace SpriteStripEditor::Data

// One recolourable entry of an editor palette: the colour it shows now and the colour it was
// made from, as 8-bit channels.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/sprite_editor_data/view_model_base.h"

namespace SpriteStripEditor::Data {

class PaletteColor : public ViewModelBase {
 public:
  // All channels 0, active.
  PaletteColor() = default;
  // Current and original channels both set to the given values; active.
  PaletteColor(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue);
  // A new entry made from another one's current colour: current and original channels are
  // both that colour, IsActive is copied. Not a copy: use the copy constructor for that.
  static PaletteColor CopyOf(const PaletteColor& originalColor);

  uint8_t A() const { return a_; }
  uint8_t R() const { return r_; }
  uint8_t G() const { return g_; }
  uint8_t B() const { return b_; }
  void SetA(uint8_t value);
  void SetR(uint8_t value);
  void SetG(uint8_t value);
  void SetB(uint8_t value);

  uint8_t AOrig() const { return aOrig_; }
  uint8_t ROrig() const { return rOrig_; }
  uint8_t GOrig() const { return gOrig_; }
  uint8_t BOrig() const { return bOrig_; }
  void SetAOrig(uint8_t value);
  void SetROrig(uint8_t value);
  void SetGOrig(uint8_t value);
  void SetBOrig(uint8_t value);

  // Whether the entry takes part in recolouring; changes are not announced.
  bool IsActive = true;

  // A new active entry whose current colour is this entry's original colour (its own
  // original channels are 0).
  PaletteColor GetOriginalColor() const;
  // ARGB read as one signed 32-bit value: an alpha of 128 or more gives a negative number.
  int64_t GetValue() const;
  // Compares the current colours only; originals and IsActive are ignored.
  bool Equals(const PaletteColor& other) const { return GetValue() == other.GetValue(); }
  int32_t GetHashCode() const;
  // "(R,G,B)(A)" in decimal.
  std::string ToString() const;

  friend bool operator==(const PaletteColor& x, const PaletteColor& y) { return x.Equals(y); }

 private:
  uint8_t a_ = 0;
  uint8_t r_ = 0;
  uint8_t g_ = 0;
  uint8_t b_ = 0;
  uint8_t aOrig_ = 0;
  uint8_t rOrig_ = 0;
  uint8_t gOrig_ = 0;
  uint8_t bOrig_ = 0;
};

}  // namespace SpriteStripEditor::Data

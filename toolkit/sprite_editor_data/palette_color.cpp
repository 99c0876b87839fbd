/*
 * Holds a colour twice, as current and as original channels, each changed through SetProperty
 * under its own name. The value, hash and text are built from the current channels only.
 */
#include "toolkit/sprite_editor_data/palette_color.h"

namespace SpriteStripEditor::Data {

// Alpha comes first in the argument list, and both sets start out equal.
PaletteColor::PaletteColor(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue)
    : a_(alpha),
      r_(red),
      g_(green),
      b_(blue),
      aOrig_(alpha),
      rOrig_(red),
      gOrig_(green),
      bOrig_(blue) {}

// The source's current channels become the copy's originals too; the source's own originals are
// not carried over.
PaletteColor PaletteColor::CopyOf(const PaletteColor& originalColor) {
  PaletteColor color(originalColor.a_, originalColor.r_, originalColor.g_, originalColor.b_);
  color.IsActive = originalColor.IsActive;
  return color;
}

void PaletteColor::SetA(uint8_t value) {
  SetProperty(a_, value, "A");
}
void PaletteColor::SetR(uint8_t value) {
  SetProperty(r_, value, "R");
}
void PaletteColor::SetG(uint8_t value) {
  SetProperty(g_, value, "G");
}
void PaletteColor::SetB(uint8_t value) {
  SetProperty(b_, value, "B");
}
void PaletteColor::SetAOrig(uint8_t value) {
  SetProperty(aOrig_, value, "AOrig");
}
void PaletteColor::SetROrig(uint8_t value) {
  SetProperty(rOrig_, value, "ROrig");
}
void PaletteColor::SetGOrig(uint8_t value) {
  SetProperty(gOrig_, value, "GOrig");
}
void PaletteColor::SetBOrig(uint8_t value) {
  SetProperty(bOrig_, value, "BOrig");
}

PaletteColor PaletteColor::GetOriginalColor() const {
  PaletteColor color;
  color.a_ = aOrig_;
  color.r_ = rOrig_;
  color.g_ = gOrig_;
  color.b_ = bOrig_;
  return color;
}

// Packed as ARGB and sign-extended, so alpha 128 and up gives a negative number: opaque black,
// 0xFF000000, is -16777216.
int64_t PaletteColor::GetValue() const {
  const uint32_t argb = (static_cast<uint32_t>(a_) << 24) | (static_cast<uint32_t>(r_) << 16) |
                        (static_cast<uint32_t>(g_) << 8) | static_cast<uint32_t>(b_);
  return static_cast<int32_t>(argb);
}

// Folds the upper half onto the lower. For a negative value the upper half is all ones and inverts
// the lower, so opaque black hashes to 0x00FFFFFF; below alpha 128 the hash equals the value.
int32_t PaletteColor::GetHashCode() const {
  const uint64_t value = static_cast<uint64_t>(GetValue());
  return static_cast<int32_t>(static_cast<uint32_t>(value) ^ static_cast<uint32_t>(value >> 32));
}

// Alpha goes last, in its own brackets: half-transparent red reads "(255,0,0)(128)".
std::string PaletteColor::ToString() const {
  return "(" + std::to_string(r_) + "," + std::to_string(g_) + "," + std::to_string(b_) + ")(" +
         std::to_string(a_) + ")";
}

}  // namespace SpriteStripEditor::Data

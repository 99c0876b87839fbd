/*
 * Checks the two data classes of the palette editor, PaletteColor and Palette. A PaletteColor
 * holds a current and an original colour; its value, text, hash and equality use the current one.
 * Both classes report changes made through their setters to a PropertyChanged callback, passing
 * the property's name.
 */
#include "toolkit/sprite_editor_data/palette.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/sprite_editor_data/palette_color.h"

namespace {

using SpriteStripEditor::Data::Palette;
using SpriteStripEditor::Data::PaletteColor;

TEST(PaletteColorTest, ValueIsSignedArgbAndTextIsRgbThenAlpha) {
  const PaletteColor color(255, 1, 2, 3);
  // The bytes A, R, G, B form 0xff010203, which as a signed 32-bit number is -16711165. Alpha 128
  // and above sets the sign bit, as the two limits below show.
  EXPECT_EQ(color.GetValue(), -16711165);
  EXPECT_EQ(color.ToString(), "(1,2,3)(255)");
  EXPECT_EQ(PaletteColor(127, 255, 255, 255).GetValue(), 0x7fffffff);
  EXPECT_EQ(PaletteColor(128, 0, 0, 0).GetValue(), -2147483648LL);
  // The 64-bit hash of a negative value folds its sign-extended high half in.
  EXPECT_EQ(color.GetHashCode(), static_cast<int32_t>(0xff010203u ^ 0xffffffffu));
  // A positive value has a zero high half, so its hash is the value itself. The negative one above
  // gives 0x00fefdfc.
  EXPECT_EQ(PaletteColor(1, 2, 3, 4).GetHashCode(), 0x01020304);
}

TEST(PaletteColorTest, EqualityComparesTheCurrentColourOnly) {
  PaletteColor first(255, 10, 20, 30);
  // Starts from other numbers so that the originals differ; the setters that follow change only
  // the current colour.
  PaletteColor second(1, 1, 1, 1);
  second.SetA(255);
  second.SetR(10);
  second.SetG(20);
  second.SetB(30);
  second.IsActive = false;
  EXPECT_NE(first.GetOriginalColor().GetValue(), second.GetOriginalColor().GetValue());
  EXPECT_TRUE(first.Equals(second));
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.GetHashCode(), second.GetHashCode());
  second.SetB(31);
  EXPECT_FALSE(first.Equals(second));
}

TEST(PaletteColorTest, ConstructionAndOriginalColour) {
  const PaletteColor blank;
  EXPECT_EQ(blank.GetValue(), 0);
  EXPECT_TRUE(blank.IsActive);

  PaletteColor edited(200, 1, 2, 3);
  edited.SetR(50);
  edited.IsActive = false;

  // Made from another entry: both colours are that entry's current one.
  const PaletteColor made = PaletteColor::CopyOf(edited);
  EXPECT_EQ(made.ToString(), "(50,2,3)(200)");
  EXPECT_EQ(made.ROrig(), 50);
  EXPECT_EQ(made.AOrig(), 200);
  EXPECT_FALSE(made.IsActive);

  // Unlike CopyOf, this yields an active entry even though the source is inactive, and the
  // original colour of the new entry is blank.
  const PaletteColor original = edited.GetOriginalColor();
  EXPECT_EQ(original.ToString(), "(1,2,3)(200)");
  EXPECT_TRUE(original.IsActive);
  EXPECT_EQ(original.GetOriginalColor().GetValue(), 0);
}

TEST(PaletteColorTest, EverySetterAnnouncesItsProperty) {
  PaletteColor color;
  std::vector<std::string> changed;
  color.PropertyChanged = [&](const std::string& name) { changed.push_back(name); };
  // The entry starts with all channels at 0, so each call is a real change.
  const std::vector<std::pair<std::function<void()>, std::string>> setters = {
      {[&] { color.SetA(1); }, "A"},         {[&] { color.SetR(1); }, "R"},
      {[&] { color.SetG(1); }, "G"},         {[&] { color.SetB(1); }, "B"},
      {[&] { color.SetAOrig(1); }, "AOrig"}, {[&] { color.SetROrig(1); }, "ROrig"},
      {[&] { color.SetGOrig(1); }, "GOrig"}, {[&] { color.SetBOrig(1); }, "BOrig"},
  };
  for (const auto& [set, name] : setters) {
    // Cleared before each setter, so the check also fails on a second or a wrong notification.
    changed.clear();
    set();
    EXPECT_EQ(changed, std::vector<std::string>{name});
  }
  // A copy is a new entry nobody listens to yet.
  PaletteColor copy = color;
  changed.clear();
  copy.SetA(9);
  EXPECT_TRUE(changed.empty());
}

TEST(PaletteTest, DefaultAndNewPalettesAndTheirNotifications) {
  const Palette original(true);
  EXPECT_EQ(original.Name(), "Original");
  EXPECT_TRUE(original.IsDefault);
  EXPECT_TRUE(original.Colors().empty());
  const Palette fresh;
  EXPECT_EQ(fresh.Name(), "New Palette");
  EXPECT_FALSE(fresh.IsDefault);

  Palette palette;
  std::vector<std::string> changed;
  palette.PropertyChanged = [&](const std::string& name) { changed.push_back(name); };
  palette.SetName("Winter");
  palette.SetColors({PaletteColor(255, 1, 2, 3)});
  // IsDefault is a plain field; assigning it notifies nobody, which is why the list below has only
  // two names.
  palette.IsDefault = true;
  EXPECT_EQ(changed, (std::vector<std::string>{"Name", "Colors"}));
  EXPECT_EQ(palette.Name(), "Winter");
  ASSERT_EQ(palette.Colors().size(), 1u);
}

}  // namespace

// The minigames' demo content agrees with the games: the colour cards drawn by the content
// builder hold exactly the regions of the card table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "demo_content/builder/package_recipe.h"
#include "demo_content/builder/placeholder_art.h"
#include "demo_content/builder/sprite_package_writer.h"
#include "minigames/colour/color_minigame.h"

namespace {

const demo_content::StripRecipe* FindStrip(const demo_content::PackageRecipe& r,
                                           const std::string& name) {
  for (const auto& s : r.strips)
    if (s.name == name) return &s;
  return nullptr;
}

TEST(MinigameContentTest, TheColourCardsHoldTheRegionsOfTheCardTable) {
  auto recipe = demo_content::ReadPackageRecipe(
      std::string(ZIBBO_SOURCE_ROOT) + "/demo_content/packages/Minigame01Sprites",
      "Minigame01Sprites");
  ASSERT_TRUE(recipe);
  const demo_content::StripRecipe* card = FindStrip(*recipe, "card");
  ASSERT_NE(card, nullptr);
  const auto& table = ColorMinigame::CardTable();
  ASSERT_EQ(card->regionCards, table);
  std::vector<engine::Image> frames = demo_content::SpritePackageWriter::RenderStrip(*card);
  ASSERT_EQ(frames.size(), table.size());
  // Every frame, decoded as the palette shader reads it, shows the card's slots and no other.
  for (size_t i = 0; i < frames.size(); ++i) {
    std::set<int> slots;
    for (int y = 0; y < frames[i].height(); ++y)
      for (int x = 0; x < frames[i].width(); ++x) {
        int id = static_cast<int>(frames[i].GetPixel(x, y).r / 255.0 * 6 + 0.5);
        if (id) slots.insert(id);
      }
    std::set<int> expected;
    for (const std::string& colour : table[i]) {
      int slot = demo_content::PlaceholderArt::RegionSlot(colour);
      EXPECT_EQ(ColorMinigame::colorNames[slot - 1], colour) << "the shader's slot order";
      expected.insert(slot);
    }
    EXPECT_EQ(slots, expected) << "card " << i + 1;
  }
}

}  // namespace

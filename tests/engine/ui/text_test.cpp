/*
 * Checks how a text label breaks its string into lines: greedy wrapping at the rectangle's width,
 * explicit newlines, long words split inside, and empty text. Lines are measured by laying each
 * one out again in a separate label that does not wrap, so the results are compared with the
 * engine's own text widths instead of fixed pixel numbers.
 */
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/ui/ui_test_support.h"

namespace engine {
namespace {

using World = engine::testing::World;
using ui_test::MakeCanvas;
using ui_test::MakeRect;

class TextTest : public ::testing::Test {
 protected:
  ui::Text* MakeText(const std::string& text, float width, ui::HorizontalWrapMode wrap) {
    ui::RectTransform* rect = MakeRect(world, "label", canvas->transform(), {width, 200});
    auto* label = rect->sceneObject().AddComponent<ui::Text>();
    label->fontSize = 20;
    label->text = text;
    label->horizontalOverflow = wrap;
    return label;
  }
  // The width of a single unwrapped line.
  float WidthOf(const std::string& line) {
    // The rectangle is only 10 wide, but Overflow keeps the line whole. Each call adds one more
    // label under the canvas.
    return MakeText(line, 10, ui::HorizontalWrapMode::Overflow)->preferredWidth();
  }

  World world;
  ui::Canvas* canvas = MakeCanvas(world);
};

TEST_F(TextTest, WrappedLinesFitTheWidthAndKeepEveryWord) {
  const std::string words = "the quick brown fox jumps over the lazy dog";
  ui::Text* label = MakeText(words, 120, ui::HorizontalWrapMode::Wrap);
  ASSERT_GT(label->lineCount(), 2);
  std::string joined;
  for (const std::string& line : label->lines()) {
    EXPECT_LE(WidthOf(line), 120.0f) << line;
    // Wrapping drops the space it breaks at, so one is put back between lines.
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(joined, words);
  // Greedy: no line could have taken the next line's first word.
  for (size_t i = 0; i + 1 < label->lines().size(); ++i) {
    std::string next = label->lines()[i + 1];
    // When the next line is a single word, find gives npos and substr takes the whole line.
    EXPECT_GT(WidthOf(label->lines()[i] + " " + next.substr(0, next.find(' '))), 120.0f);
  }
  EXPECT_NEAR(label->preferredHeight(),
              label->lineCount() * label->fontForRendering()->GetLineHeight(20), 1e-3f);

  // The line count follows the rectangle and the text.
  int before = label->lineCount();
  label->rectTransform()->SetSizeWithCurrentAnchors(ui::RectAxis::Horizontal, 2000);
  EXPECT_EQ(label->lineCount(), 1);
  EXPECT_GT(before, 1);
  // Two newlines in a row make an empty line that counts: one, two, empty, four.
  label->text = "one\ntwo\n\nfour";
  EXPECT_EQ(label->lineCount(), 4);
}

TEST_F(TextTest, OverflowKeepsParagraphsWholeAndLongWordsBreak) {
  ui::Text* overflow =
      MakeText("a long line that would wrap", 30, ui::HorizontalWrapMode::Overflow);
  EXPECT_EQ(overflow->lineCount(), 1);
  ui::Text* word = MakeText("abcdefghijklmnop", 40, ui::HorizontalWrapMode::Wrap);
  EXPECT_GT(word->lineCount(), 1);
  std::string joined;
  for (const std::string& line : word->lines()) {
    EXPECT_LE(WidthOf(line), 40.0f);
    // Joined without spaces, since these breaks fall inside the word.
    joined += line;
  }
  EXPECT_EQ(joined, "abcdefghijklmnop");
  EXPECT_EQ(MakeText("", 100, ui::HorizontalWrapMode::Wrap)->lineCount(), 0);
}

}  // namespace
}  // namespace engine

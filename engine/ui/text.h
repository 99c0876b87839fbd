// Text: a screen-space label drawn from a font's glyph atlas inside its rectangle, with
// alignment, word wrap or overflow, and line spacing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/text/font.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text : public Graphic {
 public:
  Text();
  ~Text() override;

  // UTF-8. "\n" starts a new line.
  std::string text;
  // None: the engine's default font.
  std::shared_ptr<Font> font;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Wrap breaks lines at blanks (a word wider than the rectangle is broken between
  // characters); Overflow lets lines run past the rectangle's sides.
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  // Truncate drops the lines that do not fit the rectangle's height entirely.
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  // Multiplies the font's line height.
  float lineSpacing = 1.0f;

  // The laid-out lines for the current text, settings and rectangle, including lines a
  // Truncate mode then leaves out. Recomputed on demand whenever an input changed.
  int lineCount() const;
  const std::vector<std::string>& lines() const;
  // Height that shows every line of the text wrapped at the current width.
  float preferredHeight() const;
  // Width of the widest line of the text with no wrapping.
  float preferredWidth() const;
  // The font drawn with: `font`, else the default.
  std::shared_ptr<Font> fontForRendering() const;

  const Texture* mainTexture() const override;
  std::shared_ptr<Material> materialForRendering() const override;
  void PopulateMesh(UiMesh& mesh) const override;

 private:
  struct Layout;
  const Layout& CurrentLayout() const;
  std::unique_ptr<Layout> layout_;
};

}  // namespace engine::ui

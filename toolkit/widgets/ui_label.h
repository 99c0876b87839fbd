// UILabel: a text label in the world. Lays out its text in a dynamic font (lines split at
// newlines and wrapped at spaces to its width), centred on its object, and draws the glyph
// quads through a MeshFilter and MeshRenderer on the same object.
#pragma once

#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/texture.h"
#include "engine/text/font.h"
#include "toolkit/widgets/ui_component.h"

class UILocalization;

class UILabel : public UIComponent {
 public:
  // What happens when the text does not fit its width and height. ResizeFreely does not
  // wrap and takes the printed size; ResizeHeight wraps and takes the printed height; the
  // other two wrap and keep the size as set.
  enum class Overflow { ShrinkContent = 0, ClampContent = 1, ResizeFreely = 2, ResizeHeight = 3 };

  UILabel() = default;

  // Scene fields. Change them in code through the setters, which redraw the label.
  std::shared_ptr<engine::Font> mTrueTypeFont;
  std::string mText;
  int mFontSize = 16;
  engine::FontStyle mFontStyle = engine::FontStyle::Normal;
  Overflow mOverflow = Overflow::ShrinkContent;
  engine::Color mColor = engine::Color::white();
  int mWidth = 100;
  int mHeight = 100;

  const std::string& text() const { return mText; }
  // An empty value empties the text; an equal value changes nothing.
  void SetText(const std::string& value);
  int fontSize() const { return mFontSize; }
  // Clamped to 0..144; 0 shows nothing.
  void SetFontSize(int value);
  // The engine's default font when none was set.
  const std::shared_ptr<engine::Font>& trueTypeFont() const { return mTrueTypeFont; }
  void SetTrueTypeFont(std::shared_ptr<engine::Font> font);
  engine::Color color() const { return mColor; }
  void SetColor(const engine::Color& value);
  // Size in local units. With ResizeFreely and ResizeHeight, the layout sets them.
  int width();
  int height();
  void SetWidth(int value);
  void SetHeight(int value);
  // The size of the laid-out text at the font size.
  engine::Vector2 printedSize();
  // The layout wrapped into lines separated by '\n'.
  const std::string& processedText();

  // Gives a UILocalization a target that sets this label's text.
  static void BindLocalization(UILocalization& localization, UILabel& label);

  void Awake() override;
  void OnStartCore() override;
  void OnUpdateCore() override;
  void OnDestroyCore() override;
  void OnEnableCore() override { mChanged = true; }

  static constexpr int kMaxFontSize = 144;

 private:
  void MarkAsChanged();
  void ProcessText();
  // ResizeFreely and ResizeHeight take the printed size.
  void ApplyResize();
  void Rebuild();
  void Listen(const std::shared_ptr<engine::Font>& font);

  bool mShouldBeProcessed = true;
  bool mChanged = true;
  std::string mProcessedText;
  engine::Vector2 mCalculatedSize;
  std::shared_ptr<engine::Font> mActiveTTF;
  int rebuiltListener_ = 0;
  uint64_t textureVersion_ = 0;
  std::shared_ptr<engine::Texture> texture_;
};

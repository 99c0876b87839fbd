// UILabel: the toolkit's text widget. Lays out its text in a dynamic font inside its width
// and height, shrinks or resizes by its overflow rule, prints the glyph quads around its
// pivot (with colour tags "[RRGGBB]" ... "[-]" when encoding is on) and adds a shadow or
// an outline. Its pane batches the quads with those of the other labels of the same font.
// Place labels under a pane in the world, never under a screen-space canvas.
#pragma once

#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/text/font.h"
#include "engine/text/text_mesh.h"
#include "toolkit/widgets/mvui_text_helper.h"
#include "toolkit/widgets/ui_widget.h"

class UILocalization;

class UILabel : public UIWidget {
 public:
  enum class Effect { None = 0, Shadow = 1, Outline = 2 };
  // What happens when the text does not fit its width and height. ShrinkContent prints it
  // smaller until it fits; ClampContent drops what does not fit; ResizeFreely does not
  // wrap and takes the printed size; ResizeHeight wraps and takes the printed height.
  enum class Overflow { ShrinkContent = 0, ClampContent = 1, ResizeFreely = 2, ResizeHeight = 3 };
  enum class Crispness { Never = 0, OnDesktop = 1, Always = 2 };

  UILabel() = default;

  // Scene fields. Change them in code through the setters, which redraw the label.
  // `Always` prints shrunk text at the reduced size instead of scaling it.
  Crispness keepCrispWhenShrunk = Crispness::OnDesktop;
  // A label made without a font takes the engine's default font; one set to none in code
  // draws nothing.
  std::shared_ptr<engine::Font> mTrueTypeFont;
  std::string mText;
  int mFontSize = 16;
  engine::FontStyle mFontStyle = engine::FontStyle::Normal;
  bool mEncoding = true;
  int mMaxLineCount = 0;
  Effect mEffectStyle = Effect::None;
  engine::Color mEffectColor = engine::Color::black();
  engine::Vector2 mEffectDistance = engine::Vector2(1, 1);
  Overflow mOverflow = Overflow::ShrinkContent;
  // Older stored labels: false becomes a line limit of 1 at start.
  bool mMultiline = true;

  static constexpr int kMaxFontSize = 144;

  const std::string& text() const { return mText; }
  // An empty value empties the text; an equal value changes nothing.
  void SetText(const std::string& value);
  int fontSize() const { return mFontSize; }
  // Clamped to 0..144; 0 shows nothing.
  void SetFontSize(int value);
  engine::FontStyle fontStyle() const { return mFontStyle; }
  void SetFontStyle(engine::FontStyle value);
  const std::shared_ptr<engine::Font>& trueTypeFont() const { return mTrueTypeFont; }
  void SetTrueTypeFont(std::shared_ptr<engine::Font> font);
  bool supportEncoding() const { return mEncoding; }
  void SetSupportEncoding(bool value);
  Overflow overflowMethod() const { return mOverflow; }
  void SetOverflowMethod(Overflow value);
  Effect effectStyle() const { return mEffectStyle; }
  void SetEffectStyle(Effect value);
  const engine::Color& effectColor() const { return mEffectColor; }
  void SetEffectColor(const engine::Color& value);
  const engine::Vector2& effectDistance() const { return mEffectDistance; }
  void SetEffectDistance(const engine::Vector2& value);
  int maxLineCount() const { return mMaxLineCount; }
  void SetMaxLineCount(int value);
  bool multiLine() const { return mMaxLineCount != 1; }
  void SetMultiLine(bool value);
  bool shrinkToFit() const { return mOverflow == Overflow::ShrinkContent; }
  void SetShrinkToFit(bool value);
  bool hasChanged() const { return mShouldBeProcessed; }
  void SetHasChanged(bool value);
  bool isValid() const { return mTrueTypeFont != nullptr; }
  int pixelSize() const { return 1; }
  // The size in local units, after laying out (ResizeFreely and ResizeHeight set it).
  int width();
  int height();
  int lineWidth() { return width(); }
  int lineHeight() { return height(); }
  // The size of the laid-out text at the font size.
  engine::Vector2 printedSize();
  // The layout wrapped into lines separated by '\n'.
  const std::string& processedText();
  // The size the layout settled on, and the printed size divided by the font size.
  int printedFontSize() const { return mPrintedSize; }
  float scale() const { return mScale; }

  const std::shared_ptr<engine::Material>& material() const override { return mMaterial; }
  Corners localCorners() override;
  engine::Vector2 localSize() override;
  Corners worldCorners() override;
  void MarkAsChanged() override;
  void MakePixelPerfect() override;

  void ProcessText();
  void ProcessAndRequest();
  // Takes the printed size as width and height.
  void AssumeNaturalSize();
  void ApplyShadow(FastList<engine::Vector3>& verts, FastList<engine::Vector2>& uvs,
                   FastList<engine::Color32>& cols, int start, int end, float x, float y);
  int CalculateOffsetToFit(const std::string& text);

  // Gives a UILocalization a target that sets this label's text.
  static void BindLocalization(UILocalization& localization, UILabel& label);

  void Awake() override;
  void OnEnableCore() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;

 protected:
  void OnStart() override;
  void OnFill(FastList<engine::Vector3>& verts, FastList<engine::Vector2>& uvs,
              FastList<engine::Color32>& cols) override;

 private:
  bool usePrintedSize() const {
    return mTrueTypeFont && mOverflow == Overflow::ShrinkContent &&
           keepCrispWhenShrunk == Crispness::Always;
  }
  void SetActiveFont(const std::shared_ptr<engine::Font>& font);
  void MarkBoth() {
    mChanged = true;
    mShouldBeProcessed = true;
  }

  std::shared_ptr<engine::Font> mActiveTTF;
  int mRebuiltListener = 0;
  std::shared_ptr<engine::Material> mMaterial;
  bool mShouldBeProcessed = true;
  std::string mProcessedText;
  bool mPremultiply = false;
  engine::Vector2 mCalculatedSize;
  float mScale = 1;
  int mLastWidth = 0;
  int mLastHeight = 0;
  int mPrintedSize = 0;
};

// Gives labels another font. Nothing in the app calls it; it is there for content tools.
class UIFontLocalization : public engine::Behaviour {
 public:
  static void InitUILabel(UILabel& label, std::shared_ptr<engine::Font> font) {
    label.SetTrueTypeFont(std::move(font));
  }
  // The rebuild gives the text mesh's renderer the new font's atlas before it draws again.
  static void InitTextMesh(engine::TextMesh& mesh, std::shared_ptr<engine::Font> font) {
    mesh.font = std::move(font);
    mesh.Rebuild();
  }
};

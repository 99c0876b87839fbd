/*
 * Lays out a text in its font and fills the quads that show it. Setters store a value and call
 * MarkBoth; the layout in ProcessText then runs at once through ProcessAndRequest, or later, when
 * a getter or OnFill needs it. By the overflow mode it resizes the box or lowers the printed size.
 * OnFill prints the processed text, moves it to the pivot and adds the effect copies. While
 * enabled, the label listens for rebuilds of its font's texture and marks itself changed at each.
 */
#include "toolkit/widgets/ui_label.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "frame/localization/ui_localization.h"
#include "toolkit/widgets/mvui_math_helper.h"
#include "toolkit/widgets/mvui_tools.h"
#include "toolkit/widgets/ui_font_material.h"
#include "toolkit/widgets/ui_pane.h"

namespace {

// Stands in for "no limit" as the box size in the modes where the text sets the width or height.
constexpr int kUnbounded = 100000;

// The font as one layout reads it: after RequestAll of the label's whole text, requests at
// that size and style (of the text, or of its wrapped or stripped forms, which hold no
// other characters) are not made again, and ASCII glyphs are looked up once. Lives for one
// layout or fill only, while nothing else can change the font's atlas.
class LayoutGlyphs : public MVUITextHelper::GlyphSource {
 public:
  explicit LayoutGlyphs(engine::Font& font) : font_(font) {}

  void RequestAll(std::string_view text, int size, engine::FontStyle style) {
    Request(text, size, style);
    // Set after Request, which clears it whenever it reaches the font.
    all_ = true;
  }

  void Request(std::string_view text, int size, engine::FontStyle style) override {
    if (all_ && size == lastSize_ && style == lastStyle_) return;
    // A repeat is known by address and length, not by content, so the characters behind a view
    // must not change between two such requests.
    if (text.data() == lastText_.data() && text.size() == lastText_.size() && size == lastSize_ &&
        style == lastStyle_)
      return;
    font_.Request(text, size, style);
    lastText_ = text;
    lastSize_ = size;
    lastStyle_ = style;
    all_ = false;
    // The table holds glyphs of one size and style, so a new request starts it afresh.
    known_.fill(0);
  }

  bool Get(char32_t ch, int size, engine::FontStyle style, MVUITextHelper::Glyph& out) override {
    if (ch >= kCached || size != lastSize_ || style != lastStyle_)
      return font_.Get(ch, size, style, out);
    int8_t& known = known_[ch];
    // 0 is not asked yet, 1 found, -1 missing; a missing glyph is thus looked up only once too.
    if (known == 0) known = font_.Get(ch, size, style, glyphs_[ch]) ? 1 : -1;
    if (known < 0) return false;
    out = glyphs_[ch];
    return true;
  }

 private:
  static constexpr char32_t kCached = 128;
  MVUITextHelper::FontGlyphs font_;
  std::string_view lastText_;
  bool all_ = false;
  int lastSize_ = -1;
  engine::FontStyle lastStyle_ = engine::FontStyle::Normal;
  std::array<int8_t, kCached> known_{};
  std::array<MVUITextHelper::Glyph, kCached> glyphs_{};
};

// Only the horizontal side of the pivot counts; the default covers the middle column.
MVUITextHelper::Alignment AlignmentOf(Pivot p) {
  switch (p) {
    case Pivot::TopLeft:
    case Pivot::Left:
    case Pivot::BottomLeft:
      return MVUITextHelper::Alignment::Left;
    case Pivot::TopRight:
    case Pivot::Right:
    case Pivot::BottomRight:
      return MVUITextHelper::Alignment::Right;
    default:
      return MVUITextHelper::Alignment::Center;
  }
}

}  // namespace

void UILabel::Awake() {
  UIWidget::Awake();
  // Scene data is not checked by the setters: a negative size would mirror the text.
  mFontSize = std::clamp(mFontSize, 0, kMaxFontSize);
  if (!mTrueTypeFont) mTrueTypeFont = engine::Font::Default();
  mMaterial = UIFontMaterial::Get(mTrueTypeFont);
  // A target that is already set stays: the label binds itself only to a free localization.
  if (auto* localization = GetComponent<UILocalization>();
      localization && !localization->textTarget)
    BindLocalization(*localization, *this);
}

void UILabel::BindLocalization(UILocalization& localization, UILabel& label) {
  // The handle lets the localization outlive the label; a text that arrives afterwards is dropped.
  localization.textTarget = [target = engine::Ref<UILabel>(label)](const std::string& text) {
    if (UILabel* l = target.get()) l->SetText(text);
  };
}

void UILabel::SetText(const std::string& value) {
  if (value.empty()) {
    if (mText.empty()) return;
    mText.clear();
  } else {
    if (value == mText) return;
    mText = value;
  }
  MarkBoth();
  ProcessAndRequest();
}

void UILabel::SetFontSize(int value) {
  // Clamped before the comparison, so repeating a value beyond the limit causes no new layout.
  value = std::clamp(value, 0, kMaxFontSize);
  if (value == mFontSize) return;
  mFontSize = value;
  MarkBoth();
  ProcessAndRequest();
}

void UILabel::SetFontStyle(engine::FontStyle value) {
  if (value == mFontStyle) return;
  mFontStyle = value;
  MarkBoth();
  ProcessAndRequest();
}

void UILabel::SetTrueTypeFont(std::shared_ptr<engine::Font> font) {
  if (font == mTrueTypeFont) return;
  // The label leaves the old font's listener and its panel while the old font and material are
  // still set, and only then takes the new ones.
  SetActiveFont(nullptr);
  RemoveFromPanel();
  mTrueTypeFont = std::move(font);
  mMaterial = UIFontMaterial::Get(mTrueTypeFont);
  MarkBoth();
  SetActiveFont(mTrueTypeFont);
  ProcessAndRequest();
  if (mActiveTTF) UIWidget::MarkAsChanged();
}

void UILabel::SetSupportEncoding(bool value) {
  if (value == mEncoding) return;
  mEncoding = value;
  MarkBoth();
}

void UILabel::SetOverflowMethod(Overflow value) {
  if (value == mOverflow) return;
  mOverflow = value;
  MarkBoth();
}

void UILabel::SetEffectStyle(Effect value) {
  if (value == mEffectStyle) return;
  mEffectStyle = value;
  MarkBoth();
}

void UILabel::SetEffectColor(const engine::Color& value) {
  if (value == mEffectColor) return;
  mEffectColor = value;
  // With no effect the colour is not drawn, so nothing needs refilling.
  if (mEffectStyle != Effect::None) MarkBoth();
}

void UILabel::SetEffectDistance(const engine::Vector2& value) {
  // The length is squared: changes shorter than 0.00001 are ignored.
  if ((value - mEffectDistance).sqrMagnitude() < 0.0000000001f) return;
  mEffectDistance = value;
  MarkBoth();
}

void UILabel::SetMaxLineCount(int value) {
  if (value == mMaxLineCount) return;
  // 0 is the multi-line setting and 1 a single line, as in SetMultiLine; negative values become 0.
  mMaxLineCount = std::max(value, 0);
  MarkBoth();
  if (mOverflow == Overflow::ShrinkContent) MakePixelPerfect();
}

void UILabel::SetMultiLine(bool value) {
  if (value == multiLine()) return;
  mMaxLineCount = value ? 0 : 1;
  MarkBoth();
}

// Works one way only: false leaves the overflow mode as it is.
void UILabel::SetShrinkToFit(bool value) {
  if (value && mOverflow != Overflow::ShrinkContent) {
    mOverflow = Overflow::ShrinkContent;
    MarkBoth();
  }
}

// False ends only the pending layout; mChanged stays set, so a geometry change already noted is
// not lost.
void UILabel::SetHasChanged(bool value) {
  if (value) mChanged = true;
  mShouldBeProcessed = value;
}

int UILabel::width() {
  // The layout may itself set the size, so a pending one has to run before the size is read.
  if (mShouldBeProcessed) ProcessText();
  return mWidth;
}

int UILabel::height() {
  if (mShouldBeProcessed) ProcessText();
  return mHeight;
}

engine::Vector2 UILabel::printedSize() {
  if (mShouldBeProcessed) ProcessText();
  return mCalculatedSize;
}

const std::string& UILabel::processedText() {
  // Also catches a box size that changed without a mark. The size is noted before the layout, so
  // if the layout resizes the box, the next call lays out once more and then settles.
  if (mWidth != mLastWidth || mHeight != mLastHeight) {
    mLastWidth = mWidth;
    mLastHeight = mHeight;
    ProcessText();
  } else if (mShouldBeProcessed) {
    ProcessText();
  }
  return mProcessedText;
}

UIWidget::Corners UILabel::localCorners() {
  if (mShouldBeProcessed) ProcessText();
  return UIWidget::localCorners();
}

engine::Vector2 UILabel::localSize() {
  if (mShouldBeProcessed) ProcessText();
  return UIWidget::localSize();
}

UIWidget::Corners UILabel::worldCorners() {
  if (mShouldBeProcessed) ProcessText();
  return UIWidget::worldCorners();
}

void UILabel::MarkAsChanged() {
  MarkBoth();
  UIWidget::MarkAsChanged();
}

// Wraps and measures at mFontSize whatever the printed size, and widens the box instead. With font
// size 40, printed size 20 and a box 200 wide, mScale is 0.5 and the text wraps at 400, which
// covers 200 once scaled. mCalculatedSize is therefore in unscaled units.
void UILabel::ProcessText() {
  if (!mTrueTypeFont) return;
  mChanged = true;
  mShouldBeProcessed = false;
  mPrintedSize = std::abs(mFontSize);
  const auto regionWidth = static_cast<float>(mWidth);
  const auto regionHeight = static_cast<float>(mHeight);
  // Size 0 leaves here with an empty text, ahead of the division by mFontSize.
  if (mPrintedSize < 1) {
    transform().SetLocalScale(engine::Vector3::one());
    mProcessedText.clear();
    mScale = 1;
    return;
  }
  LayoutGlyphs glyphs(*mTrueTypeFont);
  glyphs.RequestAll(mText, mFontSize, mFontStyle);
  // Only ShrinkContent comes round again, one size smaller each time. As the glyph size stays
  // mFontSize, the one RequestAll above serves every pass.
  for (;;) {
    mScale = static_cast<float>(mPrintedSize) / static_cast<float>(mFontSize);
    int boxWidth = kUnbounded, boxHeight = kUnbounded;
    if (mOverflow != Overflow::ResizeFreely) {
      boxWidth = engine::Mathf::RoundToInt(regionWidth / mScale);
      if (mOverflow != Overflow::ResizeHeight)
        boxHeight = engine::Mathf::RoundToInt(regionHeight / mScale);
    }
    bool fits = true;
    // A box with neither width nor height gets the text unwrapped, and that counts as fitting.
    if (regionWidth > 0 || regionHeight > 0)
      fits = MVUITextHelper::WrapText(mText, &glyphs, mFontSize, mFontStyle, boxWidth, boxHeight,
                                      mMaxLineCount, mEncoding, mProcessedText);
    else
      mProcessedText = mText;
    mCalculatedSize = mProcessedText.empty()
                          ? engine::Vector2::zero()
                          : MVUITextHelper::CalculatePrintedSize(mProcessedText, &glyphs, mFontSize,
                                                                 mFontStyle, mEncoding);
    if (mOverflow == Overflow::ResizeFreely) {
      mWidth = engine::Mathf::RoundToInt(mCalculatedSize.x);
      mHeight = engine::Mathf::RoundToInt(mCalculatedSize.y);
      return;
    }
    if (mOverflow == Overflow::ResizeHeight) {
      mHeight = engine::Mathf::RoundToInt(mCalculatedSize.y);
      return;
    }
    // Stops at size 2 when nothing fits, keeping the size of the layout it made.
    if (mOverflow == Overflow::ShrinkContent && !fits && mPrintedSize > 2) {
      --mPrintedSize;
      continue;
    }
    return;
  }
}

void UILabel::ProcessAndRequest() {
  if (!mTrueTypeFont) return;
  ProcessText();
  // The characters are requested at the size OnFill will print. Without an active font, as after
  // OnDisable, only the layout is done.
  if (mActiveTTF)
    mActiveTTF->RequestCharactersInTexture(mText, usePrintedSize() ? mPrintedSize : mFontSize,
                                           mFontStyle);
}

void UILabel::SetActiveFont(const std::shared_ptr<engine::Font>& font) {
  // Keeps a second call with the same font from adding a second listener; null just detaches.
  if (font == mActiveTTF) return;
  if (mActiveTTF && mRebuiltListener) mActiveTTF->RemoveTextureRebuiltListener(mRebuiltListener);
  mRebuiltListener = 0;
  mActiveTTF = font;
  if (mActiveTTF)
    mRebuiltListener = mActiveTTF->AddTextureRebuiltListener(
        *this, [target = engine::Ref<UILabel>(this)](engine::Font&) {
          if (UILabel* l = target.get()) l->MarkAsChanged();
        });
}

void UILabel::AssumeNaturalSize() {
  if (!mTrueTypeFont) return;
  ProcessText();
  SetWidth(engine::Mathf::RoundToInt(mCalculatedSize.x));
  SetHeight(engine::Mathf::RoundToInt(mCalculatedSize.y));
}

void UILabel::MakePixelPerfect() {
  if (!mTrueTypeFont) {
    UIWidget::MakePixelPerfect();
    return;
  }
  engine::Transform& t = transform();
  t.SetLocalPosition(MVUITools::Round(t.localPosition()));
  t.SetLocalScale(engine::Vector3::one());
  if (mOverflow == Overflow::ResizeFreely) {
    AssumeNaturalSize();
    return;
  }
  const Overflow kept = mOverflow;
  // ShrinkContent is borrowed for one layout because it measures without writing mWidth or
  // mHeight; the real mode is put back before the box is touched. The box then only grows, never
  // below its minimum.
  mOverflow = Overflow::ShrinkContent;
  ProcessText();
  mOverflow = kept;
  const int minW = std::max(minWidth(), engine::Mathf::RoundToInt(mCalculatedSize.x));
  const int minH = std::max(minHeight(), engine::Mathf::RoundToInt(mCalculatedSize.y));
  if (mWidth < minW) SetWidth(minW);
  if (mHeight < minH) SetHeight(minH);
}

void UILabel::OnFill(FastList<engine::Vector3>& verts, FastList<engine::Vector2>& uvs,
                     FastList<engine::Color32>& cols) {
  if (!mTrueTypeFont) return;
  // The lists may already hold other vertices, so everything below moves only those from here on.
  const int start = verts.size;
  engine::Color col = mColor;
  col.a = finalAlpha();
  // Comes before the reads of mPrintedSize, mWidth and mScale, since it may run the layout that
  // sets them.
  const std::string& text = processedText();
  const bool printed = usePrintedSize();
  const int printSize = printed ? mPrintedSize : mFontSize;
  // Quads made at mFontSize are scaled afterwards, so the line width is divided first: 200 at
  // scale 0.5 becomes 400.
  const int lineWidth =
      printed ? mWidth : engine::Mathf::RoundToInt(static_cast<float>(mWidth) / mScale);
  LayoutGlyphs glyphs(*mTrueTypeFont);
  MVUITextHelper::Print(text, &glyphs, printSize, mFontStyle, engine::Color32(col), mEncoding,
                        AlignmentOf(mPivot), lineWidth, mPremultiply, verts, uvs, cols);

  const engine::Vector2 po = pivotOffset();
  const float dx = -po.x * static_cast<float>(mWidth);
  // Uses the height of the text, not of the box: pivot 0.5, scale 0.5 and a text height of 60 give
  // 15, while a width of 200 gives a dx of -100.
  const float dy = engine::Mathf::Round((1 - po.y) * mScale * mCalculatedSize.y);
  const bool unscaled = printed || mScale == 1;
  for (int32_t i = start; i < verts.size; ++i) {
    engine::Vector3& v = verts[i];
    if (unscaled) {
      v.x += dx;
      v.y += dy;
    } else {
      v.x = dx + v.x * mScale;
      v.y = v.y * mScale + dy;
    }
  }

  const int end = verts.size;
  const float ex = mEffectDistance.x, ey = mEffectDistance.y;
  if (mEffectStyle == Effect::Shadow) {
    ApplyShadow(verts, uvs, cols, start, end, ex, -ey);
  } else if (mEffectStyle == Effect::Outline) {
    // Each pass recolours its range as shadow and appends a clean copy, which the next pass takes
    // as its range. One quad at 0 to 4 thus grows to 20 vertices, with the text itself in the last
    // four.
    ApplyShadow(verts, uvs, cols, start, end, ex, -ey);
    int from = end, to = verts.size;
    ApplyShadow(verts, uvs, cols, from, to, -ex, ey);
    from = to;
    to = verts.size;
    ApplyShadow(verts, uvs, cols, from, to, ex, ey);
    from = to;
    to = verts.size;
    ApplyShadow(verts, uvs, cols, from, to, -ex, -ey);
  }
}

void UILabel::ApplyShadow(FastList<engine::Vector3>& verts, FastList<engine::Vector2>& uvs,
                          FastList<engine::Color32>& cols, int start, int end, float x, float y) {
  engine::Color c = mEffectColor;
  UIPane* pane = panelIfAny();
  // The shadow fades with both the label and its pane; without a pane that factor is 1.
  c.a *= mColor.a * (pane ? pane->alpha() : 1.0f);
  const engine::Color32 shadow(c);
  for (int i = start; i < end; ++i) {
    // By value: the appends may move the lists' storage.
    const engine::Vector3 v = verts[i];
    const engine::Vector2 u = uvs[i];
    const engine::Color32 k = cols[i];
    verts.Add(v);
    uvs.Add(u);
    cols.Add(k);
    verts[i] = engine::Vector3(v.x + x, v.y + y, v.z);
    cols[i] = shadow;
  }
}

int UILabel::CalculateOffsetToFit(const std::string& text) {
  if (!mTrueTypeFont) return 0;
  MVUITextHelper::FontGlyphs glyphs(*mTrueTypeFont);
  return MVUITextHelper::CalculateOffsetToFit(text, &glyphs, mFontSize, mFontStyle, mWidth);
}

void UILabel::OnStart() {
  // A cleared flag is turned into a limit of one line and then set, so mMaxLineCount alone decides
  // from here on.
  if (!mMultiline) {
    mMaxLineCount = 1;
    mMultiline = true;
  }
  // Read from the shader's name; OnFill hands the flag to Print for the vertex colours.
  mPremultiply = mMaterial && mMaterial->shader &&
                 mMaterial->shader->name().find("Premultiplied") != std::string::npos;
  if (mTrueTypeFont) mTrueTypeFont->RequestCharactersInTexture(mText, mFontSize, mFontStyle);
}

void UILabel::OnEnableCore() {
  UIWidget::OnEnableCore();
  SetActiveFont(mTrueTypeFont);
}

void UILabel::OnDisable() {
  // A disabled label hears of no texture rebuilds; OnEnableCore attaches it again.
  SetActiveFont(nullptr);
  UIWidget::OnDisable();
}

void UILabel::OnApplicationPause(bool paused) {
  // Marks mChanged alone, so the pause by itself asks for no new layout.
  if (paused) mChanged = true;
}

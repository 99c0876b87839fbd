#include "toolkit/widgets/ui_label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/math/mathf.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/text/utf8.h"
#include "frame/localization/ui_localization.h"

namespace {

constexpr float kUnbounded = 100000;

// Pen advance of a run of code points, kerning included; glyphs must have been requested.
float LineWidth(const engine::Font& font, std::u32string_view line, int size,
                engine::FontStyle style) {
  float width = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (auto info = font.GetCharacterInfo(line[i], size, style)) width += info->advance;
    if (i + 1 < line.size()) width += font.GetKerning(line[i], line[i + 1], size);
  }
  return width;
}

}  // namespace

void UILabel::Awake() {
  if (auto* localization = GetComponent<UILocalization>();
      localization && !localization->textTarget)
    BindLocalization(*localization, *this);
}

void UILabel::BindLocalization(UILocalization& localization, UILabel& label) {
  localization.textTarget = [target = engine::Ref<UILabel>(label)](const std::string& text) {
    if (UILabel* l = target.get()) l->SetText(text);
  };
}

void UILabel::SetText(const std::string& value) {
  if (value == mText) return;
  mText = value;
  MarkAsChanged();
}

void UILabel::SetFontSize(int value) {
  value = std::clamp(value, 0, kMaxFontSize);
  if (value == mFontSize) return;
  mFontSize = value;
  MarkAsChanged();
}

void UILabel::SetTrueTypeFont(std::shared_ptr<engine::Font> font) {
  if (font == mTrueTypeFont) return;
  mTrueTypeFont = std::move(font);
  MarkAsChanged();
}

void UILabel::SetColor(const engine::Color& value) {
  if (value == mColor) return;
  mColor = value;
  mChanged = true;
}

int UILabel::width() {
  if (mShouldBeProcessed) ProcessText();
  return mWidth;
}

int UILabel::height() {
  if (mShouldBeProcessed) ProcessText();
  return mHeight;
}

void UILabel::SetWidth(int value) {
  if (value == mWidth) return;
  mWidth = value;
  MarkAsChanged();
}

void UILabel::SetHeight(int value) {
  if (value == mHeight) return;
  mHeight = value;
  MarkAsChanged();
}

engine::Vector2 UILabel::printedSize() {
  if (mShouldBeProcessed) ProcessText();
  return mCalculatedSize;
}

const std::string& UILabel::processedText() {
  if (mShouldBeProcessed) ProcessText();
  return mProcessedText;
}

void UILabel::MarkAsChanged() {
  mShouldBeProcessed = true;
  mChanged = true;
}

void UILabel::Listen(const std::shared_ptr<engine::Font>& font) {
  if (font == mActiveTTF) return;
  if (mActiveTTF && rebuiltListener_) mActiveTTF->RemoveTextureRebuiltListener(rebuiltListener_);
  rebuiltListener_ = 0;
  mActiveTTF = font;
  if (mActiveTTF)
    rebuiltListener_ =
        mActiveTTF->AddTextureRebuiltListener([target = engine::Ref<UILabel>(this)](engine::Font&) {
          if (UILabel* l = target.get()) l->MarkAsChanged();
        });
}

void UILabel::ProcessText() {
  mShouldBeProcessed = false;
  mChanged = true;
  mProcessedText.clear();
  mCalculatedSize = engine::Vector2::zero();
  if (!mTrueTypeFont) mTrueTypeFont = engine::Font::Default();
  const std::shared_ptr<engine::Font>& font = mTrueTypeFont;
  if (!font || mFontSize < 1) return;
  Listen(font);
  if (mText.empty()) {
    ApplyResize();
    return;
  }
  font->RequestCharactersInTexture(mText, mFontSize, mFontStyle);

  const float boxWidth =
      mOverflow == Overflow::ResizeFreely || mWidth <= 0 ? kUnbounded : static_cast<float>(mWidth);
  const std::u32string text = engine::DecodeUtf8(mText);
  std::u32string out;
  float widest = 0;
  int lines = 0;
  size_t lineStart = 0;
  auto endLine = [&](size_t end) {
    std::u32string_view line(text.data() + lineStart, end - lineStart);
    widest = std::max(widest, LineWidth(*font, line, mFontSize, mFontStyle));
    out.append(line);
    ++lines;
  };
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == U'\n') {
      endLine(i);
      if (i < text.size()) out.push_back(U'\n');
      lineStart = i + 1;
      continue;
    }
    if (text[i] != U' ') continue;
    // Break before this word when the line up to the next space no longer fits.
    size_t next = i + 1;
    while (next < text.size() && text[next] != U' ' && text[next] != U'\n') ++next;
    std::u32string_view candidate(text.data() + lineStart, next - lineStart);
    if (i > lineStart && LineWidth(*font, candidate, mFontSize, mFontStyle) > boxWidth) {
      endLine(i);
      out.push_back(U'\n');
      lineStart = i + 1;
    }
  }
  mProcessedText = engine::EncodeUtf8(out);
  mCalculatedSize = engine::Vector2(widest, lines * font->GetLineHeight(mFontSize));
  ApplyResize();
}

void UILabel::ApplyResize() {
  if (mOverflow == Overflow::ResizeFreely) mWidth = engine::Mathf::RoundToInt(mCalculatedSize.x);
  if (mOverflow == Overflow::ResizeFreely || mOverflow == Overflow::ResizeHeight)
    mHeight = engine::Mathf::RoundToInt(mCalculatedSize.y);
}

void UILabel::OnStartCore() {
  ProcessText();
}

void UILabel::OnUpdateCore() {
  if (mShouldBeProcessed) ProcessText();
  const bool atlasChanged = mActiveTTF && mActiveTTF->atlasVersion() != textureVersion_;
  if (mChanged || atlasChanged) Rebuild();
}

void UILabel::Rebuild() {
  mChanged = false;
  auto* filter = GetComponent<engine::MeshFilter>();
  if (!filter) filter = sceneObject().AddComponent<engine::MeshFilter>();
  auto* renderer = GetComponent<engine::MeshRenderer>();
  if (!renderer) renderer = sceneObject().AddComponent<engine::MeshRenderer>();
  if (!filter->sharedMesh) filter->sharedMesh = std::make_shared<engine::Mesh>();
  engine::Mesh& mesh = *filter->sharedMesh;
  mesh.Clear();
  mesh.name = sceneObject().name + " (label)";
  const std::shared_ptr<engine::Font>& font = mActiveTTF;
  if (!font || mProcessedText.empty()) return;

  if (!texture_ || textureVersion_ != font->atlasVersion()) {
    texture_ = std::make_shared<engine::Texture>(font->atlas());
    texture_->name = font->name() + " atlas";
    textureVersion_ = font->atlasVersion();
  }
  if (!renderer->sharedMaterial)
    renderer->sharedMaterial =
        std::make_shared<engine::Material>(engine::Shader::Find(engine::Shader::kSpriteDefault));
  renderer->sharedMaterial->SetMainTexture(texture_);

  // The text block is centred on the object both ways; each line is centred on it too.
  const float lineHeight = font->GetLineHeight(mFontSize);
  const float ascent = font->GetAscent(mFontSize);
  const engine::Color32 colour(mColor);
  const std::u32string text = engine::DecodeUtf8(mProcessedText);
  float baseline = mCalculatedSize.y / 2 - ascent;
  size_t lineStart = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != U'\n') continue;
    std::u32string_view line(text.data() + lineStart, i - lineStart);
    float pen = -LineWidth(*font, line, mFontSize, mFontStyle) / 2;
    for (size_t k = 0; k < line.size(); ++k) {
      auto info = font->GetCharacterInfo(line[k], mFontSize, mFontStyle);
      if (!info) continue;
      if (info->width() > 0 && info->height() > 0) {
        const auto base = static_cast<uint32_t>(mesh.vertices.size());
        const float x0 = pen + info->minX, x1 = pen + info->maxX;
        const float y0 = baseline + info->minY, y1 = baseline + info->maxY;
        mesh.vertices.insert(mesh.vertices.end(),
                             {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
        mesh.uv.insert(mesh.uv.end(), {{info->uvMinX, info->uvMinY},
                                       {info->uvMinX, info->uvMaxY},
                                       {info->uvMaxX, info->uvMaxY},
                                       {info->uvMaxX, info->uvMinY}});
        mesh.colors.insert(mesh.colors.end(), 4, colour);
        mesh.triangles.insert(mesh.triangles.end(),
                              {base, base + 1, base + 2, base, base + 2, base + 3});
      }
      pen += info->advance;
      if (k + 1 < line.size()) pen += font->GetKerning(line[k], line[k + 1], mFontSize);
    }
    baseline -= lineHeight;
    lineStart = i + 1;
  }
}

void UILabel::OnDestroyCore() {
  Listen(nullptr);
}

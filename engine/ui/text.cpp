/*
 * Lays a string out into lines and emits a textured quad for each glyph that has an area. Decoded
 * text is split at newlines, optionally word-wrapped, and cached together with the inputs it was
 * made from. Line counts, preferred sizes and mesh building all go through that cache, so an
 * unchanged label is not wrapped again. Atlas textures are shared by labels using the same font
 * and refilled when the atlas version differs.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/text/glyph_measure.h"
#include "engine/text/utf8.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

namespace engine::ui {
namespace {

std::shared_ptr<Material> TextMaterial() {
  // The glyph atlas is white with coverage in alpha: the text shader takes the colour
  // from the vertices; the sprite shader (texture times colour) gives the same pixels.
  static std::shared_ptr<Material> material = [] {
    auto shader = Shader::Find(Shader::kUnlitText);
    if (!shader) shader = Shader::Find(Shader::kSpriteDefault);
    return std::make_shared<Material>(shader);
  }();
  return material;
}

// One texture per font atlas, refreshed when the atlas changes.
struct AtlasTexture {
  std::weak_ptr<Font> font;
  std::shared_ptr<Texture> texture;
  uint64_t version = 0;
};

const Texture* AtlasTextureOf(const std::shared_ptr<Font>& font) {
  static std::unordered_map<const Font*, AtlasTexture> cache;
  // Entries of dead fonts go first: the key is a bare address that a later font could be given
  // again.
  std::erase_if(cache, [](const auto& entry) { return entry.second.font.expired(); });
  AtlasTexture& entry = cache[font.get()];
  // Also true for a just-created entry, whose empty weak pointer locks to null.
  if (entry.font.lock() != font) entry = AtlasTexture{font, nullptr, 0};
  const Image& atlas = font->atlas();
  if (!entry.texture || entry.version != font->atlasVersion()) {
    // With an equal size the pixels are replaced and the Texture object stays. Another size needs
    // a new object, so callers should fetch the pointer anew rather than keep it.
    if (entry.texture && entry.texture->width() == atlas.width() &&
        entry.texture->height() == atlas.height()) {
      entry.texture->SetPixels32(atlas.GetPixels32());
      entry.texture->Apply();
    } else {
      entry.texture = std::make_shared<Texture>(atlas);
      entry.texture->name = font->name() + " atlas";
    }
    entry.version = font->atlasVersion();
  }
  return entry.texture.get();
}

}  // namespace

// A setting that affects line breaking has to be stored here and compared in CurrentLayout, or a
// change to it would leave stale lines.
struct Text::Layout {
  // Inputs the lines were made from.
  std::string text;
  const Font* font = nullptr;
  int fontSize = 0;
  FontStyle style = FontStyle::Normal;
  HorizontalWrapMode wrap = HorizontalWrapMode::Wrap;
  float width = -1;
  bool valid = false;
  // Results.
  std::vector<std::u32string> lineCodes;
  std::vector<std::string> lines;
  std::vector<float> widths;
  float maxUnwrappedWidth = 0;
};

Text::Text() : layout_(std::make_unique<Layout>()) {}

Text::~Text() = default;

std::shared_ptr<Font> Text::fontForRendering() const {
  return font ? font : Font::Default();
}

namespace {

// Greedy word wrap of one paragraph. A word wider than the width is broken between
// characters when the width is positive.
void WrapParagraph(const GlyphMeasure& measure, const std::u32string& paragraph, float width,
                   std::vector<std::u32string>& out) {
  // Splitting at each blank keeps empty words, so a run of blanks survives rejoining: "a", "", "b"
  // becomes "a", two spaces, "b". Tabs come back as spaces.
  std::vector<std::u32string> words;
  std::u32string word;
  for (char32_t c : paragraph) {
    if (c == U' ' || c == U'\t') {
      words.push_back(word);
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  words.push_back(word);

  std::u32string line;
  bool lineHasWord = false;
  for (const std::u32string& w : words) {
    std::u32string candidate = lineHasWord ? line + U' ' + w : w;
    if (!lineHasWord || measure.Width(candidate) <= width) {
      line = candidate;
      lineHasWord = true;
    } else {
      out.push_back(line);
      line = w;
    }
    // Break a word that alone is wider than the line.
    while (width > 0 && line.size() > 1 && measure.Width(line) > width) {
      // One character is taken even when none fits, so the line shrinks on each pass and the loop
      // ends. With 20-wide characters and width 50, "abcde" yields "ab" and "cd"; "e" stays as the
      // current line, which the next word may join.
      size_t fit = 1;
      while (fit < line.size() &&
             measure.Width(std::u32string_view(line).substr(0, fit + 1)) <= width)
        ++fit;
      out.push_back(line.substr(0, fit));
      line = line.substr(fit);
    }
  }
  out.push_back(line);
}

}  // namespace

// Const, yet it rewrites the object behind layout_: a reference handed out by lines() shows new
// content after the next recomputation.
const Text::Layout& Text::CurrentLayout() const {
  Layout& l = *layout_;
  std::shared_ptr<Font> f = fontForRendering();
  RectTransform* rt = rectTransform();
  float width = rt ? rt->rect().width : 0.0f;
  if (l.valid && l.text == text && l.font == f.get() && l.fontSize == fontSize &&
      l.style == fontStyle && l.wrap == horizontalOverflow && l.width == width)
    return l;
  l.text = text;
  l.font = f.get();
  l.fontSize = fontSize;
  l.style = fontStyle;
  l.wrap = horizontalOverflow;
  l.width = width;
  // Set before the early return so that an empty result is cached as well.
  l.valid = true;
  l.lineCodes.clear();
  l.lines.clear();
  l.widths.clear();
  l.maxUnwrappedWidth = 0;
  if (!f || fontSize < 1 || text.empty()) return l;

  GlyphMeasure measure(*f, fontSize, fontStyle);
  measure.Request(text);
  std::u32string all = DecodeUtf8(text);
  std::u32string paragraph;
  auto flush = [&] {
    // Measured before wrapping, which keeps preferredWidth independent of the rectangle.
    l.maxUnwrappedWidth = std::max(l.maxUnwrappedWidth, measure.Width(paragraph));
    if (horizontalOverflow == HorizontalWrapMode::Wrap)
      WrapParagraph(measure, paragraph, width, l.lineCodes);
    else
      l.lineCodes.push_back(paragraph);
    paragraph.clear();
  };
  for (char32_t c : all) {
    if (c == U'\r') continue;
    if (c == U'\n')
      flush();
    else
      paragraph.push_back(c);
  }
  // Closes the last paragraph, which no newline follows. Text ending in a newline therefore gets
  // an empty last line: "a\n" makes two.
  flush();
  for (auto& line : l.lineCodes) {
    l.lines.push_back(EncodeUtf8(line));
    l.widths.push_back(measure.Width(line));
  }
  return l;
}

int Text::lineCount() const {
  return static_cast<int>(CurrentLayout().lines.size());
}

const std::vector<std::string>& Text::lines() const {
  return CurrentLayout().lines;
}

float Text::preferredHeight() const {
  std::shared_ptr<Font> f = fontForRendering();
  if (!f || fontSize < 1) return 0;
  return static_cast<float>(lineCount()) * GlyphMeasure(*f, fontSize).lineHeight() * lineSpacing;
}

float Text::preferredWidth() const {
  return CurrentLayout().maxUnwrappedWidth;
}

const Texture* Text::mainTexture() const {
  std::shared_ptr<Font> f = fontForRendering();
  return f ? AtlasTextureOf(f) : nullptr;
}

std::shared_ptr<Material> Text::materialForRendering() const {
  return material ? material : TextMaterial();
}

void Text::PopulateMesh(UiMesh& mesh) const {
  RectTransform* rt = rectTransform();
  std::shared_ptr<Font> f = fontForRendering();
  if (!rt || !f || fontSize < 1) return;
  const Layout& l = CurrentLayout();
  if (l.lines.empty()) return;
  // A rebuilt atlas may have dropped glyphs of other labels; ask again (free when present).
  GlyphMeasure measure(*f, fontSize, fontStyle);
  measure.Request(text);

  Rect r = rt->rect();
  float lineHeight = measure.lineHeight() * lineSpacing;
  size_t shown = l.lines.size();
  if (verticalOverflow == VerticalWrapMode::Truncate && lineHeight > 0)
    shown = std::min(
        shown, static_cast<size_t>(std::max(0.0f, std::floor(r.height / lineHeight + 1e-4f))));
  if (shown == 0) return;

  int a = static_cast<int>(alignment);
  // TextAnchor values are row * 3 + column: MiddleRight, 5, gives row 1 and column 2.
  int row = a / 3, column = a % 3;
  float block = static_cast<float>(shown) * lineHeight;
  // Here y grows upward and lines are placed downward from top. The block holds just the shown
  // lines, so truncated text is aligned by what remains.
  float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + block / 2 : r.yMin() + block;
  Color32 c(color);
  for (size_t i = 0; i < shown; ++i) {
    float lineTop = top - static_cast<float>(i) * lineHeight;
    // The glyphs' extent (ascent to descent) sits in the middle of the line's box.
    float baseline = measure.CenteredBaseline(lineTop - lineHeight / 2);
    float w = l.widths[i];
    float left = column == 0 ? r.xMin() : column == 1 ? r.center().x - w / 2 : r.xMax() - w;
    measure.ForEachGlyph(l.lineCodes[i], [&](char32_t, const CharacterInfo& g, float pen) {
      if (g.width() <= 0 || g.height() <= 0) return;
      float x = left + pen;
      // Corners and uvs share one order, bottom-left, top-left, top-right, bottom-right; change
      // them together.
      Vector3 corners[4] = {
          Vector3(x + g.minX, baseline + g.minY, 0), Vector3(x + g.minX, baseline + g.maxY, 0),
          Vector3(x + g.maxX, baseline + g.maxY, 0), Vector3(x + g.maxX, baseline + g.minY, 0)};
      Vector2 uvs[4] = {Vector2(g.uvMinX, g.uvMinY), Vector2(g.uvMinX, g.uvMaxY),
                        Vector2(g.uvMaxX, g.uvMaxY), Vector2(g.uvMaxX, g.uvMinY)};
      mesh.AddQuad(corners, uvs, c);
    });
  }
}

}  // namespace engine::ui

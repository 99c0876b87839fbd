/*
 * Turns a string into one mesh of glyph quads, with the font atlas as its main texture. Rebuild
 * does the work: it requests the glyphs first, since metrics and uvs can be read only for glyphs
 * in the atlas, then measures the lines, then places the quads. The atlas is shared with the
 * font's other users, so LateUpdate compares its version with the one last built from and rebuilds
 * when they differ.
 */
#include "engine/text/text_mesh.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/text/utf8.h"

namespace engine {

void TextMesh::SetText(const std::string& value) {
  // Equal text is skipped only after a build has found a font; before that even an empty string
  // must go through Rebuild to create the components.
  if (value == text && activeFont_) return;
  text = value;
  Rebuild();
}

void TextMesh::LateUpdate() {
  if (activeFont_ && activeFont_->atlasVersion() != atlasVersion_) Rebuild();
}

Bounds TextMesh::bounds() const {
  if (auto* renderer = GetComponent<MeshRenderer>()) return renderer->bounds();
  return Bounds(transform().position(), Vector3());
}

void TextMesh::Rebuild() {
  auto* filter = GetComponent<MeshFilter>();
  if (!filter) filter = sceneObject().AddComponent<MeshFilter>();
  auto* renderer = GetComponent<MeshRenderer>();
  if (!renderer) renderer = sceneObject().AddComponent<MeshRenderer>();
  if (!filter->sharedMesh) filter->sharedMesh = std::make_shared<Mesh>();
  Mesh& mesh = *filter->sharedMesh;
  mesh.Clear();
  mesh.name = sceneObject().name + " (text)";
  activeFont_ = font ? font : Font::Default();
  if (!activeFont_) return;
  Font& f = *activeFont_;
  f.RequestCharactersInTexture(text, fontSize);
  // Read after the request, which may itself change the atlas; an earlier value would make
  // LateUpdate rebuild once more.
  atlasVersion_ = f.atlasVersion();
  // The name carries the atlas version, so rebuilding with new text but an unchanged atlas keeps
  // the same texture object.
  if (!texture_ || texture_->name != f.name() + " atlas " + std::to_string(atlasVersion_)) {
    texture_ = std::make_shared<Texture>(f.atlas());
    texture_->name = f.name() + " atlas " + std::to_string(atlasVersion_);
  }
  if (!renderer->sharedMaterial)
    renderer->sharedMaterial = std::make_shared<Material>(Shader::Find(Shader::kSpriteDefault));
  renderer->sharedMaterial->SetMainTexture(texture_);

  // Lines and their pen widths first: the anchor needs the block's size.
  const std::u32string codePoints = DecodeUtf8(text);
  // Starts with one line, so empty text still has a height; a trailing newline adds an empty line
  // to the block.
  std::vector<std::u32string> lines(1);
  for (char32_t c : codePoints) {
    if (c == U'\n')
      lines.emplace_back();
    else
      lines.back().push_back(c);
  }
  std::vector<float> widths;
  float widest = 0;
  for (const std::u32string& line : lines) {
    float w = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      if (auto info = f.GetCharacterInfo(line[i], fontSize)) w += info->advance;
      if (i + 1 < line.size()) w += f.GetKerning(line[i], line[i + 1], fontSize);
    }
    widths.push_back(w);
    widest = std::max(widest, w);
  }
  const float lineHeight = f.GetLineHeight(fontSize);
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  // LowerCenter is 7: 7 % 3 = 1 is the centre column, 7 / 3 = 2 the lower row.
  const int column = static_cast<int>(anchor) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(anchor) / 3;     // 0 upper, 1 middle, 2 lower
  // Height of the block's top edge above the object's origin, in font pixels: a block 80 high
  // gives 0, 40 or 80.
  const float top = row == 0 ? 0 : (row == 1 ? blockHeight / 2 : blockHeight);
  const Color32 colour(color);
  const float s = characterSize;
  float baseline = top - f.GetAscent(fontSize);
  for (size_t l = 0; l < lines.size(); ++l) {
    const std::u32string& line = lines[l];
    float pen = column == 0 ? 0 : (column == 1 ? -widths[l] / 2 : -widths[l]);
    for (size_t k = 0; k < line.size(); ++k) {
      auto info = f.GetCharacterInfo(line[k], fontSize);
      if (!info) continue;
      if (info->width() > 0 && info->height() > 0) {
        // Indices count through the whole mesh: the second quad has base 4 and the triangles 4, 5,
        // 6 and 4, 6, 7.
        const auto base = static_cast<uint32_t>(mesh.vertices.size());
        const float x0 = (pen + info->minX) * s, x1 = (pen + info->maxX) * s;
        const float y0 = (baseline + info->minY) * s, y1 = (baseline + info->maxY) * s;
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
      if (k + 1 < line.size()) pen += f.GetKerning(line[k], line[k + 1], fontSize);
    }
    baseline -= lineHeight;
  }
}

}  // namespace engine

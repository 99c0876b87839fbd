/*
 * Keeps one list of font and material pairs for the whole process. Get finds or adds a pair, and
 * both it and SyncAll pass through Sync, which touches the texture only when the atlas version has
 * changed. Fonts are held weakly, so the list does not keep them alive.
 */
#include "toolkit/widgets/ui_font_material.h"

#include <vector>

#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace {

struct Entry {
  std::weak_ptr<engine::Font> font;
  const engine::Font* key = nullptr;
  std::shared_ptr<engine::Material> material;
  uint64_t version = 0;
};

std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

void Sync(Entry& e, const engine::Font& font) {
  if (e.version == font.atlasVersion()) return;
  e.version = font.atlasVersion();
  const engine::Image& atlas = font.atlas();
  std::shared_ptr<engine::Texture> texture = e.material->mainTexture();
  // At equal size the pixels go into the existing texture object, so the material needs no new
  // one.
  if (texture && texture->width() == atlas.width() && texture->height() == atlas.height()) {
    texture->SetPixels32(atlas.GetPixels32());
    texture->Apply();
    return;
  }
  texture = std::make_shared<engine::Texture>(atlas);
  texture->name = font.name() + " atlas";
  e.material->SetMainTexture(std::move(texture));
}

}  // namespace

// The result refers into the list, which a later call for another font may move or shorten; copy
// the pointer to keep it.
const std::shared_ptr<engine::Material>& UIFontMaterial::Get(
    const std::shared_ptr<engine::Font>& font) {
  static const std::shared_ptr<engine::Material> none;
  if (!font) return none;
  std::vector<Entry>& entries = Entries();
  for (Entry& e : entries) {
    // The address is a quick filter; the lock proves that the entry belongs to this font and not
    // to a dead one at the same address.
    if (e.key != font.get() || e.font.lock() != font) continue;
    Sync(e, *font);
    return e.material;
  }
  // Drop the entries of fonts that are gone: their address may be the new font's.
  std::erase_if(entries, [](const Entry& e) { return e.font.expired(); });
  Entry e;
  e.font = font;
  e.key = font.get();
  e.material = std::make_shared<engine::Material>(engine::Shader::Find(engine::Shader::kUnlitText));
  e.material->name = font->name();
  Sync(e, *font);
  entries.push_back(std::move(e));
  return entries.back().material;
}

void UIFontMaterial::SyncAll() {
  for (Entry& e : Entries())
    if (std::shared_ptr<engine::Font> font = e.font.lock()) Sync(e, *font);
}

void UIFontMaterial::ResetForTests() {
  Entries().clear();
}

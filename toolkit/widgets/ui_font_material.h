// One material per font for the widget toolkit's labels: the "Unlit/Text" shader over a
// texture of the font's glyph atlas. Every label of a font shares it, so their quads batch
// into one draw call. The texture follows the atlas: its pixels are copied again whenever
// the atlas changes (a new texture object when the atlas grew).
#pragma once

#include <memory>

#include "engine/render/material.h"
#include "engine/text/font.h"

class UIFontMaterial {
 public:
  // The font's material, made at the first call; none for no font.
  static const std::shared_ptr<engine::Material>& Get(const std::shared_ptr<engine::Font>& font);
  // Brings every material's texture up to date with its font's atlas. The panes call it
  // once per frame, before drawing.
  static void SyncAll();
  // Forgets every material (tests start each world afresh).
  static void ResetForTests();
};

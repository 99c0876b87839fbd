// TextMesh: world text. Lines split at "\n", laid out in a dynamic font and drawn through
// a MeshFilter and MeshRenderer on the same object (added when missing). SetText builds
// the mesh at once, so a caller can read the renderer's bounds right after it, as a word
// wrapper measuring word by word must.
#pragma once

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/text/font.h"

namespace engine {

class Texture;

enum class TextMeshAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8
};

class TextMesh : public Behaviour {
 public:
  // Scene fields; change them in code through SetText or call Rebuild after.
  std::string text;
  std::shared_ptr<Font> font;  // none: the engine's default font
  int fontSize = 32;
  float characterSize = 1.0f;  // world units per font pixel
  TextMeshAnchor anchor = TextMeshAnchor::UpperLeft;
  Color color = Color::white();

  void SetText(const std::string& value);
  void Rebuild();
  // World-space box of the drawn glyphs; an empty box at the object without any.
  Bounds bounds() const;

  void Awake() override { Rebuild(); }
  void LateUpdate() override;

 private:
  uint64_t atlasVersion_ = 0;
  std::shared_ptr<Font> activeFont_;
  std::shared_ptr<Texture> texture_;
};

}  // namespace engine

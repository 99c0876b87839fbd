// UITextWrap: breaks the text of the TextMesh on its object into lines no wider than
// m_maxWidth world units, at blanks, line feeds and tabs; a word wider than that stands on
// its own line. It switches itself off at creation unless m_disableWhilePlaying is cleared.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class TextMesh;
}

class UITextWrap : public engine::Behaviour {
 public:
  float m_maxWidth = 0;
  bool m_disableWhilePlaying = true;
  engine::Ref<engine::TextMesh> m_textMesh;
  float m_lastMaxWidth = 0;
  std::string m_wrappedText;

  float MaxWidth() const { return m_maxWidth; }
  float TextWidth() const;
  float TextHeight() const;

  void Awake() override;
  void Update() override;

 private:
  float WidthOf(const std::string& text);
};

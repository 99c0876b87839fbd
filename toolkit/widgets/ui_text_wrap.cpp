/*
 * Re-breaks the attached mesh's text, word by word, whenever that text or the width limit changes.
 * The mesh itself serves as the ruler: WidthOf overwrites its text to measure it, so Update copies
 * the source first and writes the joined lines back at the end.
 */
#include "toolkit/widgets/ui_text_wrap.h"

#include <vector>

#include "engine/text/text_mesh.h"

namespace {

std::string Trim(const std::string& s) {
  const char* blanks = " \t\n\r\f\v";
  const size_t begin = s.find_first_not_of(blanks);
  if (begin == std::string::npos) return "";
  return s.substr(begin, s.find_last_not_of(blanks) - begin + 1);
}

}  // namespace

void UITextWrap::Awake() {
  m_textMesh = GetComponent<engine::TextMesh>();
  if (m_disableWhilePlaying) SetEnabled(false);
}

float UITextWrap::TextWidth() const {
  return m_textMesh ? m_textMesh->bounds().size().x : 0.0f;
}

float UITextWrap::TextHeight() const {
  return m_textMesh ? m_textMesh->bounds().size().y : 0.0f;
}

float UITextWrap::WidthOf(const std::string& text) {
  m_textMesh->SetText(text);
  return m_textMesh->bounds().size().x;
}

void UITextWrap::Update() {
  engine::TextMesh* mesh = m_textMesh.get();
  if (!mesh) return;
  // After a pass the mesh holds the wrapped output, so equality with m_wrappedText means no new
  // text has been set since.
  if (mesh->text == m_wrappedText && m_maxWidth == m_lastMaxWidth) return;
  const std::string source = mesh->text;
  m_wrappedText.clear();
  std::vector<std::string> pieces(1);
  for (char c : source) {
    // Line feeds split like blanks, so breaks from an earlier wrap vanish and the words flow again
    // under a new limit.
    if (c == ' ' || c == '\n' || c == '\t')
      pieces.emplace_back();
    else
      pieces.back().push_back(c);
  }
  // Measured between two letters: if "x x" is 14 wide and "xx" 10, a blank counts 4.
  const float blank = WidthOf("x x") - WidthOf("xx");
  auto flush = [this](const std::string& line) {
    if (!m_wrappedText.empty()) m_wrappedText += '\n';
    m_wrappedText += line;
  };
  std::string line;
  float lineWidth = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const std::string word = Trim(pieces[i]);
    const float w = WidthOf(word);
    if (i == 0) {
      line = word;
      lineWidth = w;
    } else if (m_maxWidth >= lineWidth + w) {
      if (lineWidth > 0) {
        line += ' ';
        lineWidth += blank;
      }
      line += word;
      lineWidth += w;
    } else {
      flush(line);
      line = word;
      lineWidth = w;
    }
  }
  if (lineWidth > 0) flush(line);
  mesh->SetText(m_wrappedText);
  m_lastMaxWidth = m_maxWidth;
}

// The sprite-strip editor's export records and their XML form, the strip configuration
// file the app reads. String properties left as none are not written.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace SpriteStripEditor {
class StringWriterWithEncoding;
}

namespace SpriteStripEditor::Data::Export {

struct TextureHandle {
  std::optional<std::string> Name;   // "name"
  std::optional<std::string> Value;  // "value"
};

// One frame of a strip: where it lies on its atlas page (y from the top) and how it was trimmed.
struct Rectangle {
  std::optional<std::string> TextureHandle;     // "textureHandle"
  int X = 0;                                    // "x"
  int Y = 0;                                    // "y"
  int Width = 0;                                // "width"
  int Height = 0;                               // "height"
  int XTrim = 0;                                // "trimX"
  int YTrim = 0;                                // "trimY"
  int WTrim = 0;                                // "trimWidth"
  int HTrim = 0;                                // "trimHeight"
  std::optional<std::string> SpriteaAssetName;  // "spriteAssetName"
};

struct SpriteStrip {
  std::optional<std::string> Name;  // "name"
  int FrameTime = 0;                // "frameTime", milliseconds
  int PivotX = 0;                   // "pivotX"
  int PivotY = 0;                   // "pivotY"
  bool CenterOrigin = false;        // "centerOrigin"
  std::vector<Rectangle> Rectangles;
  float ScaleOverride = 0.0f;  // editor only: never written
};

struct SpriteDatabase {
  std::vector<TextureHandle> Textures;
  std::vector<SpriteStrip> Strips;

  // Writes the whole document, its declaration naming the writer's encoding. The text
  // itself is always UTF-8.
  void WriteXml(StringWriterWithEncoding& writer) const;
  void WriteXml(std::ostream& out, std::string_view encoding) const;
};

}  // namespace SpriteStripEditor::Data::Export

// How the editor cuts a strip's frames: one image per frame, or cells of one grid image.
#pragma once

namespace SpriteStripEditor::Data {

enum class SpriteStripDefinitionMode { ImageCollection = 0, Grid = 1 };

}  // namespace SpriteStripEditor::Data

// Writes short labelled test clips (mp4) with FFmpeg's encoder: every frame shows its label
// and frame number, and carries the frame number in a strip of blocks that tests read back.
#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/render/image.h"

namespace engine {

struct TestClipSpec {
  // Both must be even and at least 16 (the chroma planes are half size).
  int width = 320;
  int height = 240;
  int fps = 30;
  int frameCount = 30;
  // The background of every frame, so a sampled pixel tells clips apart.
  Color32 baseColor = Color32(200, 60, 40, 255);
  // Drawn in the middle of each frame above the frame number; may be empty.
  std::string label;
};

// The codec WriteTestClip uses: "libx264" (H.264) where FFmpeg was built with it, else
// "mpeg4" (MPEG-4 part 2); empty when neither encoder exists.
std::string TestClipCodecName();

// Writes the clip to `path` (parent folders are created). The file appears only when
// complete: it is written beside the path and renamed into place. Encoding is single-
// threaded and bit-exact, so the same spec gives the same bytes with the same FFmpeg
// build. Returns false, with an error log, for a bad spec or an FFmpeg failure.
bool WriteTestClip(const std::string& path, const TestClipSpec& spec);

// The picture of frame `frameIndex` as WriteTestClip encodes it (row 0 at the bottom).
Image RenderTestClipFrame(const TestClipSpec& spec, int frameIndex);

// The frame number carried by the block strip along the top edge of a decoded frame
// (row 0 at the bottom, as textures hold it); -1 when the strip is not readable.
int ReadTestClipFrameNumber(const Image& frame);

}  // namespace engine

/*
 * Writes test clips whose frames carry their own number, and reads that number back from a
 * picture. RenderFrame paints a plain background, a strip of black and white cells along the top
 * that holds the frame index in binary, and text when a font is available. WriteTestClip encodes
 * these pictures into an mp4, while ReadTestClipFrameNumber samples the strip. Both sides take the
 * layout from StripHeight and CellStart, so it must change for both together. A clip is built
 * under a temporary name and renamed when complete.
 */
#include "engine/video/video_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/log.h"
#include "engine/text/font.h"
#include "engine/text/glyph_measure.h"
#include "engine/text/utf8.h"
#include "engine/video/ffmpeg_support.h"

namespace engine {
namespace {

// The strip: a white start cell, twelve bit cells (most significant first), a black end cell.
constexpr int kStripCells = 14;
// Also sets the limit in CheckSpec: 1 << 12 is 4096, so a clip holds at most 4095 frames.
constexpr int kStripBits = 12;

// An eighth of the height, rounded down to an even number but at least 8: a height of 90 gives 10,
// and 50 gives 8.
int StripHeight(int height) {
  return std::max(8, height / 8) & ~1;
}

// Multiplying before dividing spreads the remainder over the cells. At width 100, cells 6 and 7
// start at 42 and 50, and the end of the last cell is exactly 100.
int CellStart(int cell, int width) {
  return cell * width / kStripCells;
}

// The upper bounds are exclusive, so neighbouring cells share no column. The rectangle is clipped
// to the image.
void FillRect(Image& image, int x0, int y0, int x1, int y1, Color32 color) {
  x0 = std::max(0, x0);
  y0 = std::max(0, y0);
  x1 = std::min(image.width(), x1);
  y1 = std::min(image.height(), y1);
  for (int y = y0; y < y1; ++y) {
    Color32* row = image.data() + static_cast<size_t>(y) * image.width();
    std::fill(row + x0, row + x1, color);
  }
}

// Weighted brightness from 0 to 255, with green counting most.
float Luma(Color32 c) {
  return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// Draws one line of text centred on (centreX, baselineY) by blending glyph coverage.
void DrawText(Image& image, Font& font, const std::string& text, int size, int centreX,
              int baselineY, Color32 color) {
  GlyphMeasure measure(font, size);
  measure.Request(text);
  const Image& atlas = font.atlas();
  std::u32string codePoints = DecodeUtf8(text);
  const float left = centreX - measure.Width(codePoints) / 2;
  measure.ForEachGlyph(codePoints, [&](char32_t, const CharacterInfo& info, float pen) {
    int gw = static_cast<int>(std::lround(info.width()));
    int gh = static_cast<int>(std::lround(info.height()));
    // The glyph's UV corner is a fraction of the atlas size: 0.25 in an atlas 512 wide is column
    // 128.
    int ax = static_cast<int>(std::lround(info.uvMinX * atlas.width()));
    int ay = static_cast<int>(std::lround(info.uvMinY * atlas.height()));
    int ox = static_cast<int>(std::lround(left + pen + info.minX));
    int oy = baselineY + static_cast<int>(std::lround(info.minY));
    for (int y = 0; y < gh; ++y) {
      for (int x = 0; x < gw; ++x) {
        int px = ox + x, py = oy + y;
        // Clipped pixel by pixel, so a label wider than the picture is cut off at its edges.
        if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) continue;
        int coverage = atlas.GetPixel(ax + x, ay + y).a;
        if (coverage == 0) continue;
        Color32& dst = image.data()[static_cast<size_t>(py) * image.width() + px];
        auto mix = [coverage](uint8_t a, uint8_t b) {
          // Adding 127 rounds to the nearest value. Full coverage gives exactly the text colour;
          // white over black at coverage 128 gives 128.
          return static_cast<uint8_t>((a * (255 - coverage) + b * coverage + 127) / 255);
        };
        dst = Color32(mix(dst.r, color.r), mix(dst.g, color.g), mix(dst.b, color.b), 255);
      }
    }
  });
}

bool CheckSpec(const TestClipSpec& spec, const std::string& path) {
  auto bad = [&](const char* why) {
    Log::Error("WriteTestClip " + path + ": " + why);
    return false;
  };
  if (spec.width < 16 || spec.height < 16 || spec.width > 4096 || spec.height > 4096)
    return bad("width and height must be 16 to 4096");
  // The clip is encoded as YUV 4:2:0, which stores colour at half the width and half the height.
  if (spec.width % 2 != 0 || spec.height % 2 != 0) return bad("width and height must be even");
  if (spec.fps < 1 || spec.fps > 240) return bad("fps must be 1 to 240");
  if (spec.frameCount < 1 || spec.frameCount >= (1 << kStripBits))
    return bad("frame count must be 1 to 4095");
  return true;
}

struct OutputCloser {
  void operator()(AVFormatContext* oc) const {
    // Freeing the context does not close its file, so an early return relies on this. After a
    // successful write the file is already closed and pb is null.
    if (oc->pb) avio_closep(&oc->pb);
    avformat_free_context(oc);
  }
};

// Sends one frame (or the flush when `frame` is null) and writes every packet it yields.
int EncodeAndWrite(AVCodecContext* codec, AVFrame* frame, AVFormatContext* oc, AVStream* stream,
                   AVPacket* packet) {
  int rc = avcodec_send_frame(codec, frame);
  if (rc < 0) return rc;
  for (;;) {
    rc = avcodec_receive_packet(codec, packet);
    // Neither is a failure: EAGAIN asks for another frame, EOF ends the flush.
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return 0;
    if (rc < 0) return rc;
    // One frame each, so the container knows the last frame's length and the clip's rate.
    if (packet->duration <= 0) packet->duration = 1;
    // Writing the header may change the stream's time base. Frame 3 at 1/30 becomes 1536 if the
    // stream counts in 1/15360.
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    rc = av_interleaved_write_frame(oc, packet);
    if (rc < 0) return rc;
  }
}

// The font of one clip's labels: private to the caller, so clips can be written from any
// thread. None when the default font file is missing.
std::shared_ptr<Font> LoadLabelFont() {
  static const std::string kFontPath = Font::kDefaultFontPath;
  return std::filesystem::exists(kFontPath) ? Font::Load(kFontPath) : nullptr;
}

Image RenderFrame(const TestClipSpec& spec, int frameIndex, Font* font) {
  const int w = spec.width, h = spec.height;
  Color32 base = spec.baseColor;
  base.a = 255;
  Image image(w, h, base);

  const int strip = StripHeight(h);
  const Color32 white(255, 255, 255, 255), black(0, 0, 0, 255);
  for (int cell = 0; cell < kStripCells; ++cell) {
    bool on;
    if (cell == 0) {
      on = true;
    } else if (cell == kStripCells - 1) {
      on = false;
    } else {
      // Cell 1 holds bit 11 and cell 12 holds bit 0, so index 5 turns cells 10 and 12 white.
      on = ((frameIndex >> (kStripBits - cell)) & 1) != 0;
    }
    // Row 0 is at the bottom, so these rows are the top of the picture.
    FillRect(image, CellStart(cell, w), h - strip, CellStart(cell + 1, w), h, on ? white : black);
  }

  if (font) {
    Color32 ink = Luma(base) > 128 ? black : white;
    // At height 240 the strip takes 30 rows, the text size is 35, and the baselines are 116 for
    // the label and 70 for the number.
    int size = std::max(8, (h - strip) / 6);
    int middle = (h - strip) / 2;
    if (!spec.label.empty())
      DrawText(image, *font, spec.label, size, w / 2, middle + size / 3, ink);
    DrawText(image, *font, "#" + std::to_string(frameIndex), size, w / 2, middle - size, ink);
  }
  return image;
}

}  // namespace

std::string TestClipCodecName() {
  if (avcodec_find_encoder_by_name("libx264")) return "libx264";
  if (avcodec_find_encoder(AV_CODEC_ID_MPEG4)) return "mpeg4";
  return "";
}

Image RenderTestClipFrame(const TestClipSpec& spec, int frameIndex) {
  return RenderFrame(spec, frameIndex, LoadLabelFont().get());
}

// Returns -1 when the picture is too small, a marker cell is wrong or a sample is neither clearly
// light nor dark. The white start and black end cells rule out a picture of one plain colour.
int ReadTestClipFrameNumber(const Image& frame) {
  const int w = frame.width(), h = frame.height();
  if (w < kStripCells || h < 8) return -1;
  const int strip = StripHeight(h);
  const int y = h - strip / 2;
  auto bit = [&](int cell, bool& clear) {
    // The middle of the cell is sampled, since scaling and compression blur its edges.
    int x = (CellStart(cell, w) + CellStart(cell + 1, w)) / 2;
    float luma = Luma(frame.GetPixel(x, y));
    clear = luma > 200 || luma < 55;
    return luma > 128;
  };
  bool clear = false;
  if (!bit(0, clear) || !clear) return -1;
  if (bit(kStripCells - 1, clear) || !clear) return -1;
  int value = 0;
  for (int cell = 1; cell <= kStripBits; ++cell) {
    // The most significant bit comes first: the last three cells 1, 0, 1 after zeros build 1, 2,
    // 5.
    value = (value << 1) | (bit(cell, clear) ? 1 : 0);
    if (!clear) return -1;
  }
  return value;
}

bool WriteTestClip(const std::string& path, const TestClipSpec& spec) {
  if (!CheckSpec(spec, path)) return false;
  video_internal::QuietFfmpegLogs();
  auto fail = [&](const std::string& what, int code = 0) {
    Log::Error("WriteTestClip " + path + ": " + what +
               (code ? " (" + video_internal::AvErrorText(code) + ")" : ""));
    return false;
  };

  const std::string codecName = TestClipCodecName();
  const AVCodec* encoder =
      codecName.empty() ? nullptr : avcodec_find_encoder_by_name(codecName.c_str());
  if (!encoder) return fail("no H.264 or MPEG-4 encoder in this FFmpeg build");

  std::error_code ec;
  std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  const std::string partial = path + ".part";

  AVFormatContext* rawOc = nullptr;
  // The format is named outright because the .part extension does not reveal it.
  int rc = avformat_alloc_output_context2(&rawOc, nullptr, "mp4", partial.c_str());
  if (rc < 0 || !rawOc) return fail("cannot make an mp4 muxer", rc);
  std::unique_ptr<AVFormatContext, OutputCloser> oc(rawOc);
  oc->flags |= AVFMT_FLAG_BITEXACT;

  AVStream* stream = avformat_new_stream(oc.get(), nullptr);
  std::unique_ptr<AVCodecContext, video_internal::CodecCloser> codec(
      avcodec_alloc_context3(encoder));
  if (!stream || !codec) return fail("out of memory");
  codec->width = spec.width;
  codec->height = spec.height;
  codec->pix_fmt = AV_PIX_FMT_YUV420P;
  // One tick is one frame, so the frame index serves directly as its timestamp.
  codec->time_base = AVRational{1, spec.fps};
  codec->framerate = AVRational{spec.fps, 1};
  // A key frame at least once a second limits how much a seek has to decode.
  codec->gop_size = std::max(1, spec.fps);
  codec->max_b_frames = 0;
  // With a single thread the encoded result does not depend on the machine's core count.
  codec->thread_count = 1;
  codec->flags |= AV_CODEC_FLAG_BITEXACT;
  // These tags describe what swscale produces by default, limited-range BT.601, so that a decoder
  // converts the colours back with the same coefficients.
  codec->color_range = AVCOL_RANGE_MPEG;
  codec->colorspace = AVCOL_SPC_SMPTE170M;
  codec->color_primaries = AVCOL_PRI_SMPTE170M;
  codec->color_trc = AVCOL_TRC_SMPTE170M;
  // Such a container keeps the codec headers itself; the flag must be set before the encoder
  // opens.
  if (oc->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  if (codecName == "libx264") {
    av_dict_set(&options, "preset", "veryfast", 0);
    av_dict_set(&options, "crf", "18", 0);
  } else {
    // A quarter of a bit per pixel: 320 by 240 at 30 fps gives 576,000 bits per second.
    codec->bit_rate = static_cast<int64_t>(spec.width) * spec.height * spec.fps / 4;
    codec->qmax = 6;
  }
  rc = avcodec_open2(codec.get(), encoder, &options);
  av_dict_free(&options);
  if (rc < 0) return fail("cannot open the " + codecName + " encoder", rc);
  // Done after opening, when the encoder has filled in its headers.
  rc = avcodec_parameters_from_context(stream->codecpar, codec.get());
  if (rc < 0) return fail("cannot set the stream parameters", rc);
  stream->time_base = codec->time_base;

  rc = avio_open(&oc->pb, partial.c_str(), AVIO_FLAG_WRITE);
  if (rc < 0) return fail("cannot open the file for writing", rc);
  rc = avformat_write_header(oc.get(), nullptr);
  if (rc < 0) return fail("cannot write the mp4 header", rc);

  std::unique_ptr<AVFrame, video_internal::FrameCloser> frame(av_frame_alloc());
  std::unique_ptr<AVPacket, video_internal::PacketCloser> packet(av_packet_alloc());
  std::unique_ptr<SwsContext, video_internal::SwsCloser> sws(sws_getContext(
      spec.width, spec.height, AV_PIX_FMT_RGBA, spec.width, spec.height, AV_PIX_FMT_YUV420P,
      SWS_BILINEAR | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
  if (!frame || !packet || !sws) return fail("out of memory");
  frame->format = AV_PIX_FMT_YUV420P;
  frame->width = spec.width;
  frame->height = spec.height;
  rc = av_frame_get_buffer(frame.get(), 0);
  if (rc < 0) return fail("cannot allocate a frame", rc);

  const std::shared_ptr<Font> font = LoadLabelFont();
  std::vector<uint8_t> topDown(static_cast<size_t>(spec.width) * spec.height * 4);
  for (int i = 0; i < spec.frameCount; ++i) {
    Image picture = RenderFrame(spec, i, font.get());
    const size_t rowBytes = static_cast<size_t>(spec.width) * 4;
    for (int y = 0; y < spec.height; ++y) {
      // Flips the picture, because swscale takes the top row first: y 0 copies the image's last
      // row.
      const auto* src = reinterpret_cast<const uint8_t*>(
          picture.data() + static_cast<size_t>(spec.height - 1 - y) * spec.width);
      std::copy(src, src + rowBytes, topDown.data() + y * rowBytes);
    }
    // The encoder may still hold a reference to the previous buffer; this call then provides a
    // fresh one instead of letting it be overwritten.
    rc = av_frame_make_writable(frame.get());
    if (rc < 0) return fail("cannot write a frame", rc);
    const uint8_t* srcPlanes[1] = {topDown.data()};
    const int srcStrides[1] = {static_cast<int>(rowBytes)};
    sws_scale(sws.get(), srcPlanes, srcStrides, 0, spec.height, frame->data, frame->linesize);
    frame->pts = i;
    rc = EncodeAndWrite(codec.get(), frame.get(), oc.get(), stream, packet.get());
    if (rc < 0) return fail("encoding failed", rc);
  }
  // The null frame flushes packets the encoder still holds, which have to be written before the
  // trailer.
  rc = EncodeAndWrite(codec.get(), nullptr, oc.get(), stream, packet.get());
  if (rc < 0) return fail("encoding failed", rc);
  rc = av_write_trailer(oc.get());
  if (rc < 0) return fail("cannot finish the mp4", rc);
  // Closed before the rename, so buffered data is on file and no open handle blocks the move.
  avio_closep(&oc->pb);

  std::filesystem::rename(partial, target, ec);
  if (ec) {
    std::filesystem::remove(partial, ec);
    return fail("cannot move the clip into place");
  }
  return true;
}

}  // namespace engine

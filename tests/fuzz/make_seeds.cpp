// Writes the seeds the content builder does not make: a JPEG, an OGG Vorbis sound, a
// stored profile text and binary glTF meshes, each by the writer the app or its tools use
// for that format.
//   fuzz-make-seeds DIR     writes DIR/jpeg/, DIR/ogg/, DIR/profiles/ and DIR/glb_mesh/
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include "engine/assets/mesh_loaders.h"
#include "engine/render/mesh.h"
#include "frame/profiles/profiles_xml.h"
#include "tests/support/jpeg_writer.h"

namespace {

// Creates the missing parent folders first, because an ofstream makes the file but not its
// directory. An existing file is overwritten.
bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

// Fills a row-major RGB buffer, three bytes per pixel, and encodes it. Red grows with x, green
// with y, and blue is x XOR y, which adds fine detail to the smooth ramps. An empty encoder result
// counts as failure, so no empty seed is written.
bool WriteJpeg(const std::filesystem::path& path, int width, int height, int quality) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      // Dividing by the width keeps this below 255: at width 24 the last column gives 23 * 255 /
      // 24 = 244.
      p[0] = static_cast<uint8_t>(x * 255 / width);
      p[1] = static_cast<uint8_t>(y * 255 / height);
      p[2] = static_cast<uint8_t>((x ^ y) & 0xff);
    }
  std::vector<uint8_t> jpeg = test_support::EncodeJpeg(width, height, rgb, quality);
  return !jpeg.empty() && WriteFile(path, std::string(jpeg.begin(), jpeg.end()));
}

// A short tone through FFmpeg's Vorbis encoder into an Ogg file.
bool WriteOgg(const std::filesystem::path& path, int channels, double seconds) {
  // avio_open creates the file but no folders.
  std::filesystem::create_directories(path.parent_path());
  // libvorbis is preferred; FFmpeg builds without it fall back to whichever Vorbis encoder is
  // registered.
  const AVCodec* codec = avcodec_find_encoder_by_name("libvorbis");
  if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_VORBIS);
  AVFormatContext* format = nullptr;
  if (!codec || avformat_alloc_output_context2(&format, nullptr, "ogg", path.c_str()) < 0)
    return false;
  AVCodecContext* context = avcodec_alloc_context3(codec);
  context->sample_rate = 22050;
  av_channel_layout_default(&context->ch_layout, channels);
  // Planar float: each channel has its own plane, which is why the sample loop below writes to
  // data[c].
  context->sample_fmt = AV_SAMPLE_FMT_FLTP;
  context->bit_rate = 64000;
  context->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;  // the native encoder
  AVStream* stream = avformat_new_stream(format, nullptr);
  bool ok = avcodec_open2(context, codec, nullptr) >= 0 &&
            avcodec_parameters_from_context(stream->codecpar, context) >= 0 &&
            avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
            avformat_write_header(format, nullptr) >= 0;
  stream->time_base = AVRational{1, context->sample_rate};
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  // Takes out every packet the encoder has ready and stops when it wants more input or has ended.
  // Writing hands the packet's reference to the muxer and leaves it blank, so one packet serves
  // the whole loop.
  auto drain = [&] {
    while (avcodec_receive_packet(context, packet) >= 0) {
      av_packet_rescale_ts(packet, context->time_base, stream->time_base);
      packet->stream_index = stream->index;
      av_interleaved_write_frame(format, packet);
    }
  };
  // The fraction is cut off: 0.05 s at 22050 Hz is 1102.5, so 1102 samples per channel.
  const int total = static_cast<int>(seconds * context->sample_rate);
  // A frame size of 0 means the encoder sets no fixed size. With 1024, 2205 samples go in as 1024,
  // 1024 and 157.
  const int chunk = context->frame_size > 0 ? context->frame_size : 1024;
  for (int start = 0; ok && start < total; start += chunk) {
    // Sample count, format and layout must be set before av_frame_get_buffer, which sizes the
    // planes from them. They are set each round because av_frame_unref clears them.
    frame->nb_samples = std::min(chunk, total - start);
    frame->format = context->sample_fmt;
    av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
    frame->sample_rate = context->sample_rate;
    frame->pts = start;
    ok = av_frame_get_buffer(frame, 0) >= 0;
    // Channel 0 carries 440 Hz and channel 1 550 Hz, at half amplitude. Using start + i keeps the
    // phase continuous across chunks.
    for (int c = 0; ok && c < channels; ++c) {
      auto* samples = reinterpret_cast<float*>(frame->data[c]);
      for (int i = 0; i < frame->nb_samples; ++i)
        samples[i] = 0.5f * static_cast<float>(std::sin((start + i) * (440.0 + 110 * c) * 2 * M_PI /
                                                        context->sample_rate));
    }
    ok = ok && avcodec_send_frame(context, frame) >= 0;
    drain();
    av_frame_unref(frame);
  }
  // A null frame tells the encoder that input has ended; the drain after it collects the packets
  // still held back, which must reach the file before the trailer.
  avcodec_send_frame(context, nullptr);
  drain();
  if (ok) ok = av_write_trailer(format) >= 0;
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&context);
  if (format->pb) avio_closep(&format->pb);
  avformat_free_context(format);
  return ok;
}

// Covers contrasting values in one text: a full profile with two games that differ only in
// Skipped, one score being NaN, and a sparse profile with no name set and a negative age.
std::string ProfilesText() {
  std::vector<ProfileInfo> profiles(2);
  profiles[0].UniqueName = "Profile1";
  profiles[0].Name = "Ada";
  profiles[0].Age = 5;
  profiles[0].IsActive = true;
  PlayedGameInfo game;
  game.Date = PlayedGameInfo::DateTime(std::chrono::seconds(1700000000));
  game.SceneId = "Episode01_Scene01";
  game.Coordination = 0.5f;
  game.Recognition = NAN;
  game.Interaction = 1;
  profiles[0].PlayedGames = {game, game};
  profiles[0].PlayedGames[1].Skipped = true;
  profiles[1].UniqueName = "Profile2";
  profiles[1].Index = 1;
  profiles[1].Age = -1;
  return ProfilesXml::Write(profiles);
}

// A square with every attribute the reader takes, and a bare triangle.
bool WriteMeshes(const std::filesystem::path& dir) {
  engine::Mesh full;
  full.vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  full.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  full.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  full.colors = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 9}};
  // Both triangles share the diagonal from corner 0 to corner 2, so four vertices are enough.
  full.triangles = {0, 1, 2, 0, 2, 3};
  engine::Mesh bare;
  bare.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  bare.triangles = {0, 1, 2};
  auto write = [&](const char* name, const engine::Mesh& mesh) {
    std::vector<uint8_t> glb = engine::WriteGlbMesh(mesh);
    return !glb.empty() && WriteFile(dir / name, std::string(glb.begin(), glb.end()));
  };
  return write("square.glb", full) && write("triangle.glb", bare);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz-make-seeds DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  // The chain stops at the first failure and leaves the files already written. The 7 x 5 image
  // fills no whole 8 x 8 JPEG block, while 24 x 16 divides evenly into them.
  bool ok = WriteJpeg(dir / "jpeg" / "gradient.jpg", 24, 16, 75) &&
            WriteJpeg(dir / "jpeg" / "odd.jpg", 7, 5, 20) &&
            WriteOgg(dir / "ogg" / "mono.ogg", 1, 0.1) &&
            WriteOgg(dir / "ogg" / "stereo.ogg", 2, 0.05) &&
            WriteFile(dir / "profiles" / "profiles.xml", ProfilesText()) &&
            WriteFile(dir / "profiles" / "empty.xml", ProfilesXml::Write({})) &&
            WriteMeshes(dir / "glb_mesh");
  if (!ok) std::fprintf(stderr, "fuzz-make-seeds: could not write the seeds in %s\n", argv[1]);
  return ok ? 0 : 1;
}

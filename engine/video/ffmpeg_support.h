// Shared FFmpeg support for the video files: keeps the libraries quiet (their failures reach our own
// error logs), names their errors and frees their objects.
#pragma once

#include <string>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace engine::video_internal {

// Deleters for std::unique_ptr over FFmpeg's objects.
struct CodecCloser {
  void operator()(AVCodecContext* c) const;
};
struct FrameCloser {
  void operator()(AVFrame* f) const;
};
struct PacketCloser {
  void operator()(AVPacket* p) const;
};
struct SwsCloser {
  void operator()(SwsContext* s) const;
};

// Silences FFmpeg's own log once, unless someone already chose a level.
void QuietFfmpegLogs();
// FFmpeg's text for an error code.
std::string AvErrorText(int code);

}  // namespace engine::video_internal

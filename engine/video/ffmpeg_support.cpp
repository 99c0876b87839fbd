/*
 * Adapts FFmpeg's free functions to smart-pointer deleters, lowers its log level and turns its
 * error codes into text.
 */
#include "engine/video/ffmpeg_support.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <mutex>

namespace engine::video_internal {

void CodecCloser::operator()(AVCodecContext* c) const {
  // The free function nulls the pointer it is given; here that is only the parameter's copy.
  avcodec_free_context(&c);
}
void FrameCloser::operator()(AVFrame* f) const {
  av_frame_free(&f);
}
void PacketCloser::operator()(AVPacket* p) const {
  av_packet_free(&p);
}
void SwsCloser::operator()(SwsContext* s) const {
  sws_freeContext(s);
}

void QuietFfmpegLogs() {
  static std::once_flag once;
  std::call_once(once, [] {
    // AV_LOG_INFO is FFmpeg's default level, so any other value counts as chosen.
    if (av_log_get_level() == AV_LOG_INFO) av_log_set_level(AV_LOG_FATAL);
  });
}

std::string AvErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace engine::video_internal

// Shared FFmpeg set-up for the video files: keeps the libraries quiet (their failures reach our own
// error logs).
#pragma once

#include <string>

namespace engine::video_internal {

// Silences FFmpeg's own log once, unless someone already chose a level.
void QuietFfmpegLogs();
// FFmpeg's text for an error code.
std::string AvErrorText(int code);

}  // namespace engine::video_internal

// VideoDecoder: a worker thread that opens a clip, decodes its frames to RGBA (row 0 at
// the bottom) and keeps a few of them queued ahead of the player. At the end of each pass
// it queues an end marker and starts the next pass from the beginning, so a loop or a
// replay never waits for a seek.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/math/color.h"

namespace engine {

struct VideoInfo {
  int width = 0;
  int height = 0;
  double frameRate = 0;  // frames per second, as the stream declares it
  long frameCount = 0;   // declared, or estimated from the duration
  double length = 0;     // seconds
};

struct DecodedItem {
  enum class Kind { Frame, EndOfPass, Error };
  Kind kind = Kind::Frame;
  long index = 0;      // frame index in the clip (Frame)
  double pts = 0;      // seconds from the first frame (Frame)
  double endTime = 0;  // end of the pass in seconds (EndOfPass)
  std::vector<Color32> pixels;
  std::string error;
};

class VideoDecoder {
 public:
  enum class OpenState { Pending, Ready, Failed };

  // Starts the worker; `path` is a file path (file URLs are turned into paths by the caller).
  VideoDecoder(std::string path, int queueAhead = 4);
  // Stops and joins the worker (a blocked read is interrupted).
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Waits up to `timeout` seconds for the clip to open and its first frame to decode.
  OpenState WaitOpened(double timeout);
  OpenState openState() const;
  // Valid once Ready; the reason once Failed.
  VideoInfo info() const;
  std::string error() const;

  // The next item of the current generation, waiting up to `timeout` seconds; false on
  // timeout. The item stays queued until Pop.
  bool Peek(double timeout, DecodedItem::Kind& kind, double& pts, double& endTime);
  DecodedItem Pop();

  // Drops what is queued and decodes again from the frame that covers `seconds`.
  void Seek(double seconds);

 private:
  void Run();

  const std::string path_;
  const size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<DecodedItem> queue_;
  OpenState openState_ = OpenState::Pending;
  VideoInfo info_;
  std::string error_;
  bool cancel_ = false;
  int generation_ = 0;
  bool seekRequested_ = false;
  double seekTarget_ = 0;
  std::shared_ptr<std::atomic<bool>> interrupt_;
  std::thread worker_;
};

}  // namespace engine

// ScreenshotWriter: saves frames as PNG files on worker threads, so that encoding and
// writing do not stall the frame loop. The pixels are read back on the calling (render)
// thread at Save; the workers encode and write them, each file whole (with more than one
// worker, files may be finished out of order). Save waits while a few frames are already
// queued, so a slow encoder or disk bounds the memory rather than growing it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/image.h"

namespace engine {

class RenderDevice;

class ScreenshotWriter {
 public:
  explicit ScreenshotWriter(std::size_t maxQueued = 4, int workers = 2);
  // Finishes the queued files (see Finish).
  ~ScreenshotWriter();
  ScreenshotWriter(const ScreenshotWriter&) = delete;
  ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

  // Reads the device's last frame now and queues it for `path`. False (with an error
  // log) when the device keeps no pixels; a file that cannot be written is logged by the
  // worker and counted in failures().
  bool Save(RenderDevice& device, const std::string& path);
  // Writes everything queued, stops the worker and returns true when every file of this
  // writer was written. Later Saves are refused.
  bool Finish();
  // Files that could not be encoded or written so far.
  int failures() const;

 private:
  struct Job {
    Image image;
    std::string path;
  };
  void Work();

  const std::size_t maxQueued_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  int failures_ = 0;
  std::vector<std::thread> workers_;
};

// Writes the image as an opaque PNG file (the screen shows no transparency); false, with
// an error log, when it cannot be encoded or written.
bool WriteScreenshotFile(Image image, const std::string& path);

}  // namespace engine

/*
 * Decodes one clip on a worker thread and hands the results to the owner through a queue guarded
 * by a mutex. Run opens the file, then repeatedly waits for room, reads a packet and drains the
 * frames it yields; the first queued frame makes the state Ready. The owner looks with Peek and
 * takes with Pop, which wakes the worker again. Seek empties the queue and raises a generation
 * number, so a frame still being converted is dropped instead of queued. One condition variable
 * serves both directions.
 */
#include "engine/video/video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/video/ffmpeg_support.h"

namespace engine {
namespace {

// A frame whose start is within this of the playback time counts as due: frame times are
// multiples of 1/fps that floating-point sums reach only approximately.
constexpr double kTimeEpsilon = 1e-6;

struct FormatCloser {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};

// FFmpeg polls this during blocking input and gives up when it returns 1. The flag is atomic
// because the destructor sets it from another thread.
int Interrupted(void* flag) {
  return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

std::chrono::steady_clock::duration ToDuration(double seconds) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(std::max(0.0, seconds)));
}

}  // namespace

VideoDecoder::VideoDecoder(std::string path, int queueAhead)
    : path_(std::move(path)),
      capacity_(static_cast<size_t>(std::max(1, queueAhead))),
      interrupt_(std::make_shared<std::atomic<bool>>(false)) {
  // Started in the body, when all members are built, because Run uses them at once.
  worker_ = std::thread([this] { Run(); });
}

VideoDecoder::~VideoDecoder() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so the worker cannot miss it between testing its condition and going to
    // sleep. The interrupt flag is separate because blocking file access does not look at cancel_.
    cancel_ = true;
  }
  interrupt_->store(true);
  changed_.notify_all();
  worker_.join();
}

VideoDecoder::OpenState VideoDecoder::WaitOpened(double timeout) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, ToDuration(timeout), [&] { return openState_ != OpenState::Pending; });
  return openState_;
}

VideoDecoder::OpenState VideoDecoder::openState() const {
  std::lock_guard lock(mutex_);
  return openState_;
}

VideoInfo VideoDecoder::info() const {
  std::lock_guard lock(mutex_);
  return info_;
}

std::string VideoDecoder::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

bool VideoDecoder::Peek(double timeout, DecodedItem::Kind& kind, double& pts, double& endTime) {
  std::unique_lock lock(mutex_);
  if (!changed_.wait_for(lock, ToDuration(timeout), [&] { return !queue_.empty() || cancel_; }))
    return false;
  if (queue_.empty()) return false;
  const DecodedItem& item = queue_.front();
  kind = item.kind;
  pts = item.pts;
  endTime = item.endTime;
  return true;
}

DecodedItem VideoDecoder::Pop() {
  std::lock_guard lock(mutex_);
  DecodedItem item;
  // An empty queue yields a default item, which has kind Frame but no pixels, so callers need a
  // successful Peek first.
  if (!queue_.empty()) {
    item = std::move(queue_.front());
    queue_.pop_front();
  }
  changed_.notify_all();
  return item;
}

void VideoDecoder::Seek(double seconds) {
  {
    std::lock_guard lock(mutex_);
    queue_.clear();
    ++generation_;
    // A second Seek made before the worker reacts simply replaces the target.
    seekRequested_ = true;
    seekTarget_ = std::max(0.0, seconds);
  }
  changed_.notify_all();
}

void VideoDecoder::Run() {
  video_internal::QuietFfmpegLogs();
  // Before the first frame a failure settles the open state; later it becomes a queued item, so
  // frames decoded earlier are still delivered first.
  auto fail = [&](const std::string& why) {
    std::lock_guard lock(mutex_);
    if (openState_ == OpenState::Pending) {
      openState_ = OpenState::Failed;
      error_ = why;
    } else {
      DecodedItem item;
      item.kind = DecodedItem::Kind::Error;
      item.error = why;
      queue_.push_back(std::move(item));
    }
    changed_.notify_all();
  };

  AVFormatContext* rawFormat = avformat_alloc_context();
  if (!rawFormat) return fail("out of memory");
  rawFormat->interrupt_callback.callback = &Interrupted;
  rawFormat->interrupt_callback.opaque = interrupt_.get();
  int rc = avformat_open_input(&rawFormat, path_.c_str(), nullptr, nullptr);
  if (rc < 0) return fail("cannot open the file (" + video_internal::AvErrorText(rc) + ")");
  // Ownership starts only here because avformat_open_input frees the context itself when it fails.
  std::unique_ptr<AVFormatContext, FormatCloser> format(rawFormat);
  rc = avformat_find_stream_info(format.get(), nullptr);
  if (rc < 0) return fail("cannot read the streams (" + video_internal::AvErrorText(rc) + ")");
  const AVCodec* codecType = nullptr;
  const int streamIndex =
      av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codecType, 0);
  if (streamIndex < 0 || !codecType) return fail("the file has no video stream");
  AVStream* stream = format->streams[streamIndex];
  std::unique_ptr<AVCodecContext, video_internal::CodecCloser> codec(
      avcodec_alloc_context3(codecType));
  if (!codec) return fail("out of memory");
  avcodec_parameters_to_context(codec.get(), stream->codecpar);
  // hardware_concurrency may return 0, which the clamp turns into 1.
  codec->thread_count = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  rc = avcodec_open2(codec.get(), codecType, nullptr);
  if (rc < 0) return fail("cannot open the decoder (" + video_internal::AvErrorText(rc) + ")");
  if (codec->width <= 0 || codec->height <= 0) return fail("the video has no picture size");

  AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
  const double fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30.0;
  const double frameDuration = 1.0 / fps;
  const double timeBase = av_q2d(stream->time_base);
  VideoInfo info;
  info.width = codec->width;
  info.height = codec->height;
  info.frameRate = fps;
  if (stream->nb_frames > 0) {
    info.frameCount = static_cast<long>(stream->nb_frames);
  } else if (stream->duration != AV_NOPTS_VALUE) {
    info.frameCount = std::lround(stream->duration * timeBase * fps);
  } else if (format->duration != AV_NOPTS_VALUE) {
    // The container's duration counts in AV_TIME_BASE units: 2,500,000 is 2.5 seconds, which at 24
    // fps gives 60 frames.
    info.frameCount = std::lround(format->duration / double(AV_TIME_BASE) * fps);
  }
  info.length = info.frameCount * frameDuration;

  std::unique_ptr<AVFrame, video_internal::FrameCloser> frame(av_frame_alloc());
  std::unique_ptr<AVPacket, video_internal::PacketCloser> packet(av_packet_alloc());
  if (!frame || !packet) return fail("out of memory");
  std::unique_ptr<SwsContext, video_internal::SwsCloser> sws;

  int64_t origin = AV_NOPTS_VALUE;  // timestamp of the clip's first frame
  int generation = 0;      // of the last seek this worker acted on; older frames are dropped
  double dropBefore = -1;  // after a seek: frames that end before this are skipped
  double lastPts = -1;     // of this pass
  bool anyFrame = false;

  // Converts and queues the decoded frame. False when the worker must stop.
  auto deliver = [&]() -> bool {
    int64_t ts =
        frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
    // A frame without any timestamp is placed at the clip's start.
    if (ts == AV_NOPTS_VALUE) ts = origin == AV_NOPTS_VALUE ? 0 : origin;
    if (origin == AV_NOPTS_VALUE) origin = ts;
    double pts = (ts - origin) * timeBase;
    // After a seek to 1.0 s at 25 fps, the frame at 0.96 ends at 1.0 and is skipped, while the one
    // at 1.0 is kept. The first kept frame switches the test off.
    if (pts + frameDuration <= dropBefore + kTimeEpsilon) return true;
    dropBefore = -1;
    lastPts = pts;
    DecodedItem item;
    item.kind = DecodedItem::Kind::Frame;
    item.pts = pts;
    item.index = std::lround(pts * fps);
    item.pixels.resize(static_cast<size_t>(info.width) * info.height);
    // sws_getCachedContext either returns the context it was given or frees it and makes another,
    // hence the release before the call and the reset after it.
    sws.reset(sws_getCachedContext(
        sws.release(), frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
        info.width, info.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!sws) {
      fail("cannot convert the frames to RGBA");
      return false;
    }
    // Written bottom row first: the engine's images keep row 0 at the bottom.
    auto* top = reinterpret_cast<uint8_t*>(item.pixels.data() +
                                           static_cast<size_t>(info.height - 1) * info.width);
    uint8_t* planes[4] = {top, nullptr, nullptr, nullptr};
    // The negative stride makes swscale step backwards through memory. For a 4 by 3 picture, top
    // points at pixel 8 and each row moves back 16 bytes.
    int strides[4] = {-info.width * 4, 0, 0, 0};
    sws_scale(sws.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
    std::lock_guard lock(mutex_);
    // The conversion ran without the lock, so a Seek may have come meanwhile; its generation no
    // longer matches and the frame is discarded.
    if (generation == generation_) {
      queue_.push_back(std::move(item));
      if (openState_ == OpenState::Pending) {
        openState_ = OpenState::Ready;
        info_ = info;
      }
      changed_.notify_all();
    }
    anyFrame = true;
    return true;
  };
  // Receives every frame the decoder has ready. False when the worker must stop.
  auto drain = [&]() -> bool {
    for (;;) {
      int r = avcodec_receive_frame(codec.get(), frame.get());
      // EAGAIN means the decoder needs another packet, EOF that it has been fully flushed.
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return true;  // a damaged frame: skip it
      bool ok = deliver();
      av_frame_unref(frame.get());
      if (!ok) return false;
    }
  };
  // Moves to a key frame at or before the target, counted from the clip's first frame; deliver
  // then skips up to the target. The flush discards frames of the old position and lets a decoder
  // that was drained accept packets again.
  auto rewind = [&](double target) {
    int64_t base = origin == AV_NOPTS_VALUE ? 0 : origin;
    int64_t ts = base + static_cast<int64_t>(std::floor(target / timeBase));
    av_seek_frame(format.get(), streamIndex, ts, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(codec.get());
  };

  for (;;) {
    {
      std::unique_lock lock(mutex_);
      // Room is checked once per packet, not per frame, so a packet that yields several frames can
      // take the queue past its capacity.
      changed_.wait(lock, [&] { return cancel_ || seekRequested_ || queue_.size() < capacity_; });
      if (cancel_) return;
      if (seekRequested_) {
        seekRequested_ = false;
        generation = generation_;
        dropBefore = seekTarget_;
        // Released before the file access, so Peek and Pop are not held up by it.
        lock.unlock();
        rewind(dropBefore);
        lastPts = -1;
        continue;
      }
    }
    rc = av_read_frame(format.get(), packet.get());
    if (rc >= 0) {
      bool ok = true;
      if (packet->stream_index == streamIndex) {
        int sent = avcodec_send_packet(codec.get(), packet.get());
        if (sent >= 0 || sent == AVERROR_INVALIDDATA) ok = drain();
      }
      av_packet_unref(packet.get());
      if (!ok) return;
      continue;
    }
    // The destructor's interrupt also makes the read fail, and that must not be taken for the end
    // of the clip.
    if (interrupt_->load()) return;
    // The end of the file (or of what could be read of it): finish the pass.
    avcodec_send_packet(codec.get(), nullptr);
    if (!drain()) return;
    if (!anyFrame) return fail("the file holds no decodable video frame");
    {
      std::lock_guard lock(mutex_);
      // A pass overtaken by a Seek queues no end marker; the loop handles the request next.
      if (generation == generation_) {
        DecodedItem end;
        end.kind = DecodedItem::Kind::EndOfPass;
        // With the last frame at 1.96 s and 25 fps, the pass ends at 2.0 s.
        end.endTime = std::max(lastPts, 0.0) + frameDuration;
        queue_.push_back(std::move(end));
        changed_.notify_all();
      }
    }
    lastPts = -1;
    dropBefore = -1;
    rewind(0);
  }
}

}  // namespace engine

/*
 * Decodes a whole WAV or OGG Vorbis file held in memory into one vector of interleaved floats.
 * AudioClip::Decode picks the decoder by the leading bytes, and a decoder either returns a
 * finished clip or goes through Fail, which logs the reason and gives null. DecodeWav walks the
 * chunks by hand and checks each size against the data before reading. DecodeOgg first checks the
 * page structure, then lets vorbisfile read through the MemorySource callbacks.
 */
#include "engine/audio/audio_clip.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

namespace {

uint32_t U32(const uint8_t* p) {
  // Little-endian: the bytes 01 02 00 00 give 0x0201 = 513. The top byte is widened to unsigned
  // first, because shifting a value of 128 or more by 24 does not fit an int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

std::shared_ptr<AudioClip> Fail(const std::string& name, const std::string& why) {
  Log::Error("Audio clip '" + name + "' cannot be decoded: " + why);
  return nullptr;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

std::shared_ptr<AudioClip> DecodeWav(const std::vector<uint8_t>& b, const std::string& name) {
  const size_t size = b.size();
  if (size < 12) return Fail(name, "truncated RIFF header");
  // The RIFF size may not exceed what is there; a smaller one limits the chunks we read.
  const uint64_t riffEnd = uint64_t(U32(&b[4])) + 8;
  if (riffEnd > size) return Fail(name, "RIFF size runs past the end of the data");
  bool haveFormat = false;
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  // Points into the input, so the samples have to be converted before the caller's bytes go away.
  const uint8_t* pcm = nullptr;
  size_t pcmSize = 0;
  size_t pos = 12;
  // riffEnd is at most the data size, so this condition keeps the 8-byte chunk header readable.
  // Chunks may come in either order, and if a kind repeats, the last one counts.
  while (pos + 8 <= riffEnd) {
    const uint8_t* chunk = &b[pos];
    const uint64_t chunkSize = U32(chunk + 4);
    if (pos + 8 + chunkSize > riffEnd)
      return Fail(name, "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                            "' runs past the end of the data");
    const uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize < 16) return Fail(name, "format chunk too short");
      format = U16(body);
      channels = U16(body + 2);
      rate = U32(body + 4);
      bits = U16(body + 14);
      if (format == kFormatExtensible) {
        if (chunkSize < 40) return Fail(name, "extensible format chunk too short");
        format = U16(body + 24);  // first two bytes of the sub-format GUID
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      pcm = body;
      pcmSize = static_cast<size_t>(chunkSize);
    }
    // A chunk of odd size has one pad byte that its size leaves out: 5 bytes of content advance
    // pos by 8 + 5 + 1 = 14.
    pos += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1);  // chunks are word-aligned
  }
  if (!haveFormat) return Fail(name, "no format chunk");
  if (!pcm) return Fail(name, "no data chunk");
  // Zero channels would make frameBytes zero and the division below invalid.
  if (channels == 0 || rate == 0) return Fail(name, "no channels or no sample rate");
  const bool isFloat = format == kFormatFloat && bits == 32;
  const bool isInt = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  if (!isFloat && !isInt)
    return Fail(name, "unsupported sample format " + std::to_string(format) + " with " +
                          std::to_string(bits) + " bits");
  const size_t bytesPerSample = bits / 8;
  const size_t frameBytes = bytesPerSample * channels;
  // An incomplete frame at the end is dropped: 10 bytes of 16-bit stereo are 2 frames of 4 bytes,
  // and the last 2 bytes are ignored.
  const size_t frames = pcmSize / frameBytes;
  std::vector<float> out(frames * channels);
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t* s = pcm + i * bytesPerSample;
    float v = 0;
    if (isFloat) {
      // Copied bytewise because the data need not be aligned for a float.
      std::memcpy(&v, s, 4);
    } else if (bits == 8) {
      // Byte 0 becomes -1, 128 becomes 0 and 255 becomes 127/128, about 0.992.
      v = (static_cast<int>(s[0]) - 128) / 128.0f;  // 8-bit WAV is unsigned
    } else if (bits == 16) {
      v = static_cast<int16_t>(U16(s)) / 32768.0f;
    } else if (bits == 24) {
      // The three bytes go into the top of a 32-bit word, and the signed shift back by 8 copies
      // the sign bit down: FF FF FF gives -1, not 16777215.
      int32_t x = static_cast<int32_t>((s[0] << 8) | (s[1] << 16) | (uint32_t(s[2]) << 24)) >> 8;
      v = x / 8388608.0f;
    } else {
      // Divided as double, since a float cannot hold every 32-bit integer; the rounding happens
      // once, at the end.
      v = static_cast<float>(static_cast<int32_t>(U32(s)) / 2147483648.0);
    }
    out[i] = v;
  }
  return std::make_shared<AudioClip>(name, channels, static_cast<int>(rate), std::move(out));
}

// The most samples (all channels) a decoded OGG clip may hold: 256 MiB of floats, about
// eleven minutes of 48 kHz stereo. A few kilobytes of Vorbis can claim hours of output.
constexpr size_t kMaxOggSamples = size_t(1) << 26;

// The OGG file as vorbisfile's data source.
struct MemorySource {
  const uint8_t* data;
  size_t size;
  size_t position;
};

// Follows the contract of fread: it returns whole items, and fewer than asked for at the end of
// the data. position never passes size, so the subtraction cannot wrap.
size_t ReadSource(void* out, size_t size, size_t count, void* source) {
  auto* s = static_cast<MemorySource*>(source);
  if (size == 0) return 0;
  const size_t items = std::min(count, (s->size - s->position) / size);
  std::memcpy(out, s->data + s->position, items * size);
  s->position += items * size;
  return items;
}

int SeekSource(void* source, ogg_int64_t offset, int whence) {
  auto* s = static_cast<MemorySource*>(source);
  const ogg_int64_t base = whence == SEEK_SET   ? 0
                           : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->position)
                           : whence == SEEK_END ? static_cast<ogg_int64_t>(s->size)
                                                : -1;
  if (base < 0) return -1;
  // Compared before adding, so that no offset can overflow.
  if (offset < -base || offset > static_cast<ogg_int64_t>(s->size) - base) return -1;
  s->position = static_cast<size_t>(base + offset);
  return 0;
}

long TellSource(void* source) {
  return static_cast<long>(static_cast<MemorySource*>(source)->position);
}

// Whether the data is a whole sequence of OGG pages (checksums intact) whose last page ends
// the stream: vorbisfile decodes a cut file up to the cut without a word.
bool IsWholeOggStream(const std::vector<uint8_t>& b) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  // The whole file goes into libogg's own buffer in one piece, so a page that is still incomplete
  // afterwards means that the file was cut.
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(b.size()));
  bool whole = buffer != nullptr;
  if (whole) {
    std::memcpy(buffer, b.data(), b.size());
    ogg_sync_wrote(&sync, static_cast<long>(b.size()));
    ogg_page page;
    bool ended = false;
    int result;
    while ((result = ogg_sync_pageout(&sync, &page)) != 0) {
      if (result < 0) {  // bytes that are not a valid page
        whole = false;
        break;
      }
      // Overwritten by each page, so the flag of the last one remains; in a chained file earlier
      // streams carry end marks too.
      ended = ogg_page_eos(&page) != 0;
    }
    // What is left in the buffer is an incomplete page.
    whole = whole && ended && sync.fill == sync.returned;
  }
  ogg_sync_clear(&sync);
  return whole;
}

std::shared_ptr<AudioClip> DecodeOgg(const std::vector<uint8_t>& b, const std::string& name) {
  // Sizes and positions are passed to the libraries as long, which has just 32 bits on some
  // platforms.
  if (b.size() > static_cast<size_t>(INT32_MAX)) return Fail(name, "file too large");
  if (!IsWholeOggStream(b)) return Fail(name, "the OGG stream is truncated or damaged");
  MemorySource source{b.data(), b.size(), 0};
  // There is no close callback because the bytes belong to the caller.
  const ov_callbacks callbacks{ReadSource, SeekSource, nullptr, TellSource};
  OggVorbis_File file;
  if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0)
    return Fail(name, "not a readable OGG Vorbis stream");
  // Declared after the open has succeeded, so ov_clear runs on every later return, including the
  // failures inside the loop.
  struct Release {
    OggVorbis_File* file;
    ~Release() { ov_clear(file); }
  } release{&file};
  const vorbis_info* info = ov_info(&file, -1);
  if (!info || info->channels <= 0 || info->rate <= 0 || info->rate > INT32_MAX)
    return Fail(name, "no channels or no sample rate");
  const int channels = info->channels;
  const long rate = info->rate;
  std::vector<float> out;
  for (;;) {
    float** pcm = nullptr;
    int link = 0;
    // Gives at most 4096 frames per call, often fewer; zero is the end and a negative value is an
    // error or a gap in the data.
    const long frames = ov_read_float(&file, &pcm, 4096, &link);
    if (frames == 0) break;
    if (frames < 0) return Fail(name, "the Vorbis data is damaged");
    // A chained file may change format from one part to the next; the clip has one.
    const vorbis_info* part = ov_info(&file, link);
    if (!part || part->channels != channels || part->rate != rate)
      return Fail(name, "its parts differ in channels or sample rate");
    const size_t count = static_cast<size_t>(frames) * channels;
    // Written as a subtraction because out.size() never exceeds the limit, so nothing can
    // overflow, and checked before the vector grows.
    if (count > kMaxOggSamples - out.size())
      return Fail(name, "longer than " + std::to_string(kMaxOggSamples) + " samples");
    const size_t at = out.size();
    out.resize(at + count);
    for (long f = 0; f < frames; ++f) {
      for (int c = 0; c < channels; ++c) {
        // Vorbis output may overshoot a little; damaged data can give anything.
        const float v = pcm[c][f];
        // Vorbis hands out one array per channel, and the clip wants them interleaved: for stereo,
        // frame 3 of channel 1 goes to at + 3 * 2 + 1 = at + 7. Clamping alone would let NaN
        // through, hence the isfinite test.
        out[at + static_cast<size_t>(f) * channels + c] =
            std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
      }
    }
  }
  return std::make_shared<AudioClip>(name, channels, static_cast<int>(rate), std::move(out));
}

}  // namespace

AudioClip::AudioClip(std::string clipName, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(clipName)),
      channels_(channels),
      sampleRate_(sampleRate),
      data_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::vector<uint8_t>& bytes,
                                             const std::string& name) {
  // The length is tested first so that the comparisons stay inside the data, including the "WAVE"
  // tag at bytes 8 to 11.
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
      std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
    return DecodeWav(bytes, name);
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(bytes, name);
  return Fail(name, "neither WAV nor OGG");
}

}  // namespace engine

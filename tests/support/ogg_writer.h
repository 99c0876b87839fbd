// OGG Vorbis files for decoding tests, written with libvorbis's encoder (link vorbisenc).
#pragma once

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace test_support {

// `samples` holds interleaved frames of `channels` values in -1..1. Empty when the encoder
// refuses the format.
inline std::vector<uint8_t> EncodeOggVorbis(int channels, int rate,
                                            const std::vector<float>& samples,
                                            float quality = 0.5f) {
  std::vector<uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  // The channel test comes first and also protects the division by channels below. A refused setup
  // still has to clear info.
  if (channels <= 0 || vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  ogg_page page;
  // Copies the page at once, because its header and body point into memory of the stream that
  // later calls reuse.
  auto append = [&] {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };

  ogg_packet headers[3];
  // Vorbis needs its three header packets first, and flushing them makes the audio start on a new
  // page.
  vorbis_analysis_headerout(&dsp, &comment, &headers[0], &headers[1], &headers[2]);
  for (ogg_packet& header : headers) ogg_stream_packetin(&stream, &header);
  while (ogg_stream_flush(&stream, &page) != 0) append();

  // Whole frames only: 7 values in 2 channels give 3 frames, and the last value is dropped.
  const size_t frames = samples.size() / channels;
  for (size_t done = 0;;) {
    // 2500 frames go in as 1024, 1024, 452 and a final 0; empty input goes straight to the 0.
    const size_t n = std::min<size_t>(1024, frames - done);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (size_t f = 0; f < n; ++f)
        for (int c = 0; c < channels; ++c) buffer[c][f] = samples[(done + f) * channels + c];
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));  // 0 marks the end
    // One write can complete no block or several, so everything ready is drained each time.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) append();
      }
    }
    // Leaves only after the end mark's remaining blocks have been drained.
    if (n == 0) break;
    done += n;
  }
  while (ogg_stream_flush(&stream, &page) != 0) append();

  // Clears in reverse order of setup; info goes last because the encoder state refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace test_support

/*
 * Checks that WAV and OGG Vorbis bytes decode into float samples, and that damaged input yields no
 * clip. Good files are built in memory. The damage is then done at chosen offsets, by cutting at
 * every length, or by seeded random bytes. For OGG, two helpers split a file into pages and join
 * them again with new checksums, so the damage gets past the page check and reaches the decoder.
 * The last test loads clips through Resources and a package, and has a template's AudioSource play
 * one.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <cmath>
#include <map>
#include <random>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_loaders.h"
#include "engine/audio/audio_source.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/platform/paths.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"
#include "tests/engine/audio/wav_builder.h"
#include "tests/support/ogg_writer.h"
#include "tests/support/zip_builder.h"

using namespace engine;
using namespace audio_test;
using World = engine::testing::World;

namespace {

// Sixteen-bit values are divided by 32768, so 16384 gives 0.5 and -32768 gives exactly -1, while
// 32767 stays just below 1. `samples()` counts per channel: the four stereo values make two
// samples, and the data stays interleaved, left before right.
TEST(AudioClipWav, Pcm16MonoAndStereo) {
  auto mono = AudioClip::Decode(MakeWav(1, 1, 22050, 16, Pcm16({0, 16384, -32768, 32767})), "m");
  ASSERT_TRUE(mono);
  EXPECT_EQ(mono->name(), "m");
  EXPECT_EQ(mono->channels(), 1);
  EXPECT_EQ(mono->frequency(), 22050);
  EXPECT_EQ(mono->samples(), 4);
  // The length in seconds is the samples per channel divided by the frequency.
  EXPECT_FLOAT_EQ(mono->length(), 4.0f / 22050);
  EXPECT_EQ(mono->data(), (std::vector<float>{0, 0.5f, -1, 32767 / 32768.0f}));

  auto stereo = AudioClip::Decode(MakeWav(1, 2, 48000, 16, Pcm16({8192, -8192, 0, 16384})), "s");
  ASSERT_TRUE(stereo);
  EXPECT_EQ(stereo->channels(), 2);
  EXPECT_EQ(stereo->samples(), 2);
  EXPECT_EQ(stereo->data(), (std::vector<float>{0.25f, -0.25f, 0, 0.5f}));
}

TEST(AudioClipWav, OtherSampleFormats) {
  // 8-bit is unsigned around 128.
  auto u8 = AudioClip::Decode(MakeWav(1, 1, 8000, 8, {128, 192, 0}), "u8");
  ASSERT_TRUE(u8);
  // (192 - 128) / 128 = 0.5, and (0 - 128) / 128 = -1.
  EXPECT_EQ(u8->data(), (std::vector<float>{0, 0.5f, -1}));

  // Format 3 marks float samples, which pass through unchanged. The 32-bit case at the end of this
  // test has the same width but format 1, so the width alone cannot decide how to read the data.
  auto f32 = AudioClip::Decode(MakeWav(3, 1, 8000, 32, Float32({0.25f, -0.75f})), "f");
  ASSERT_TRUE(f32);
  EXPECT_EQ(f32->data(), (std::vector<float>{0.25f, -0.75f}));

  // 24-bit little-endian: 0x400000 is +0.5, 0xC00000 is -0.5 (sign from the top byte).
  auto i24 = AudioClip::Decode(MakeWav(1, 1, 8000, 24, {0, 0, 0x40, 0, 0, 0xC0}), "i24");
  ASSERT_TRUE(i24);
  EXPECT_EQ(i24->data(), (std::vector<float>{0.5f, -0.5f}));

  std::vector<uint8_t> i32;
  // Divided by 2^31, the first value gives 0.5. The second has only its sign bit set and gives -1.
  Put32(i32, 0x40000000u);
  Put32(i32, 0x80000000u);
  auto c32 = AudioClip::Decode(MakeWav(1, 1, 8000, 32, i32), "i32");
  ASSERT_TRUE(c32);
  EXPECT_EQ(c32->data(), (std::vector<float>{0.5f, -1}));
}

TEST(AudioClipWav, SkipsUnknownChunksAndOddPadding) {
  std::vector<uint8_t> wav = MakeWav(1, 1, 8000, 8, {128, 255});
  // Insert an odd-sized "LIST" chunk (padded to even) before "fmt ".
  std::vector<uint8_t> extra = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // Byte 12 is where the first chunk begins, after the RIFF tag, its size and the WAVE tag. The
  // new chunk declares three bytes but takes up four, so a reader that skips only the declared
  // size would look for "fmt " one byte too early.
  wav.insert(wav.begin() + 12, extra.begin(), extra.end());
  // The RIFF size leaves out its own first 8 bytes. It has to be written again because the file
  // grew by the 12 inserted ones.
  uint32_t riff = static_cast<uint32_t>(wav.size() - 8);
  std::memcpy(&wav[4], &riff, 4);
  auto clip = AudioClip::Decode(wav, "c");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples(), 2);
}

TEST(AudioClipWav, BadFilesGiveNoneWithAnError) {
  const std::vector<uint8_t> good = MakeWav(1, 1, 8000, 16, Pcm16({1, 2, 3, 4}));
  std::vector<uint8_t> truncated(good.begin(), good.end() - 3);
  std::vector<uint8_t> lyingData = good;
  lyingData[40] = 0xFF;  // data chunk claims far more than is there
  std::vector<uint8_t> lyingFmt = good;
  lyingFmt[16] = 0xF0;  // fmt chunk size runs past the end
  std::vector<uint8_t> lyingRiff = good;
  // The top byte of the RIFF size, which now claims around two billion bytes.
  lyingRiff[7] = 0x7F;
  // Keeps only the 12-byte RIFF header, with no chunk after it.
  std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 12);
  std::vector<uint8_t> noChannels = MakeWav(1, 0, 8000, 16, Pcm16({1}));
  // Format 2 at four bits per sample is compressed audio, which the decoder refuses instead of
  // reading it as plain samples.
  std::vector<uint8_t> adpcm = MakeWav(2, 1, 8000, 4, {1, 2});
  std::vector<uint8_t> fakeOgg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0};
  std::vector<uint8_t> noise = {1, 2, 3};
  // The key doubles as the clip's name, so each check also proves that the error says which clip
  // failed.
  const std::map<std::string, std::vector<uint8_t>> cases = {
      {"truncated", truncated},  {"lying data", lyingData},
      {"lying fmt", lyingFmt},   {"lying riff", lyingRiff},
      {"no chunks", headerOnly}, {"no channels", noChannels},
      {"adpcm", adpcm},          {"fake ogg", fakeOgg},
      {"noise", noise},          {"empty", {}},
  };
  for (const auto& [name, bytes] : cases) {
    LogCapture log;
    EXPECT_FALSE(AudioClip::Decode(bytes, name)) << name;
    EXPECT_TRUE(log.Contains(LogType::Error, name)) << name;
  }
}

TEST(AudioClipWav, EveryTruncationIsRefused) {
  const std::vector<uint8_t> good = MakeWav(1, 2, 8000, 16, Pcm16({1, 2, 3, 4, 5, 6}));
  LogCapture log;
  for (size_t n = 0; n < good.size(); ++n) {
    // An exact-size copy, so a read past the end is caught by sanitizers.
    const std::vector<uint8_t> prefix(good.begin(), good.begin() + static_cast<long>(n));
    EXPECT_FALSE(AudioClip::Decode(prefix, "cut")) << n;
  }
  // The capture spans the whole loop: exactly one error for each length, from no bytes at all up
  // to one byte short.
  EXPECT_EQ(log.Count(LogType::Error), static_cast<int>(good.size()));
}

// Half a second of stereo: a 440 Hz tone on the left, a quieter 660 Hz one on the right.
std::vector<float> TwoTones(int rate, int frames) {
  std::vector<float> samples;
  for (int f = 0; f < frames; ++f) {
    const double t = static_cast<double>(f) / rate;
    // Left and right alternate, so frame f sits at 2f and 2f + 1. The DecodesAnEncodedClip test
    // relies on this to tell the channels apart.
    samples.push_back(static_cast<float>(0.5 * std::sin(2 * M_PI * 440 * t)));
    samples.push_back(static_cast<float>(0.25 * std::sin(2 * M_PI * 660 * t)));
  }
  return samples;
}

// The pages of an OGG file, each with its header.
std::vector<std::vector<uint8_t>> OggPages(const std::vector<uint8_t>& file) {
  // A page starts with 27 fixed bytes, the last of which counts its segments. One size byte per
  // segment follows, and their sum is the length of the body. Two segments of 255 and 10 make a
  // page of 27 + 2 + 265 = 294 bytes. The sizes are not compared with the end of the file, so pass
  // only whole files.
  std::vector<std::vector<uint8_t>> pages;
  for (size_t at = 0; at + 27 <= file.size();) {
    const size_t segments = file[at + 26];
    size_t size = 27 + segments;
    for (size_t i = 0; i < segments; ++i) size += file[at + 27 + i];
    pages.emplace_back(file.begin() + static_cast<long>(at),
                       file.begin() + static_cast<long>(at + size));
    at += size;
  }
  return pages;
}

// Reassembles pages, giving every page a valid checksum: a damaged body then reaches the
// decoder instead of failing the page check.
std::vector<uint8_t> JoinOggPages(std::vector<std::vector<uint8_t>> pages) {
  std::vector<uint8_t> file;
  // By reference, because the checksum is written into the header that `page` points to and the
  // bytes are copied out afterwards. `pages` itself is passed by value, so the caller's pages do
  // not change.
  for (std::vector<uint8_t>& bytes : pages) {
    ogg_page page;
    page.header = bytes.data();
    page.header_len = 27 + bytes[26];
    page.body = bytes.data() + page.header_len;
    page.body_len = static_cast<long>(bytes.size()) - page.header_len;
    ogg_page_checksum_set(&page);
    file.insert(file.end(), bytes.begin(), bytes.end());
  }
  return file;
}

TEST(AudioClipOgg, DecodesAnEncodedClip) {
  const int rate = 22050;
  const int frames = rate / 2;
  const std::vector<float> original = TwoTones(rate, frames);
  const std::vector<uint8_t> ogg = test_support::EncodeOggVorbis(2, rate, original);
  ASSERT_FALSE(ogg.empty());
  auto clip = AudioClip::Decode(ogg, "tones");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), rate);
  // The encoding is lossy in its values but not in its length: the count matches exactly, without
  // padding at either end.
  EXPECT_EQ(clip->samples(), frames);
  // Lossy, but close to the tones, each on its own channel.
  double error[2] = {0, 0};
  // Sums the squared error per channel, with even positions on the left and odd ones on the right.
  // The root mean square must stay below 0.02, small next to peaks of 0.5 and 0.25, so swapped
  // channels would fail clearly.
  for (size_t i = 0; i < original.size(); ++i)
    error[i % 2] += std::pow(clip->data()[i] - original[i], 2);
  EXPECT_LT(std::sqrt(error[0] / frames), 0.02);
  EXPECT_LT(std::sqrt(error[1] / frames), 0.02);
}

TEST(AudioClipOgg, DamagedFilesGiveNoneWithAnError) {
  const std::vector<uint8_t> good = test_support::EncodeOggVorbis(2, 22050, TwoTones(22050, 4000));
  const std::vector<std::vector<uint8_t>> pages = OggPages(good);
  // The cases below use the first three pages by index.
  ASSERT_GE(pages.size(), 3u);
  // Overwrites bytes in one page of a copy and joins the pages again with valid checksums. The
  // offset counts from the start of the page's body: the identification header has 7 bytes before
  // its version, which puts the version at 7, the channels at 11 and the rate at 12.
  auto changed = [&](size_t pageIndex, size_t bodyOffset, std::vector<uint8_t> bytes) {
    std::vector<std::vector<uint8_t>> copy = pages;
    std::vector<uint8_t>& page = copy[pageIndex];
    std::copy(bytes.begin(), bytes.end(), page.begin() + 27 + page[26] + bodyOffset);
    return JoinOggPages(copy);
  };
  // The identification header: 0x01 "vorbis", version (4), channels (1), rate (4), ...
  std::vector<uint8_t> badSetup = pages[1];
  // XOR with a value other than zero changes every byte it touches, so the second half of this
  // page is sure to differ.
  for (size_t i = badSetup.size() / 2; i < badSetup.size(); ++i) badSetup[i] ^= 0x5A;
  std::vector<uint8_t> withGarbage = good;
  // All the audio is intact here, yet extra bytes after the last page are enough for a refusal.
  withGarbage.insert(withGarbage.end(), {1, 2, 3, 4, 5, 6, 7, 8});
  // A file that stops before its final page is refused, not played as a shorter clip.
  std::vector<std::vector<uint8_t>> withoutEnd(pages.begin(), pages.end() - 1);
  const std::map<std::string, std::vector<uint8_t>> cases = {
      {"no channels", changed(0, 11, {0})},
      {"no sample rate", changed(0, 12, {0, 0, 0, 0})},
      {"version 1", changed(0, 7, {1})},
      {"damaged setup", JoinOggPages({pages[0], badSetup, pages[2]})},
      {"headers only", JoinOggPages({pages[0], pages[1]})},
      {"trailing garbage", withGarbage},
      {"last page missing", JoinOggPages(withoutEnd)},
      {"bad checksum",
       [&] {
         // The one case about the page check itself: a bit is flipped without going through
         // JoinOggPages, so the stored checksum no longer fits.
         std::vector<uint8_t> file = good;
         file[file.size() - 10] ^= 1;
         return file;
       }()},
  };
  for (const auto& [name, bytes] : cases) {
    LogCapture log;
    EXPECT_FALSE(AudioClip::Decode(bytes, name)) << name;
    EXPECT_TRUE(log.Contains(LogType::Error, name)) << name;
  }

  LogCapture log;
  // Covers cuts inside a page as well as those that fall exactly between two pages, where each
  // remaining page is still valid.
  for (size_t n = 0; n < good.size(); ++n) {
    // An exact-size copy, so a read past the end is caught by sanitizers.
    const std::vector<uint8_t> prefix(good.begin(), good.begin() + static_cast<long>(n));
    EXPECT_FALSE(AudioClip::Decode(prefix, "cut")) << n;
  }
}

TEST(AudioClipOgg, GarbageAudioPacketsDecodeWithinRange) {
  const std::vector<uint8_t> good =
      test_support::EncodeOggVorbis(1, 16000, std::vector<float>(8000, 0.1f));
  // A fixed seed, so every run damages the same bytes and a failure can be repeated.
  std::mt19937 random(99);
  LogCapture log;
  for (int round = 0; round < 50; ++round) {
    // Each round starts again from the good file, so damage does not add up.
    std::vector<std::vector<uint8_t>> pages = OggPages(good);
    // Starts at the third page to leave the header pages alone, and skips each page's own header.
    // About one body byte in eight is replaced, so the decoder gets a valid setup with broken
    // audio packets.
    for (size_t p = 2; p < pages.size(); ++p)
      for (size_t i = 27 + pages[p][26]; i < pages[p].size(); ++i)
        if (random() % 8 == 0) pages[p][i] = static_cast<uint8_t>(random());
    // Either refused or a clip whose samples are all in range.
    if (auto clip = AudioClip::Decode(JoinOggPages(pages), "garbage")) {
      // Written as two comparisons that must hold, so a NaN fails as well.
      for (float v : clip->data()) ASSERT_TRUE(v >= -1 && v <= 1) << v;
    }
  }
}

TEST(AudioClipLoaders, LoadFromResourcesAndPackages) {
  World world;
  RegisterAudioLoaders();
  RegisterAudioTypes(TypeRegistry::Global());
  // The pointer and the size come from two separate but equal buffers. The first one lives until
  // the end of this declaration, long enough for the string to copy it.
  const std::string wav(reinterpret_cast<const char*>(MakeWav(1, 1, 8000, 8, {128, 255}).data()),
                        MakeWav(1, 1, 8000, 8, {128, 255}).size());
  const std::string folder = world.dataDir() + "/res";
  ASSERT_TRUE(
      Files::WriteBytes(folder + "/Sounds/pop.wav", std::vector<uint8_t>(wav.begin(), wav.end())));
  const std::string previous = Paths::ResourcesPath();
  Paths::SetResourcesPath(folder);
  auto clip = Resources::Load<AudioClip>("Sounds/pop");
  // Put back before the first assertion that could end the test, so a failed load does not leave
  // the folder set for later tests.
  Paths::SetResourcesPath(previous);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "pop");
  EXPECT_EQ(clip->samples(), 2);

  auto bundle = AssetBundle::LoadFromMemory(test_support::MakeZip(
      {{"manifest.json",
        R"({"assets": [{"name": "ding", "type": "AudioClip", "path": "ding.wav"},
                        {"name": "broken", "type": "AudioClip", "path": "broken.wav"},
                        {"name": "Jingle", "type": "Template", "path": "jingle.json"}]})"},
       {"jingle.json",
        R"({"name": "Jingle", "components": [{"type": "AudioSource", "clip": {"asset": "ding"},
                                             "volume": 0.5, "loop": true}]})"},
       {"ding.wav", wav},
       {"broken.wav", wav.substr(0, 30)}}));
  ASSERT_TRUE(bundle);
  // Held for the rest of the test, so the pointer comparison below shows that the template's
  // source uses this same clip.
  auto ding = bundle->LoadAsset<AudioClip>("ding");
  ASSERT_TRUE(ding);
  EXPECT_EQ(ding->name(), "ding");
  // A template's source gets the package's clip and plays on awake.
  SceneObject* jingle = Instantiate(bundle->LoadAsset<Template>("Jingle"));
  ASSERT_NE(jingle, nullptr);
  auto* source = jingle->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->clip, ding);
  EXPECT_FLOAT_EQ(source->volume, 0.5f);
  EXPECT_TRUE(source->loop);
  EXPECT_TRUE(source->isPlaying());
  LogCapture log;
  // Only the first 30 bytes of the file were packed. The package still opened and served its other
  // entries, and the damage shows only when this clip is asked for.
  EXPECT_FALSE(bundle->LoadAsset<AudioClip>("broken"));
  EXPECT_GT(log.Count(LogType::Error), 0);
}

}  // namespace

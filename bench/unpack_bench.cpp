// Unpacking a 50 MB zipped sprite stream through BundlesManager::UnpackZippedBundle against
// `unzip -q` of the same archive into a fresh folder, in the same run. The archive is built
// here with libzip: an index, a frame blob and a few hundred frame files of
// compressible-but-not-trivial data, deflated. Prints medians and our speed over unzip's.
// Usage: unpack_bench [runs] [megabytes]
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/tool_comparison.h"
#include "content/bundles_manager.h"
#include "engine/testing/world.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 400;
const char* kKey = "Stream";

// Image-like bytes: words from a small per-file palette with some noise, so deflate
// shrinks them to roughly a third, as it does real frame data, but not to nothing.
std::vector<uint8_t> FrameLikeBytes(size_t size, std::mt19937_64& random) {
  std::vector<uint64_t> palette(64);
  for (auto& word : palette) word = random();
  std::vector<uint8_t> out;
  out.reserve(size + 8);
  while (out.size() < size) {
    uint64_t r = random();
    uint64_t word = (r & 3) == 0 ? random() : palette[(r >> 2) % palette.size()];
    for (int b = 0; b < 8; ++b) out.push_back(static_cast<uint8_t>(word >> (8 * b)));
  }
  out.resize(size);
  return out;
}

// Returns the total size of the entries.
size_t BuildSpriteStream(const std::string& path, size_t totalBytes) {
  std::mt19937_64 random(7);
  const size_t blobBytes = totalBytes * 2 / 5;
  const size_t frameBytes = (totalBytes - blobBytes) / kFrames;
  std::list<std::vector<uint8_t>> payloads;  // libzip reads them at zip_close
  std::list<std::string> texts;

  std::string index = "<?xml version=\"1.0\"?>\n<ArrayOfSpriteBundleInfo>\n";
  const size_t rows = kFrames;
  const size_t rowBytes = blobBytes / rows;
  for (size_t i = 0; i < rows; ++i)
    index += "  <SpriteBundleInfo startPos=\"" + std::to_string(i * rowBytes) + "\" size=\"" +
             std::to_string(rowBytes) + "\" folder=\"blob\" fileName=\"sprite_" +
             std::to_string(i) + ".png\" />\n";
  index += "</ArrayOfSpriteBundleInfo>\n";

  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("cannot create " + path);
  size_t total = 0;
  auto add = [&](const std::string& name, const void* data, size_t size) {
    zip_source_t* source = zip_source_buffer(archive, data, size, 0);
    zip_int64_t at = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (at < 0) {
      zip_source_free(source);
      throw std::runtime_error("cannot add " + name + ": " + zip_strerror(archive));
    }
    zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 0);
    total += size;
  };
  zip_dir_add(archive, "content", ZIP_FL_ENC_UTF_8);
  texts.push_back(index);
  add("content/metadata.xml", texts.back().data(), texts.back().size());
  payloads.push_back(FrameLikeBytes(blobBytes, random));
  add("data.dat", payloads.back().data(), payloads.back().size());
  zip_dir_add(archive, "frames", ZIP_FL_ENC_UTF_8);
  for (int i = 0; i < kFrames; ++i) {
    // Frames vary in size around the mean, as real ones do.
    size_t size = frameBytes / 2 + random() % frameBytes;
    payloads.push_back(FrameLikeBytes(size, random));
    char name[64];
    std::snprintf(name, sizeof name, "frames/frame_%04d.png", i);
    add(name, payloads.back().data(), payloads.back().size());
  }
  if (zip_close(archive) != 0) {
    std::string why = zip_strerror(archive);
    zip_discard(archive);
    throw std::runtime_error("cannot write " + path + ": " + why);
  }
  return total;
}

double TimeOurs(const std::string& archive) {
  const std::string folder = *BundlesManager::PackageFolder(kKey);
  fs::create_directories(folder);
  fs::copy_file(archive, folder + "/bundle.zip", fs::copy_options::overwrite_existing);
  bool ok = false;
  double seconds = bench::TimeIt([&] { ok = BundlesManager::Instance().UnpackZippedBundle(kKey); });
  if (!ok || !fs::exists(folder + "/data.dat") || !fs::exists(folder + "/frames/frame_0000.png"))
    throw std::runtime_error("UnpackZippedBundle failed");
  fs::remove_all(folder);
  return seconds;
}

double TimeUnzip(const std::string& archive, const std::string& into) {
  double seconds = bench::RunTool({"unzip", "-q", archive, "-d", into});
  if (!fs::exists(into + "/data.dat")) throw std::runtime_error("unzip extracted nothing");
  fs::remove_all(into);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  const size_t size = (argc > 2 ? std::atol(argv[2]) : 50) * 1000 * 1000;
  try {
    bench::TempFolder files("unpack-bench");
    const std::string archive = files.path() + "/stream.zip";
    const size_t unpacked = BuildSpriteStream(archive, size);
    std::printf("sprite stream: %d files (%d frames), %.1f MB unpacked, %.1f MB zipped\n",
                kFrames + 2, kFrames, unpacked / 1e6, fs::file_size(archive) / 1e6);

    engine::testing::World world;
    BundlesManager::ResetForTests();
    bench::Comparison row{"BundlesManager::UnpackZippedBundle", "unzip -q", {}, {}};
    TimeOurs(archive);  // unmeasured: warms the page cache
    TimeUnzip(archive, files.path() + "/unzipped");
    for (int i = 0; i < runs; ++i) {
      row.theirs.push_back(TimeUnzip(archive, files.path() + "/unzipped"));
      row.ours.push_back(TimeOurs(archive));
    }
    bench::PrintTable("Unpack a zipped sprite stream", unpacked, runs, {row});
    BundlesManager::ResetForTests();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "unpack_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}

#include "content/package_check.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <stdexcept>

#include "engine/assets/asset_bundle.h"
#include "engine/storage/files.h"
#include "engine/video/ffmpeg_support.h"
#include "toolkit/sprites/fast_texture_2d.h"
#include "toolkit/sprites/sprite_blob.h"
#include "toolkit/sprites/sprite_database.h"
#include "toolkit/sprites/sprite_xml.h"

namespace package_check {

std::string VideoFile(const std::string& path);

namespace {

namespace fs = std::filesystem;

struct FormatCloser {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};

// The size of the file, or -1 when there is none.
int64_t FileSize(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return -1;
  auto size = fs::file_size(path, ec);
  return ec ? -1 : static_cast<int64_t>(size);
}

// A row's byte range against the blob. Both numbers are ints (what the runtime reader
// accepts), so their sum cannot overflow 64 bits.
bool InsideBlob(int64_t start, int64_t size, int64_t blobSize) {
  return start >= 0 && size >= 0 && start + size <= blobSize;
}

// "content/metadata.xml", the index the archive carries for unpacking. Same format as the
// package's "metadata.xml", read with the same strict attribute rules.
std::string CheckUnpackIndex(const std::string& folder, int64_t blobSize) {
  const std::string path = folder + "/content/metadata.xml";
  if (!engine::Files::FileExists(path)) return "the package has no content/metadata.xml";
  auto text = engine::Files::ReadText(path);
  if (!text) return "content/metadata.xml cannot be read";
  // Empty: a package without sprite frames (clips in folders) lists nothing.
  if (text->find_first_not_of(" \t\r\n") == std::string::npos) return {};
  pugi::xml_document document;
  pugi::xml_parse_result parsed = document.load_buffer(text->data(), text->size());
  if (!parsed) return std::string("content/metadata.xml: ") + parsed.description();
  try {
    for (const pugi::xml_node& row : sprite_xml::Descendants(document, "SpriteBundleInfo")) {
      std::string fileName = sprite_xml::RequiredText<std::runtime_error>(row, "fileName");
      sprite_xml::RequiredText<std::runtime_error>(row, "folder");
      int start = sprite_xml::RequiredInt<std::runtime_error>(row, "startPos");
      int size = sprite_xml::RequiredInt<std::runtime_error>(row, "size");
      if (!InsideBlob(start, size, blobSize))
        return "content/metadata.xml: the row of " + fileName + " lies outside data.dat";
    }
  } catch (const std::exception& e) {
    return std::string("content/metadata.xml: ") + e.what();
  }
  return {};
}

// "metadata.xml", read by the blob reader exactly as the sprite database reads it later.
std::string CheckBlobIndex(const std::string& folder) {
  if (!engine::Files::FileExists(folder + "/metadata.xml")) return {};
  try {
    SpriteBlob blob(folder);
    auto bytes = FastTexture2D::GetBlob(blob.BlobIndex);
    const int64_t blobSize = bytes ? static_cast<int64_t>(bytes->size()) : -1;
    for (const auto& [path, info] : blob.bundlesInfoByFullPath)
      if (!InsideBlob(info.StartPosition, info.Size, blobSize))
        return "metadata.xml: the row of " + info.FileName + " lies outside data.dat";
  } catch (const std::exception& e) {
    return std::string("metadata.xml: ") + e.what();
  }
  return {};
}

std::string CheckConfiguration(const std::string& folder, const std::string& key) {
  const std::string path = folder + "/database.xml";
  if (!engine::Files::FileExists(path)) return "the package has no database.xml";
  auto text = engine::Files::ReadText(path);
  if (!text) return "database.xml cannot be read";
  try {
    SpriteDatabase database;
    database.LoadFromAssetBundle(folder, *text, key);
  } catch (const std::exception& e) {
    return std::string("database.xml: ") + e.what();
  }
  return {};
}

// A package of video clips in folders carries no sprite files at all, only the unpacking
// index, empty.
bool IsClipFolder(const std::string& folder) {
  return !engine::Files::FileExists(folder + "/database.xml") &&
         !engine::Files::FileExists(folder + "/metadata.xml") &&
         !engine::Files::FileExists(folder + "/data.dat");
}

std::string CheckClips(const std::string& folder) {
  std::error_code ec;
  int clips = 0;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".mp4") continue;
    std::string why = VideoFile(it->path().string());
    if (!why.empty())
      return fs::relative(it->path(), folder, ec).string() + ": " + why;
    ++clips;
  }
  if (ec) return "the unpacked clips cannot be listed";
  if (clips == 0) return "the package has no database.xml and no clips";
  return {};
}

}  // namespace

std::string EnginePackage(const std::vector<uint8_t>& bytes, const std::string& key) {
  // The package logs its own reason (the archive, the manifest or the entry at fault).
  auto bundle = engine::AssetBundle::LoadFromMemory(bytes, key);
  if (!bundle) return "the package does not open";
  if (!bundle->CheckEntries()) return "an asset of the package does not read";
  return {};
}

std::string VideoFile(const std::string& path) {
  engine::video_internal::QuietFfmpegLogs();
  const int64_t fileSize = FileSize(path);
  if (fileSize <= 0) return "the video file is empty";
  AVFormatContext* raw = nullptr;
  int rc = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
  if (rc < 0) return "not a video (" + engine::video_internal::AvErrorText(rc) + ")";
  std::unique_ptr<AVFormatContext, FormatCloser> format(raw);
  rc = avformat_find_stream_info(format.get(), nullptr);
  if (rc < 0)
    return "the video's streams do not read (" + engine::video_internal::AvErrorText(rc) + ")";
  const AVCodec* codec = nullptr;
  int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (index < 0 || !codec) return "the file has no video stream it can decode";
  AVStream* stream = format->streams[index];
  if (stream->codecpar->width <= 0 || stream->codecpar->height <= 0)
    return "the video has no picture size";
  // A container whose index lists every frame's place (mp4) shows a cut file here, even
  // when the header at its start is whole.
  const int entries = avformat_index_get_entries_count(stream);
  for (int i = 0; i < entries; ++i) {
    const AVIndexEntry* entry = avformat_index_get_entry(stream, i);
    if (entry && entry->pos + static_cast<int64_t>(entry->size) > fileSize)
      return "the video file is cut short: frame " + std::to_string(i) + " lies past its end";
  }
  return {};
}

std::string SpriteStreamFolder(const std::string& folder, const std::string& key) {
  const int64_t blobSize = FileSize(folder + "/data.dat");
  std::string why = CheckUnpackIndex(folder, blobSize);
  if (why.empty() && IsClipFolder(folder)) return CheckClips(folder);
  if (why.empty()) why = CheckBlobIndex(folder);
  if (why.empty()) why = CheckConfiguration(folder, key);
  return why;
}

}  // namespace package_check

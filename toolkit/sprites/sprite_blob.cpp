/*
 * Keeps a package's frame images as one block of bytes and finds each image in it by full path.
 * The constructor hands the data file to FastTexture2D, which stores the bytes under a number, and
 * then reads the XML index into a map. GetImageBytes asks GetImageInfo for a checked range and
 * returns a view into the stored bytes without copying. The object holds only the number, so the
 * bytes are fetched from the store on each request and the views depend on the blob not being
 * disposed.
 */
#include "toolkit/sprites/sprite_blob.h"

#include <cstdint>
#include <optional>
#include <pugixml.hpp>

#include "engine/core/log.h"
#include "engine/core/tree_text.h"
#include "engine/storage/safe_path.h"
#include "frame/file_helper.h"
#include "toolkit/sprites/fast_texture_2d.h"
#include "toolkit/sprites/sprite_xml.h"

namespace {

// Joins a folder and a fixed file name with one "/" between them.
std::string InFolder(const std::string& folder, const char* fileName) {
  // An empty folder gives the bare file name; adding "/" would turn it into a path from the root.
  if (folder.empty()) return fileName;
  return folder.back() == '/' ? folder + fileName : folder + "/" + fileName;
}

// The entry's path relative to the package folder, none (after an error log) when the row
// names a place outside it.
std::optional<std::string> RelativePath(std::string folder, const std::string& fileName) {
  // Dropping one trailing "/" makes "frames/" and "frames" give the same path, "frames/a.png" for
  // the file "a.png".
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  std::string relative = folder.empty() ? fileName : folder + "/" + fileName;
  if (!engine::SafePath::IsSafeRelative(relative)) {
    engine::Log::Error("Refused a sprite blob entry outside its package: " + relative);
    return std::nullopt;
  }
  return relative;
}

}  // namespace

SpriteBlob::SpriteBlob(const std::string& folderBasePath) {
  std::string blobPath = InFolder(folderBasePath, "data.dat");
  BlobIndex = FastTexture2D::LoadBlob(blobPath);
  // A failed load does not end construction: the index is still read, and BlobIndex stays -1.
  if (BlobIndex == -1) engine::Log::Error("Unable to load sprite blob at: " + blobPath);

  std::string metadataPath = InFolder(folderBasePath, "metadata.xml");
  if (!FileHelper::FileExists(metadataPath)) return;
  // A destructor does not run for an object whose constructor throws, so whatever fails from here
  // on must release the blob number in the handler below.
  try {
    std::optional<std::string> text = FileHelper::ReadFileContentAsText(metadataPath);
    if (!text) return;
    pugi::xml_document document;
    std::string error;
    if (!engine::ParseXml(document, *text, error))
      throw SpriteBlobIndexError("Malformed sprite blob index " + metadataPath + ": " + error);
    for (const pugi::xml_node& row : sprite_xml::Descendants(document, "SpriteBundleInfo")) {
      SpriteBundleInfo info;
      info.StartPosition = sprite_xml::RequiredInt<SpriteBlobIndexError>(row, "startPos");
      info.Size = sprite_xml::RequiredInt<SpriteBlobIndexError>(row, "size");
      info.Folder = sprite_xml::RequiredText<SpriteBlobIndexError>(row, "folder");
      info.FileName = sprite_xml::RequiredText<SpriteBlobIndexError>(row, "fileName");
      std::optional<std::string> relative = RelativePath(info.Folder, info.FileName);
      // A refused row is skipped and the remaining rows are still indexed, whereas a malformed row
      // ends the whole load.
      if (!relative) continue;
      std::optional<std::string> fullPath = engine::SafePath::Join(folderBasePath, *relative);
      if (!fullPath) continue;
      // emplace does not overwrite, so a second row for the same path is reported instead of
      // silently replacing the first. Rows with the folders "a" and "a/" and the same file name
      // count as duplicates.
      if (!bundlesInfoByFullPath.emplace(*fullPath, info).second)
        throw SpriteBlobIndexError("Duplicate sprite blob entry: " + *fullPath);
    }
  } catch (...) {
    // Nobody holds this blob once its construction fails.
    DisposeBlob();
    throw;
  }
}

SpriteBlob::~SpriteBlob() {
  DisposeBlob();
}

bool SpriteBlob::GetImageInfo(const std::string& assetPath, int& offset,
                              int& imgBytesLength) const {
  // Zeroed first so that each failing return leaves both outputs at 0.
  offset = 0;
  imgBytesLength = 0;
  auto it = bundlesInfoByFullPath.find(assetPath);
  if (it == bundlesInfoByFullPath.end()) {
    engine::Log::Error("Unable to find blob information for asset: " + assetPath);
    return false;
  }
  const SpriteBundleInfo& info = it->second;
  bool valid = info.StartPosition >= 0 && info.Size >= 0;
  if (valid) {
    if (auto bytes = FastTexture2D::GetBlob(BlobIndex)) {
      // Added in 64 bits, since two large int values could overflow. In a blob of 100 bytes, start
      // 90 with size 10 ends at 100 and passes; size 11 ends at 101 and is refused.
      int64_t end = int64_t{info.StartPosition} + int64_t{info.Size};
      valid = end <= static_cast<int64_t>(bytes->size());
    }
  }
  if (!valid) {
    engine::Log::Error("Sprite blob entry outside the blob for asset: " + assetPath +
                       " (startPos " + std::to_string(info.StartPosition) + ", size " +
                       std::to_string(info.Size) + ")");
    return false;
  }
  offset = info.StartPosition;
  imgBytesLength = info.Size;
  return true;
}

std::span<const uint8_t> SpriteBlob::GetImageBytes(const std::string& assetPath) const {
  int offset = 0;
  int length = 0;
  if (!GetImageInfo(assetPath, offset, length)) return {};
  // Needed although the range was accepted: without stored bytes, GetImageInfo checks only that
  // the numbers are not negative.
  std::shared_ptr<const std::vector<uint8_t>> bytes = FastTexture2D::GetBlob(BlobIndex);
  if (!bytes) {
    engine::Log::Error("Sprite blob not loaded; cannot read asset: " + assetPath);
    return {};
  }
  // The store keeps the bytes while this blob holds its number.
  return std::span<const uint8_t>(bytes->data() + offset, static_cast<size_t>(length));
}

void SpriteBlob::DisposeBlob() {
  // BlobIndex is kept after unloading. As numbers are never reused, a second call cannot release
  // another blob's bytes.
  if (BlobIndex >= 0) FastTexture2D::UnloadBlob(BlobIndex);
}

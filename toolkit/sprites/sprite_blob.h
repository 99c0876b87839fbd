// SpriteBlob: a package's frame images held in memory ("data.dat") with the index of where
// each lies ("metadata.xml"), looked up by the image's full path.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "toolkit/sprites/sprite_bundle_info.h"

// A malformed "metadata.xml": bad XML, a missing attribute, a bad number or a duplicate path.
class SpriteBlobIndexError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SpriteBlob {
 public:
  // Loads "data.dat" and "metadata.xml" of the package folder. A missing "data.dat" leaves
  // BlobIndex -1; a missing "metadata.xml" leaves no index. Throws SpriteBlobIndexError
  // for a malformed index, after releasing the bytes it loaded.
  explicit SpriteBlob(const std::string& folderBasePath);
  // Releases the bytes (DisposeBlob).
  ~SpriteBlob();
  SpriteBlob(const SpriteBlob&) = delete;
  SpriteBlob& operator=(const SpriteBlob&) = delete;

  std::unordered_map<std::string, SpriteBundleInfo> bundlesInfoByFullPath;
  int BlobIndex = -1;

  // The image's byte range when the full path is indexed and the range lies inside the
  // loaded blob; else false with both 0 and an error log.
  bool GetImageInfo(const std::string& assetPath, int& offset, int& imgBytesLength) const;
  // The image's bytes inside the blob, empty (with the error log) when it cannot be read.
  // They stay valid until the blob is disposed: copy or decode them before then.
  std::span<const uint8_t> GetImageBytes(const std::string& assetPath) const;
  // Unloads the bytes from the store; safe to call again.
  void DisposeBlob();
};

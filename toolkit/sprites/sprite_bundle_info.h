// SpriteBundleInfo: one row of a package's "metadata.xml": where a frame image lies in the
// package's "data.dat".
#pragma once

#include <string>

struct SpriteBundleInfo {
  int StartPosition = 0;  // "startPos"
  int Size = 0;           // "size"
  std::string Folder;     // "folder"
  std::string FileName;   // "fileName"
};

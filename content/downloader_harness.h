// DownloaderTest: a developer screen that fetches the content server's "Cartoon01" video
// through a downloader named "TEST" into the package file of "Cartoon01", shows its progress
// and, once done, a "PlayVideo" button that plays the file as a full-screen movie. It is
// part of no flow; the scene "DownloaderTest" shows it.
#pragma once

#include <memory>
#include <string>

#include "content/downloader.h"
#include "engine/assets/data_asset.h"
#include "engine/core/behaviour.h"

class DownloaderTest : public engine::Behaviour {
 public:
  // A data asset whose root holds the ConnectionInfo record; may be unset.
  std::shared_ptr<engine::DataAsset> connectionInfo;

  void Start() override;
  void Update() override;

  // "Progress: 45.00%".
  static std::string ProgressText(float progress);
  // The package file of "Cartoon01" the video goes to.
  static std::string DestinationPath();

 private:
  engine::Routine Download();
  void PlayVideo();
  engine::Ref<Downloader> downloader_;
  bool done_ = false;
  float progress_ = 0;
};

// BundlesDataManager: the fixed table of which content packages (catalogue keys) make up
// each piece of content shown as a tile, and a per-tile "download in progress" flag. A tile
// counts as downloaded when every package of its row is cached.
//
// Some rows name a low- or high-definition variant; the variant is chosen by the screen
// width once, when the table is first used, and never again in the run.
#pragma once

#include <map>
#include <string>
#include <vector>

class BundlesDataManager {
 public:
  // The row of a content name (the same vector on every call), or null after an
  // information line for a name not in the table.
  static const std::vector<std::string>* GetSceneBundleKeys(const std::string& sceneName);
  // "Ld" below a screen width of 1400 pixels, else "Hd"; fixed at the table's first use.
  static std::string GetScreenResolutionSuffix();
  static void SetIsDownloadInProgress(const std::string& sceneName, bool inProgress);
  // False for a name never set.
  static bool IsDownloadInProgress(const std::string& sceneName);

  // Tests only: the table is built afresh at the next use and every flag is forgotten.
  static void ResetForTests();

  struct State {
    std::string suffix;
    std::map<std::string, std::vector<std::string>> sceneNameToBundleKeys;
    std::map<std::string, bool> sceneNameToDownloadInProgressFlag;
  };
 private:
  static State& Get();
};

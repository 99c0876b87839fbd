// The command line of the zibbo executable: what a run is asked to do, and its help text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AppOptions {
  bool help = false;
  bool headless = false;
  int frames = -1;  // -1: until quit (headless: until the script or for ever)
  int width = 1280;
  int height = 800;
  bool fullscreen = false;
  std::string dataDir;
  std::string firstScene = "SplashScreen";
  std::string script;
  std::string screenshots;
  // Where the catalogue and packages come from (http, https or file URL); empty: the demo
  // content folder beside the executable.
  std::string contentUrl;
  // A profile to select before the first scene, by name, with its age; empty name: none.
  std::string profileName;
  int profileAge = -1;
  // Seeds the random source, so that a run's random choices repeat.
  std::optional<int> seed;
};

// The options of `args` (the words after the program name). Numbers and sizes must be
// whole words ("12", "640x480"): an unknown option, a missing value or a bad number gives
// none and an error that names the word.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error);

// Every option, then the built-in scenes a run can start with.
std::string AppUsage(const std::vector<std::string>& sceneNames);

// zibbo-content: builds the demo content-server folder from the package recipes.
//
//   zibbo-content --out DIR [--sources demo_content] [--resources DIR] [--unpacked DIR]
//                 [--broken] [--test] [--streaming-assets DIR]
//   zibbo-content --streaming-assets DIR
//
// --resources DIR  also writes atlas recipes that name a resource folder loose below DIR
// --unpacked DIR   also writes every sprite stream unpacked as DIR/<key>/
// --broken         also builds the recipes of faulty content (for the loaders' error tests)
// --test           also builds the test-only recipes (content only the tests play)
// --streaming-assets DIR  writes the app's streaming assets (the intro clip) below DIR;
//                  alone, it writes only those
#include <cstdio>
#include <string>

#include "demo_content/builder/content_builder.h"

int main(int argc, char** argv) {
  demo_content::BuildOptions options;
  std::string streamingAssets;
  bool bad = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--out" && hasValue) {
      options.outDir = argv[++i];
    } else if (a == "--sources" && hasValue) {
      options.sourcesDir = argv[++i];
    } else if (a == "--resources" && hasValue) {
      options.resourcesDir = argv[++i];
    } else if (a == "--unpacked" && hasValue) {
      options.unpackedDir = argv[++i];
    } else if (a == "--broken") {
      options.broken = true;
    } else if (a == "--test") {
      options.test = true;
    } else if (a == "--streaming-assets" && hasValue) {
      streamingAssets = argv[++i];
    } else {
      bad = true;
      break;
    }
  }
  if (!bad && !streamingAssets.empty()) {
    if (!demo_content::ContentBuilder::WriteStreamingAssets(streamingAssets)) return 1;
    if (options.outDir.empty()) return 0;
  }
  if (bad || options.outDir.empty()) {
    std::fprintf(stderr,
                 "usage: zibbo-content --out DIR [--sources demo_content] [--resources DIR] "
                 "[--unpacked DIR] [--broken] [--test] [--streaming-assets DIR]\n");
    return 2;
  }
  return demo_content::ContentBuilder::Build(options) ? 0 : 1;
}

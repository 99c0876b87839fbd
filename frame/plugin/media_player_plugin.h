// Full-screen video through a hook that the screen showing the video sets just before it
// asks for playback.
#pragma once

#include <functional>
#include <string>

namespace Tollivar {

class MediaPlayerPlugin {
 public:
  static inline std::function<void(const std::string& url)> PlayVideoImpl;

  // Does nothing while no hook is set.
  static void PlayVideo(const std::string& url) {
    if (PlayVideoImpl) PlayVideoImpl(url);
  }
};

}  // namespace Tollivar

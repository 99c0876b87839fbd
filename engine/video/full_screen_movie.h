// FullScreenMovie: plays a clip over everything while the app is paused, as a phone's
// built-in movie player does, then resumes the app.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/time/routine.h"

namespace engine {

// The progress of one full-screen playback. A routine waits for it with `co_await op;`.
class FullScreenMovieOperation {
 public:
  bool isDone() const { return done_; }
  // Ended by a tap or Escape before the clip's end.
  bool wasCancelled() const { return cancelled_; }
  // Empty unless the clip could not be played.
  const std::string& error() const { return error_; }

 private:
  friend class FullScreenMovie;
  bool done_ = false;
  bool cancelled_ = false;
  std::string error_;
  std::function<void()> onComplete_;
};

class FullScreenMovie {
 public:
  // Pauses the app (every behaviour hears OnApplicationPause(true), unless the app was
  // already paused), shows the clip over every camera on `background` (its alpha is
  // ignored: the movie covers the whole screen) with its aspect kept, and plays it once in
  // unscaled time, so a time scale of 0 does not hold it. When `cancellable`, a touch or
  // mouse press that begins, or Escape, ends it early. At the end the app resumes
  // (OnApplicationPause(false), when this call paused it), then the operation is done and
  // `onComplete` runs. A clip that cannot be played ends the same way, with an error log
  // and the operation's error set. Only one movie plays at a time: a call while one plays
  // logs an error and returns a done operation with an error.
  // The scenes underneath keep their frame hooks; they are expected to rest while paused.
  static std::shared_ptr<FullScreenMovieOperation> Play(const std::string& url,
                                                        const Color& background,
                                                        bool cancellable = true,
                                                        std::function<void()> onComplete = {});
  static bool isPlaying();

 private:
  friend class FullScreenMovieHost;
  static void Finish(const std::shared_ptr<FullScreenMovieOperation>& op, bool cancelled,
                     const std::string& error);
};

inline Until operator co_await(const std::shared_ptr<FullScreenMovieOperation>& op) {
  return Until([op] { return op->isDone(); });
}

}  // namespace engine

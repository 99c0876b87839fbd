// Scenes by name: a load replaces the current scene at the end of the frame; an
// asynchronous load reads and parses the file off the main thread and hands back an
// operation that a routine can await. A scene that cannot be found or has load errors
// is reported in the log and the current scene stays.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/time/routine.h"

namespace engine {

class Scene;

// Progress of an asynchronous load. `co_await *operation` waits until it is done.
class SceneLoadOperation {
 public:
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  float progress() const { return done_ ? 1.0f : 0.9f * parsed_; }
  const std::string& sceneName() const { return name_; }

  bool await_ready() const noexcept { return done_; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    RoutineState& s = detail::StateOf(h);
    s.predicate = [this] { return done_; };
    detail::Suspend(s, h, RoutineWait::Until, 0);
  }
  void await_resume() const noexcept {}

 private:
  friend class SceneManager;
  std::string name_;
  bool done_ = false;
  bool failed_ = false;
  float parsed_ = 0;
};

class SceneManager {
 public:
  static void LoadScene(const std::string& name);
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
  static Scene& GetActiveScene();
  static std::string activeSceneName();

  // Called after a scene has replaced the previous one and its objects are awake.
  static int AddSceneLoadedListener(std::function<void(Scene&)> listener);
  static void RemoveSceneLoadedListener(int id);

  // Folders searched in order for "<name>.json".
  static void SetSceneFolders(std::vector<std::string> folders);
  static void AddSceneFolder(const std::string& folder);
  static std::optional<std::string> FindSceneFile(const std::string& name);

  // Runtime: applies finished loads at the end of the frame. Returns true when the
  // current scene changed.
  static bool ProcessEndOfFrame();
  // Drops pending loads and folders (engine start and shutdown).
  static void Reset();
};

}  // namespace engine

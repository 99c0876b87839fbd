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

class Object;
class Scene;

// Progress of an asynchronous load. A routine waits for it with `co_await operation;`
// (the shared pointer that LoadSceneAsync returns).
class SceneLoadOperation {
 public:
  SceneLoadOperation() = default;
  SceneLoadOperation(const SceneLoadOperation&) = delete;
  SceneLoadOperation& operator=(const SceneLoadOperation&) = delete;

  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  // 0 while the file is read and parsed, 1 once the scene has replaced the current one.
  float progress() const { return done_ ? 1.0f : 0.0f; }
  const std::string& sceneName() const { return name_; }

 private:
  friend class SceneManager;
  std::string name_;
  bool done_ = false;
  bool failed_ = false;
};

// The awaiter is a fresh value holding the shared operation: g++ 12 copies an lvalue
// awaitable into the coroutine frame, so an operation must never be awaited by itself.
inline Until operator co_await(const std::shared_ptr<SceneLoadOperation>& operation) {
  return Until([operation] { return operation->isDone(); });
}

class SceneManager {
 public:
  static void LoadScene(const std::string& name);
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
  static Scene& GetActiveScene();
  static std::string activeSceneName();

  // Called after a scene has replaced the previous one and its objects are awake; the
  // listeners belong to the running stage (see Event). Ids are for Remove.
  static int AddSceneLoadedListener(std::function<void(Scene&)> listener);
  static int AddSceneLoadedListener(const Object& owner, std::function<void(Scene&)> listener);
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

/*
 * Queues scene loads by name and carries them out in request order when ProcessEndOfFrame runs. A
 * plain request is only a name until then, while an asynchronous one finds its file at once and
 * parses it on another thread. Both end in the same build step, which makes a detached scene and
 * hands it to the current stage to replace the active one. Folders and queue live in one static
 * state, which Reset empties.
 */
#include "engine/core/scene_manager.h"

#include <deque>
#include <future>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_description.h"
#include "engine/core/stage.h"
#include "engine/storage/files.h"
#include "engine/storage/safe_path.h"

namespace engine {
namespace {

// For an asynchronous load, an invalid future means that no file was found. A plain load leaves
// both file and future empty and does its lookup when it is processed.
struct Request {
  std::string name;
  std::shared_ptr<SceneLoadOperation> operation;  // null for a plain load
  std::string file;
  std::future<std::optional<nlohmann::json>> parsed;
};

struct State {
  std::vector<std::string> folders;
  std::deque<Request> queue;
};

State& S() {
  static State state;
  return state;
}

std::unique_ptr<Scene> Build(const std::string& name, const std::string& file,
                             const std::optional<nlohmann::json>& doc) {
  // A missing document is passed over without a further message, as ParseFile has logged why.
  if (!doc) return nullptr;
  auto scene = SceneDescription::BuildScene(*doc, file);
  if (!scene) {
    Log::Error("Scene '" + name + "' could not be loaded: " + file + " has errors.");
    return nullptr;
  }
  // The requested name wins over the one in the file, so activeSceneName gives back what the
  // caller asked for.
  scene->name = name;
  scene->path = file;
  return scene;
}

}  // namespace

void SceneManager::SetSceneFolders(std::vector<std::string> folders) {
  S().folders = std::move(folders);
}

void SceneManager::AddSceneFolder(const std::string& folder) {
  S().folders.push_back(folder);
}

std::optional<std::string> SceneManager::FindSceneFile(const std::string& name) {
  if (!SafePath::IsSafeRelative(name)) {
    Log::Error("Refused a scene name that leaves the scene folders: " + name);
    return std::nullopt;
  }
  // The first folder that holds the file wins, so a scene in an earlier folder hides one of the
  // same name in a later folder.
  for (auto& folder : S().folders) {
    auto path = SafePath::Join(folder, name + ".json");
    if (path && Files::FileExists(*path)) return path;
  }
  return std::nullopt;
}

void SceneManager::LoadScene(const std::string& name) {
  Request r;
  r.name = name;
  S().queue.push_back(std::move(r));
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->name_ = name;
  Request r;
  r.name = name;
  r.operation = op;
  // The search runs on the calling thread; only the parse, with its own copy of the path, runs
  // elsewhere. When nothing is found the request is still queued, and the failure reaches the
  // operation in its turn.
  if (auto file = FindSceneFile(name)) {
    r.file = *file;
    // Reading and parsing are the slow part of a load; they run off the main thread.
    r.parsed = std::async(std::launch::async,
                          [path = *file] { return SceneDescription::ParseFile(path); });
  }
  S().queue.push_back(std::move(r));
  return op;
}

Scene& SceneManager::GetActiveScene() {
  return Stage::Current().activeScene();
}

std::string SceneManager::activeSceneName() {
  return Stage::Current().activeScene().name;
}

int SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
  return Stage::Current().sceneLoaded().Add(std::move(listener));
}

int SceneManager::AddSceneLoadedListener(const Object& owner,
                                         std::function<void(Scene&)> listener) {
  return Stage::Current().sceneLoaded().Add(owner, std::move(listener));
}

void SceneManager::RemoveSceneLoadedListener(int id) {
  // Removing a listener when no stage is running does nothing, whereas adding one needs a current
  // stage.
  if (Stage* stage = Stage::CurrentOrNull()) stage->sceneLoaded().Remove(id);
}

// Works from the front until the queue is empty or its first load is still parsing. Hooks of a new
// scene may call LoadScene; that request joins the queue and is handled in this same call. With A
// still parsing and B a plain load behind it, neither is applied this frame.
bool SceneManager::ProcessEndOfFrame() {
  bool changed = false;
  auto& queue = S().queue;
  while (!queue.empty()) {
    Request& r = queue.front();
    std::unique_ptr<Scene> built;
    if (r.operation) {
      // A wait of zero seconds only asks for the state, so the frame is not held up by a slow
      // parse.
      if (r.parsed.valid() &&
          r.parsed.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        break;  // still parsing: later requests wait their turn
      if (!r.parsed.valid()) {
        Log::Error("Scene '" + r.name +
                   "' couldn't be loaded because it was not found in the scene folders.");
      } else {
        built = Build(r.name, r.file, r.parsed.get());
      }
    } else {
      auto file = FindSceneFile(r.name);
      if (!file) {
        Log::Error("Scene '" + r.name +
                   "' couldn't be loaded because it was not found in the scene folders.");
      } else {
        built = Build(r.name, *file, SceneDescription::ParseFile(*file));
      }
    }
    // The request is a reference into the queue, so its operation is copied out before the pop
    // destroys it.
    auto op = r.operation;
    queue.pop_front();
    const bool loaded = built != nullptr;
    if (built) {
      Stage& stage = Stage::Current();
      stage.RequestSceneLoad(std::move(built));
      stage.ApplyPendingSceneLoad();
      changed = true;
    }
    if (op) {
      op->failed_ = !loaded;
      // Set last and also after a failure, so a waiting routine resumes in both cases, with the
      // outcome already in failed().
      op->done_ = true;
    }
  }
  return changed;
}

void SceneManager::Reset() {
  // Running parses are waited for before their requests are dropped, so none goes on past this
  // call.
  for (auto& r : S().queue)
    if (r.parsed.valid()) r.parsed.wait();
  S().queue.clear();
  S().folders.clear();
}

}  // namespace engine

// Scene: the root objects of one loaded scene, in creation order. A detached scene holds
// trees under construction (scene loading, templates, data assets): no hooks run there
// until the tree is placed in a live scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
 public:
  enum class Kind { Live, Persistent, Detached };
  Scene(std::string sceneName, Kind sceneKind);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  std::string name;
  std::string path;  // the file it was loaded from, if any
  Kind kind() const { return kind_; }
  bool IsLive() const { return kind_ != Kind::Detached; }
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }

 private:
  friend class Stage;
  friend class SceneObject;
  friend class Transform;
  Kind kind_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine

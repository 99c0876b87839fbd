// Scene: the root objects of one loaded scene, in creation order. A detached scene holds
// trees under construction (scene loading, templates, data assets): no hooks run there
// until the tree is placed in a live scene.
#pragma once

#include <cstddef>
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
  // In creation order (as moved in). Not to be called while the stage walks the roots.
  const std::vector<std::unique_ptr<SceneObject>>& roots() const {
    Compact();
    return roots_;
  }
  int rootCount() const { return static_cast<int>(roots_.size() - holes_); }

 private:
  friend class Stage;
  friend class SceneObject;
  friend class Transform;

  void AddRoot(std::unique_ptr<SceneObject> root);
  // Takes a root out in constant time: its slot stays empty, so the others keep their
  // order and their slots, until a compaction closes the holes. Null when not a root here.
  std::unique_ptr<SceneObject> TakeOutRoot(SceneObject& root);
  // Closes the holes (the roots keep their order); does nothing during a walk.
  void Compact() const;
  // Visits every root in order; a root taken out meanwhile is skipped, one added is
  // reached. Roots stay where they are during the walk.
  template <class F>
  void ForEachRoot(F&& visit) const {
    ++walking_;
    try {
      for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i]) visit(*roots_[i]);
    } catch (...) {
      --walking_;
      throw;
    }
    --walking_;
    Compact();
  }

  Kind kind_;
  mutable std::vector<std::unique_ptr<SceneObject>> roots_;
  mutable size_t holes_ = 0;
  mutable int walking_ = 0;
};

}  // namespace engine

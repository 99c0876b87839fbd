#include "engine/core/scene.h"

#include "engine/core/scene_object.h"

namespace engine {

Scene::Scene(std::string sceneName, Kind sceneKind)
    : name(std::move(sceneName)), kind_(sceneKind) {}

Scene::~Scene() = default;

void Scene::AddRoot(std::unique_ptr<SceneObject> root) {
  root->rootIndex_ = roots_.size();
  roots_.push_back(std::move(root));
}

std::unique_ptr<SceneObject> Scene::TakeOutRoot(SceneObject& root) {
  size_t i = root.rootIndex_;
  if (i >= roots_.size() || roots_[i].get() != &root) {
    // A slot moved by a sibling-index change: find it the slow way.
    for (i = 0; i < roots_.size() && roots_[i].get() != &root; ++i) {
    }
    if (i == roots_.size()) return nullptr;
  }
  std::unique_ptr<SceneObject> owned = std::move(roots_[i]);
  ++holes_;
  if (i + 1 == roots_.size()) {
    // The newest root: no hole needed (nor the ones it leaves uncovered at the end).
    while (!roots_.empty() && !roots_.back()) {
      roots_.pop_back();
      --holes_;
    }
  } else if (holes_ > 16 && holes_ * 2 > roots_.size()) {
    Compact();
  }
  return owned;
}

void Scene::Compact() const {
  if (holes_ == 0 || walking_ > 0) return;
  size_t w = 0;
  for (auto& r : roots_) {
    if (!r) continue;
    r->rootIndex_ = w;
    roots_[w++] = std::move(r);
  }
  roots_.resize(w);
  holes_ = 0;
}

}  // namespace engine

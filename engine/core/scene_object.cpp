/*
 * Builds scene objects, keeps their component lists and searches the live tree by name, path or
 * tag. Creation and activation go through the current stage, which owns the rules for hooks. The
 * searches walk depth first from the stage's roots and turn back at an inactive object, so nothing
 * below one is reached.
 */
#include "engine/core/scene_object.h"

#include <sstream>

#include "engine/core/stage.h"
#include "engine/core/transform.h"

namespace engine {

// The transform is the first component from the start. It is put in directly, without
// AddComponentInstance, since the object has no scene yet and a transform gets no hooks;
// transform_ only points at it.
SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)) {
  auto t = std::make_unique<Transform>();
  t->owner_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

SceneObject::~SceneObject() {
  // Children first, then components, so no component outlives the object it points to.
  children_.clear();
  components_.clear();
}

SceneObject* SceneObject::Create(const std::string& name) {
  Stage& stage = Stage::Current();
  return stage.CreateObject(name, stage.activeScene(), nullptr);
}

SceneObject* SceneObject::Create(const std::string& name, Transform* parent) {
  Stage& stage = Stage::Current();
  if (!parent) return stage.CreateObject(name, stage.activeScene(), nullptr);
  // A child joins its parent's scene, which need not be the active one: it may be a scene still
  // being built.
  SceneObject& p = parent->sceneObject();
  return stage.CreateObject(name, *p.scene_, &p);
}

void SceneObject::SetActive(bool value) {
  // Only the object's own flag is compared. Whether the object really becomes active also depends
  // on its parents, which the stage works out.
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  if (Stage* stage = Stage::CurrentOrNull()) {
    stage->OnActiveChanged(*this);
  } else {
    // No stage: only the flags can change (nothing live can exist without one).
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      // A parent is settled before its children are pushed, so each child reads an up-to-date
      // flag.
      o->activeInHierarchy_ = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
      for (auto& c : o->children_) stack.push_back(c.get());
    }
  }
}

Component* SceneObject::AddComponentInstance(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->owner_ = this;
  components_.push_back(std::move(component));
  // The list and the version change before the stage is told, because Awake may run inside that
  // call and look up components on this object.
  ++componentsVersion_;
  // In a detached scene no hook runs here; ActivateTree wakes the component once the tree is
  // placed.
  if (scene_ && scene_->IsLive()) Stage::Current().OnComponentAdded(*raw);
  return raw;
}

namespace {

SceneObject* FindByName(SceneObject& o, const std::string& name) {
  if (!o.activeInHierarchy()) return nullptr;
  if (o.name == name) return &o;
  for (auto& c : o.children())
    if (SceneObject* f = FindByName(*c, name)) return f;
  return nullptr;
}

// Matches this object against part i and its children against the next one. For "Door/Handle", a
// root named Door matches part 0 and its child Handle, part 1, is the result. When several
// siblings share a name, each is tried until one leads to the full path.
SceneObject* FindPathFrom(SceneObject& o, const std::vector<std::string>& parts, size_t i) {
  if (!o.activeInHierarchy() || o.name != parts[i]) return nullptr;
  if (i + 1 == parts.size()) return &o;
  for (auto& c : o.children())
    if (SceneObject* f = FindPathFrom(*c, parts, i + 1)) return f;
  return nullptr;
}

template <class F>
void VisitActive(SceneObject& o, F& visit) {
  if (!o.activeInHierarchy()) return;
  visit(o);
  for (auto& c : o.children()) VisitActive(*c, visit);
}

}  // namespace

SceneObject* SceneObject::Find(const std::string& name) {
  SceneObject* found = nullptr;
  Stage& stage = Stage::Current();
  if (name.find('/') != std::string::npos) {
    std::vector<std::string> parts;
    // One leading slash is dropped, so "/Door/Handle" and "Door/Handle" are the same path. A lone
    // "/" leaves no parts and finds nothing.
    std::stringstream ss(name[0] == '/' ? name.substr(1) : name);
    for (std::string part; std::getline(ss, part, '/');) parts.push_back(part);
    if (parts.empty()) return nullptr;
    stage.ForEachRoot([&](SceneObject& root) {
      // The walk over the roots can't be stopped from here, so later roots are skipped once there
      // is a result.
      if (!found) found = FindPathFrom(root, parts, 0);
    });
    return found;
  }
  stage.ForEachRoot([&](SceneObject& root) {
    if (!found) found = FindByName(root, name);
  });
  return found;
}

SceneObject* SceneObject::FindWithTag(const std::string& t) {
  SceneObject* found = nullptr;
  auto visit = [&](SceneObject& o) {
    // The first match is kept, though the walk still visits the rest of the tree.
    if (!found && o.tag == t) found = &o;
  };
  Stage::Current().ForEachRoot([&](SceneObject& root) { VisitActive(root, visit); });
  return found;
}

std::vector<SceneObject*> SceneObject::FindGameObjectsWithTag(const std::string& t) {
  std::vector<SceneObject*> out;
  auto visit = [&](SceneObject& o) {
    if (o.tag == t) out.push_back(&o);
  };
  Stage::Current().ForEachRoot([&](SceneObject& root) { VisitActive(root, visit); });
  return out;
}

void CollectTree(SceneObject& object, std::vector<Ref<SceneObject>>& out) {
  out.emplace_back(&object);
  for (auto& child : object.children()) CollectTree(*child, out);
}

}  // namespace engine

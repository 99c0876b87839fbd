/*
 * Turns reference and asset values in JSON into live objects, logs bad ones at their JSON pointer,
 * and writes live targets back as paths. While reading, At pushes one part on a shared stack and
 * the returned Scope pops it, so an error logged in between carries the right location.
 * ResolveObject and ResolveComponent both check the shape with ParseRef and look up the target
 * with FindPath, whose starting point SetReferenceBase must have set beforehand. RefTo goes the
 * other way, climbing from the target to the written root, and yields the path that FindPath reads
 * when that root is its base.
 */
#include "engine/core/field_context.h"

#include "engine/assets/asset_context.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

namespace engine {
namespace {

// JSON pointers separate parts with "/" and escape with "~", so a key holding either must be
// rewritten: "a/b~c" becomes "a~1b~0c". Going character by character keeps an added "~" from being
// escaped again.
std::string EscapePointerPart(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

// Keeps empty parts, so the result has at least one entry: "" gives {""} and "Arm//Hand" gives
// {"Arm", "", "Hand"}. FindPath relies on this to read parts[0] and to refuse stray slashes.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    parts.push_back(
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

// Looks at direct children only; when siblings share a name, the first in child order wins.
SceneObject* ChildNamed(const SceneObject& parent, const std::string& name) {
  for (auto& child : parent.children())
    if (child->name == name) return child.get();
  return nullptr;
}

}  // namespace

// ---- reading ------------------------------------------------------------------------------

ReadContext::ReadContext(const TypeRegistry& registry, std::string file, AssetContext* assets)
    : registry_(registry),
      file_(std::move(file)),
      assets_(assets ? assets : &AssetContext::Default()) {}

// The caller must hold the returned Scope in a variable, since its destructor pops the part and a
// discarded one would end the step at once. Scopes must also end in reverse order of creation,
// because the pop removes whichever part is last.
ReadContext::Scope ReadContext::At(std::string_view key) {
  pointer_.push_back(EscapePointerPart(key));
  return Scope(*this);
}

ReadContext::Scope ReadContext::At(size_t index) {
  pointer_.push_back(std::to_string(index));
  return Scope(*this);
}

// Every part brings its own leading slash, so {"items", "0"} gives "/items/0" and an empty stack
// gives "".
std::string ReadContext::Pointer() const {
  std::string out;
  for (auto& part : pointer_) out += "/" + part;
  return out;
}

void ReadContext::Error(std::string_view what) {
  ++errors_;
  std::string pointer = Pointer();
  std::string message = file_ + ": ";
  if (!pointer.empty()) message += pointer + ": ";
  message += what;
  Log::Error(message);
}

std::string ReadContext::KindOf(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "a number";
    default:
      return "an unsupported value";
  }
}

// A null `component` argument means the field refers to an object, which makes a "component" key
// an error. Otherwise *component becomes null when the key is absent, or points at the string
// inside `value`, so `value` must outlive its use. On failure neither output is written.
bool ReadContext::ParseRef(const nlohmann::json& value, std::string& path,
                           const std::string** component) {
  if (!value.is_object() || !value.contains("ref")) {
    Error("expected a reference {\"ref\": \"path\"} or null, got " + KindOf(value));
    return false;
  }
  // The loop carries on after a bad key, so one load reports each mistake in the reference.
  bool ok = true;
  for (auto& [key, item] : value.items()) {
    if (key == "ref") {
      if (!item.is_string()) {
        auto at = At("ref");
        Error("expected a path string, got " + KindOf(item));
        ok = false;
      }
    } else if (key == "component") {
      if (!component) {
        auto at = At("component");
        Error("a reference to an object takes no \"component\"");
        ok = false;
      } else if (!item.is_string()) {
        auto at = At("component");
        Error("expected a component type name, got " + KindOf(item));
        ok = false;
      }
    } else {
      auto at = At(key);
      Error("unknown key '" + key + "' in a reference");
      ok = false;
    }
  }
  if (!ok) return false;
  path = value["ref"].get<std::string>();
  if (component)
    *component =
        value.contains("component") ? value["component"].get_ptr<const std::string*>() : nullptr;
  return true;
}

SceneObject* ReadContext::FindPath(const std::string& path) {
  if (root_ && path.empty()) return root_;
  if (path.empty()) return nullptr;
  std::vector<std::string> parts = SplitPath(path);
  for (auto& part : parts)
    if (part.empty()) return nullptr;
  SceneObject* at = nullptr;
  size_t i = 0;
  if (root_) {
    at = root_;
  } else if (scene_) {
    for (auto& r : scene_->roots())
      if (r->name == parts[0]) {
        at = r.get();
        break;
      }
    // Without a root, parts[0] has already picked the scene root, so the descent starts at the
    // second part: "Arm/Hand" finds the root object Arm, then its child Hand. With root_ set, Arm
    // is looked up among the children of root_.
    i = 1;
  }
  // Ends with null at the first name that has no match; when neither base is set, `at` is null
  // from the start and the loop does not run.
  for (; at && i < parts.size(); ++i) at = ChildNamed(*at, parts[i]);
  return at;
}

SceneObject* ReadContext::ResolveObject(const nlohmann::json& value) {
  if (value.is_null()) return nullptr;
  std::string path;
  if (!ParseRef(value, path, nullptr)) return nullptr;
  SceneObject* target = FindPath(path);
  if (!target) {
    auto at = At("ref");
    Error("dangling reference: no object at '" + path + "'");
  }
  return target;
}

Component* ReadContext::ResolveComponent(const nlohmann::json& value, const std::string& wanted,
                                         bool (*fits)(const Component&)) {
  if (value.is_null()) return nullptr;
  std::string path;
  const std::string* typeName = nullptr;
  if (!ParseRef(value, path, &typeName)) return nullptr;
  SceneObject* target = FindPath(path);
  if (!target) {
    auto at = At("ref");
    Error("dangling reference: no object at '" + path + "'");
    return nullptr;
  }
  if (!typeName) {
    for (auto& c : target->components())
      if (fits(*c)) return c.get();
    Error("dangling reference: no " + wanted + " on '" + path + "'");
    return nullptr;
  }
  // Held until the function returns, so the errors below, including the one after the loop, point
  // at the "component" key.
  auto at = At("component");
  const TypeInfo* info = registry_.Find(*typeName);
  if (!info || info->kind() != TypeInfo::Kind::Component) {
    Error("unknown component type '" + *typeName + "'");
    return nullptr;
  }
  // The first component of the named type settles the outcome: if it does not fit, later ones of
  // that type are not tried.
  for (auto& c : target->components()) {
    if (!info->IsInstance(*c)) continue;
    if (fits(*c)) return c.get();
    Error("a " + *typeName + " does not fit a reference to " + wanted);
    return nullptr;
  }
  Error("dangling reference: no " + *typeName + " on '" + path + "'");
  return nullptr;
}

std::shared_ptr<void> ReadContext::ResolveAsset(const nlohmann::json& value, std::type_index kind,
                                                const char* kindName) {
  if (value.is_null()) return nullptr;
  if (!value.is_object() || value.size() != 1 || !value.contains("asset")) {
    Error(std::string("expected an asset {\"asset\": \"name\"} or null, got ") +
          (value.is_object() ? "an object with other keys" : KindOf(value)));
    return nullptr;
  }
  const nlohmann::json& name = value["asset"];
  auto at = At("asset");
  if (!name.is_string()) {
    Error("expected an asset name, got " + KindOf(name));
    return nullptr;
  }
  std::shared_ptr<void> found = assets_->Load(kind, name.get<std::string>());
  if (!found) Error(std::string("no ") + kindName + " named '" + name.get<std::string>() + "'");
  return found;
}

// ---- writing ------------------------------------------------------------------------------

nlohmann::json WriteContext::RefTo(const Object* target) const {
  if (!target) return nullptr;
  const Component* component = dynamic_cast<const Component*>(target);
  const SceneObject* object =
      component ? &component->sceneObject() : dynamic_cast<const SceneObject*>(target);
  if (!object) return nullptr;
  std::vector<const SceneObject*> chain;
  const SceneObject* at = object;
  // Stops at root_ without adding it, so a target that is the root itself gets the path "". If
  // `at` runs out to null, the climb passed the top of the tree without meeting root_, and the
  // target lies outside.
  for (; at && at != &root_; at = at->parent()) chain.push_back(at);
  if (!at) {
    Log::Warning("A reference to '" + target->DescribeForLog() +
                 "' points outside the written tree and is written as null.");
    return nullptr;
  }
  std::string path;
  // The chain was gathered from the target upwards, so it is read backwards: {Hand, Arm} becomes
  // "Arm/Hand".
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += "/";
    path += (*it)->name;
  }
  nlohmann::json out{{"ref", path}};
  if (component) {
    // The exact registered type names the component; a Transform needs no name, it is
    // the first component of every object.
    if (const TypeInfo* info = registry_.Find(std::type_index(typeid(*component))))
      out["component"] = info->name();
  }
  return out;
}

}  // namespace engine

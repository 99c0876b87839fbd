/*
 * Stores the registered types and enums and answers lookups by name or C++ type. A registration
 * first goes through ClaimName, which decides whether the entry is new, a repeat or a clash, and
 * then Insert makes a new one findable. Field and method lookups start at one type and climb
 * through base(), which asks the registry again at each step; field access also shifts the object
 * pointer to match the type reached. Entries are held by unique_ptr, so the raw pointers in the
 * maps stay valid while the vectors grow.
 */
#include "engine/core/type_registry.h"

#include <cmath>

#include "engine/core/guard.h"
#include "engine/core/log.h"

namespace engine {

// ---- methods -------------------------------------------------------------------------------

bool MethodInfo::Accepts(const MessageArgument& argument) const {
  switch (param) {
    case MessageParam::None:
      return true;
    case MessageParam::Int:
    case MessageParam::Float:
      return std::holds_alternative<int>(argument) || std::holds_alternative<float>(argument);
    case MessageParam::Bool:
      return std::holds_alternative<bool>(argument);
    case MessageParam::String:
      return std::holds_alternative<std::string>(argument);
  }
  return false;
}

namespace detail {

// Accepts lets a float through for an int parameter, so it is rounded here, halves away from zero:
// 2.5f gives 3 and -2.5f gives -3. An argument that is neither number gives 0.
int ArgumentAsInt(const MessageArgument& a) {
  if (auto* f = std::get_if<float>(&a)) return static_cast<int>(std::lround(*f));
  if (auto* i = std::get_if<int>(&a)) return *i;
  return 0;
}

float ArgumentAsFloat(const MessageArgument& a) {
  if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
  if (auto* f = std::get_if<float>(&a)) return *f;
  return 0.0f;
}

bool ArgumentAsBool(const MessageArgument& a) {
  auto* b = std::get_if<bool>(&a);
  return b && *b;
}

std::string ArgumentAsString(const MessageArgument& a) {
  auto* s = std::get_if<std::string>(&a);
  return s ? *s : std::string();
}

}  // namespace detail

// ---- type info -----------------------------------------------------------------------------

const TypeInfo* TypeInfo::base() const {
  // The base is kept as a type index and looked up on each call, so it may be registered after the
  // derived type. Until then, or if it is registered as the other kind, the chain ends here.
  if (!baseType_) return nullptr;
  const TypeInfo* b = registry_.Find(*baseType_);
  return b && b->kind() == kind_ ? b : nullptr;
}

void TypeInfo::SetField(std::unique_ptr<FieldInfo> field) {
  // A component's "type" key holds its type name in scene files: a field of that name could
  // never be read, and writing it would overwrite the type name.
  if (kind_ == Kind::Component && field->name() == "type") {
    Log::Error("Component type " + name_ +
               ": a field cannot be named \"type\"; register it under another name.");
    return;
  }
  // Registering a type again returns its existing entry, so the same Field calls can run twice.
  // Replacing by name keeps one field per name, in its original position.
  for (auto& f : fields_) {
    if (f->name() == field->name()) {
      f = std::move(field);
      return;
    }
  }
  fields_.push_back(std::move(field));
}

void TypeInfo::SetMethod(MethodInfo method) {
  for (auto& m : methods_) {
    if (m.name == method.name) {
      m = std::move(method);
      return;
    }
  }
  methods_.push_back(std::move(method));
}

// `*owner` is written only on a hit. It is then the pointer to pass to the field's Read, which
// casts it to the type that registered the field.
const FieldInfo* TypeInfo::FindField(const std::string& fieldName, void* self, void** owner) const {
  const TypeInfo* info = this;
  void* p = self;
  while (info) {
    for (auto& f : info->fields_) {
      if (f->name() == fieldName) {
        *owner = p;
        return f.get();
      }
    }
    const TypeInfo* next = info->base();
    // A base subobject can lie at another address than the object, as with multiple inheritance,
    // so the pointer must move together with the type.
    if (next) p = info->toBase_(p);
    info = next;
  }
  return nullptr;
}

bool TypeInfo::ReadField(const std::string& key, const nlohmann::json& value, void* self,
                         ReadContext& ctx) const {
  void* owner = nullptr;
  const FieldInfo* field = FindField(key, self, &owner);
  if (!field) return false;
  // True means only that the key has a field; a value the codec rejects is reported through `ctx`,
  // not through the result.
  field->Read(value, owner, ctx);
  return true;
}

void TypeInfo::WriteFields(const void* self, nlohmann::json& out, WriteContext& ctx) const {
  // With the base written first, a field that reuses an inherited name overwrites the base's value
  // in `out`. That matches FindField, which finds the derived field first.
  if (const TypeInfo* b = base()) b->WriteFields(toBase_(const_cast<void*>(self)), out, ctx);
  for (auto& f : fields_) out[f->name()] = f->Write(self, ctx);
}

void TypeInfo::CopyFields(const void* from, void* to, CopyContext& ctx) const {
  if (const TypeInfo* b = base()) b->CopyFields(toBase_(const_cast<void*>(from)), toBase_(to), ctx);
  for (auto& f : fields_) f->Copy(from, to, ctx);
}

// The result points into the type's method vector, so registering another method on that type can
// invalidate it.
const MethodInfo* TypeInfo::FindMethod(const std::string& methodName) const {
  for (const TypeInfo* info = this; info; info = info->base())
    for (auto& m : info->methods_)
      if (m.name == methodName) return &m;
  return nullptr;
}

// ---- enums ---------------------------------------------------------------------------------

const int* EnumInfo::ValueOf(const std::string& valueName) const {
  for (auto& [n, v] : values)
    if (n == valueName) return &v;
  return nullptr;
}

// When several names share a number, the first one listed is returned.
const std::string* EnumInfo::NameOf(int value) const {
  for (auto& [n, v] : values)
    if (v == value) return &n;
  return nullptr;
}

// ---- registry ------------------------------------------------------------------------------

TypeRegistry::TypeRegistry() = default;
TypeRegistry::~TypeRegistry() = default;

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

TypeRegistry::Claim TypeRegistry::ClaimName(const std::string& name, std::type_index type,
                                            TypeInfo::Kind kind, TypeInfo** existing) {
  // The type is checked before the name, so a repeated registration counts as Existing rather than
  // as a name already taken.
  if (auto it = byType_.find(type); it != byType_.end()) {
    TypeInfo* found = it->second;
    if (found->name() == name && found->kind() == kind) {
      *existing = found;
      return Claim::Existing;
    }
    Log::Error("TypeRegistry: cannot register '" + name +
               "': its C++ type is already registered as '" + found->name() + "'.");
    return Claim::Conflict;
  }
  if (byName_.count(name)) {
    Log::Error("TypeRegistry: cannot register '" + name + "': the name is taken by another type.");
    return Claim::Conflict;
  }
  return Claim::New;
}

void TypeRegistry::Insert(std::unique_ptr<TypeInfo> info, Claim claim) {
  if (claim != Claim::New) {
    // A refused entry goes into neither map nor `types_`, so no lookup finds it or the fields
    // later added to it.
    refused_.push_back(std::move(info));
    return;
  }
  byName_[info->name()] = info.get();
  byType_.emplace(info->type(), info.get());
  types_.push_back(std::move(info));
  // The new type may be a closer base for a class already cached, or the first match for one
  // cached as null.
  nearest_.clear();
}

void TypeRegistry::InsertEnum(EnumInfo info) {
  for (auto& e : enums_) {
    // A repeat keeps the values of the first registration and drops the new ones.
    if (e->type == info.type && e->name == info.name) return;
    if (e->type == info.type || e->name == info.name) {
      Log::Error("TypeRegistry: cannot register enum '" + info.name +
                 "': the name or the C++ type is already registered.");
      return;
    }
  }
  enums_.push_back(std::make_unique<EnumInfo>(std::move(info)));
}

const TypeInfo* TypeRegistry::Find(const std::string& typeName) const {
  auto it = byName_.find(typeName);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// An unregistered class takes the matching type with the longest registered base chain. If
// UIWindow is registered on UIComponent, and UIComponent has no registered base, a subclass of
// UIWindow matches both at depths 1 and 0, and UIWindow wins. On equal depth the type registered
// first stays.
const TypeInfo* TypeRegistry::TypeOf(const engine::Component& c) const {
  std::type_index type(typeid(c));
  if (const TypeInfo* exact = Find(type))
    return exact->kind() == TypeInfo::Kind::Component ? exact : nullptr;
  if (auto it = nearest_.find(type); it != nearest_.end()) return it->second;
  const TypeInfo* best = nullptr;
  int bestDepth = -1;
  for (auto& info : types_) {
    if (info->kind() != TypeInfo::Kind::Component || !info->IsInstance(c)) continue;
    int depth = 0;
    for (const TypeInfo* b = info->base(); b; b = b->base()) ++depth;
    if (depth > bestDepth) {
      best = info.get();
      bestDepth = depth;
    }
  }
  // Null is cached as well, so a class without a registered base is not scanned for again until
  // the next Insert.
  nearest_[type] = best;
  return best;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
  for (auto& e : enums_)
    if (e->type == type) return e.get();
  return nullptr;
}

std::unique_ptr<engine::Component> TypeRegistry::Create(const std::string& typeName) const {
  const TypeInfo* info = Find(typeName);
  if (!info || info->kind() != TypeInfo::Kind::Component) return nullptr;
  return info->Create();
}

std::string TypeRegistry::NameOf(const std::type_info& type) const {
  if (const TypeInfo* info = Find(std::type_index(type))) return info->name();
  if (const EnumInfo* e = FindEnum(std::type_index(type))) return e->name;
  return TypeNameOf(type);
}

bool TypeRegistry::IsA(const engine::Component& c, const std::string& typeName) const {
  const TypeInfo* info = Find(typeName);
  // IsInstance uses a dynamic_cast, so an object of an unregistered subclass counts too.
  return info && info->kind() == TypeInfo::Kind::Component && info->IsInstance(c);
}

}  // namespace engine

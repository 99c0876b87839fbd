// The registry of every component type, plain record type and enum that content can
// name: their names, base types, scene fields and message methods.
//
//   auto& t = registry.Component<UIWindow, UIComponent>("UIWindow");
//   t.Field("escapeEnabled", &UIWindow::escapeEnabled).Method("FadeIn", &UIWindow::FadeIn);
//   registry.Record<EventEntry>("EventEntry").Field("delay", &EventEntry::delay);
//   registry.Enum<Pivot>("Pivot", {{"TopLeft", 0}, {"Center", 1}});
//
// Registration is explicit (each library's Register...(TypeRegistry&) function, never a
// static initialiser) and idempotent: registering a C++ type again under the same name
// returns the existing entry. The registry is used from the main thread only.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_context.h"

namespace engine {

// How a field kind is read from JSON, written back and copied. Specialise it to add a
// field kind (asset kinds usually specialise AssetTraits instead, see field_codec.h):
//   static void Read(const nlohmann::json&, V& out, ReadContext&);   // errors via ctx.Error
//   static nlohmann::json Write(const V&, WriteContext&);
//   static void Copy(const V& from, V& to, CopyContext&);            // remaps references
template <class V>
struct FieldCodec;

// The argument of a message: none, or one int, float, bool or string.
using MessageArgument = std::variant<std::monostate, int, float, bool, std::string>;
enum class MessageParam { None, Int, Float, Bool, String };

// One named field of a registered type.
class FieldInfo {
 public:
  explicit FieldInfo(std::string fieldName) : name_(std::move(fieldName)) {}
  virtual ~FieldInfo() = default;
  const std::string& name() const { return name_; }
  // `owner` points at the registering type (TypeInfo adjusts pointers along the chain).
  virtual void Read(const nlohmann::json& value, void* owner, ReadContext& ctx) const = 0;
  virtual nlohmann::json Write(const void* owner, WriteContext& ctx) const = 0;
  virtual void Copy(const void* from, void* to, CopyContext& ctx) const = 0;

  // Run-time access (animation curves drive fields by name). The C++ type of the value,
  // typeid(void) when the field cannot be addressed.
  virtual const std::type_info& valueType() const { return typeid(void); }
  // The value inside `owner` (the registering type, as for Read), or null.
  virtual void* Address(void* owner) const {
    (void)owner;
    return nullptr;
  }
  // The value as a V, or null when the field does not hold exactly a V. Writing through
  // the pointer bypasses any setter the type has: only for plain data fields.
  template <class V>
  V* Get(void* owner) const {
    return valueType() == typeid(V) ? static_cast<V*>(Address(owner)) : nullptr;
  }

 private:
  std::string name_;
};

// A method that messages, scene events and animation events may call by name.
struct MethodInfo {
  std::string name;
  MessageParam param = MessageParam::None;
  // The argument is converted to the parameter's kind before the call.
  std::function<void(Component&, const MessageArgument&)> invoke;

  // A method without a parameter takes any call (the argument is ignored); an int or
  // float parameter takes an int or a float (a float rounds to the nearest int); bool
  // and string parameters take only their own kind.
  bool Accepts(const MessageArgument& argument) const;
};

class TypeRegistry;

class TypeInfo {
 public:
  enum class Kind { Component, Record };
  virtual ~TypeInfo() = default;
  TypeInfo(const TypeInfo&) = delete;
  TypeInfo& operator=(const TypeInfo&) = delete;

  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }
  std::type_index type() const { return type_; }
  // The registered base type, or null at the top of the chain.
  const TypeInfo* base() const;
  // Fields registered on this type itself, in registration order.
  const std::vector<std::unique_ptr<FieldInfo>>& fields() const { return fields_; }

  // Own and inherited fields. `self` points at this type. Searches this type first.
  const FieldInfo* FindField(const std::string& name, void* self, void** owner) const;
  // Reads one JSON key into its field; false when the type has no such field.
  bool ReadField(const std::string& key, const nlohmann::json& value, void* self,
                 ReadContext& ctx) const;
  // Every field, base type first, into `out` by name.
  void WriteFields(const void* self, nlohmann::json& out, WriteContext& ctx) const;
  void CopyFields(const void* from, void* to, CopyContext& ctx) const;
  // Own or inherited method, this type first; null when none.
  const MethodInfo* FindMethod(const std::string& name) const;

  // Component types only.
  bool CanCreate() const { return create_ != nullptr; }
  std::unique_ptr<Component> Create() const { return create_ ? create_() : nullptr; }
  bool IsInstance(const Component& c) const { return cast_ && cast_(const_cast<Component*>(&c)); }
  // Pointer to the registered type inside `c`, or null when `c` is not one.
  void* Cast(Component& c) const { return cast_ ? cast_(&c) : nullptr; }
  const void* Cast(const Component& c) const { return Cast(const_cast<Component&>(c)); }

 protected:
  TypeInfo(const TypeRegistry& registry, std::string name, Kind kind, std::type_index type)
      : registry_(registry), name_(std::move(name)), kind_(kind), type_(type) {}
  void SetField(std::unique_ptr<FieldInfo> field);
  void SetMethod(MethodInfo method);

 private:
  friend class TypeRegistry;
  const TypeRegistry& registry_;
  std::string name_;
  Kind kind_;
  std::type_index type_;
  std::optional<std::type_index> baseType_;
  void* (*toBase_)(void*) = nullptr;
  std::unique_ptr<Component> (*create_)() = nullptr;
  void* (*cast_)(Component*) = nullptr;
  std::vector<std::unique_ptr<FieldInfo>> fields_;
  std::vector<MethodInfo> methods_;
};

namespace detail {

template <class T, class C, class V>
class MemberField final : public FieldInfo {
 public:
  MemberField(std::string name, V C::*member) : FieldInfo(std::move(name)), member_(member) {}
  void Read(const nlohmann::json& value, void* owner, ReadContext& ctx) const override {
    FieldCodec<V>::Read(value, static_cast<T*>(owner)->*member_, ctx);
  }
  nlohmann::json Write(const void* owner, WriteContext& ctx) const override {
    return FieldCodec<V>::Write(static_cast<const T*>(owner)->*member_, ctx);
  }
  void Copy(const void* from, void* to, CopyContext& ctx) const override {
    FieldCodec<V>::Copy(static_cast<const T*>(from)->*member_, static_cast<T*>(to)->*member_, ctx);
  }
  const std::type_info& valueType() const override { return typeid(V); }
  void* Address(void* owner) const override { return &(static_cast<T*>(owner)->*member_); }

 private:
  V C::*member_;
};

template <class P>
constexpr MessageParam ParamOf() {
  using D = std::remove_cvref_t<P>;
  if constexpr (std::is_same_v<D, int>)
    return MessageParam::Int;
  else if constexpr (std::is_same_v<D, float>)
    return MessageParam::Float;
  else if constexpr (std::is_same_v<D, bool>)
    return MessageParam::Bool;
  else if constexpr (std::is_same_v<D, std::string>)
    return MessageParam::String;
  else
    static_assert(sizeof(P) == 0,
                  "a message method takes no parameter or one int, float, bool or string");
}

int ArgumentAsInt(const MessageArgument& a);
float ArgumentAsFloat(const MessageArgument& a);
bool ArgumentAsBool(const MessageArgument& a);
std::string ArgumentAsString(const MessageArgument& a);

template <class P>
std::remove_cvref_t<P> ArgumentAs(const MessageArgument& a) {
  using D = std::remove_cvref_t<P>;
  if constexpr (std::is_same_v<D, int>)
    return ArgumentAsInt(a);
  else if constexpr (std::is_same_v<D, float>)
    return ArgumentAsFloat(a);
  else if constexpr (std::is_same_v<D, bool>)
    return ArgumentAsBool(a);
  else
    return ArgumentAsString(a);
}

}  // namespace detail

// The registration interface of one type; returned by TypeRegistry::Component and Record.
template <class T>
class TypeDef final : public TypeInfo {
 public:
  // The member may belong to T or to a base class of T.
  template <class V, class C>
  TypeDef& Field(const std::string& fieldName, V C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field must belong to the type or a base of it");
    SetField(std::make_unique<detail::MemberField<T, C, V>>(fieldName, member));
    return *this;
  }

  // void(), or one int, float, bool or (const) std::string parameter; any return type.
  template <class R, class C, class... A>
  TypeDef& Method(const std::string& methodName, R (C::*method)(A...)) {
    return AddMethod<C, A...>(methodName, method);
  }
  template <class R, class C, class... A>
  TypeDef& Method(const std::string& methodName, R (C::*method)(A...) const) {
    return AddMethod<C, A...>(methodName, method);
  }

 private:
  friend class TypeRegistry;
  using TypeInfo::TypeInfo;

  template <class C, class... A, class M>
  TypeDef& AddMethod(const std::string& methodName, M method) {
    static_assert(std::is_base_of_v<Component, T>, "methods are registered on component types");
    static_assert(std::is_base_of_v<C, T>, "the method must belong to the type or a base of it");
    static_assert(sizeof...(A) <= 1, "a message method takes at most one parameter");
    MethodInfo info;
    info.name = methodName;
    if constexpr (sizeof...(A) == 1) info.param = detail::ParamOf<A...>();
    info.invoke = [method](Component& c, const MessageArgument& argument) {
      T* self = dynamic_cast<T*>(&c);
      if (!self) return;
      if constexpr (sizeof...(A) == 0) {
        (void)argument;
        (self->*method)();
      } else {
        (self->*method)(detail::ArgumentAs<A...>(argument));
      }
    };
    SetMethod(std::move(info));
    return *this;
  }
};

struct EnumInfo {
  std::string name;
  std::type_index type;
  std::vector<std::pair<std::string, int>> values;
  const int* ValueOf(const std::string& valueName) const;
  const std::string* NameOf(int value) const;
};

class TypeRegistry {
 public:
  TypeRegistry();
  ~TypeRegistry();
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  // The process-wide registry the loaders use.
  static TypeRegistry& Global();

  // A component type. Base is the nearest registered base class (its fields and methods
  // are inherited), or engine::Component / engine::Behaviour at the top. Abstract or
  // non-default-constructible types are registered for their fields but cannot be created.
  template <class T, class Base = engine::Component>
  TypeDef<T>& Component(const std::string& typeName);
  // A plain value type held in fields or arrays; Base void for none.
  template <class T, class Base = void>
  TypeDef<T>& Record(const std::string& typeName);
  // An enum, read by name or by number.
  template <class E>
  void Enum(const std::string& typeName, std::vector<std::pair<std::string, int>> values);

  const TypeInfo* Find(const std::string& typeName) const;
  const TypeInfo* Find(std::type_index type) const;
  // The registered type of a component, or of its nearest registered base class.
  const TypeInfo* TypeOf(const engine::Component& c) const;
  const EnumInfo* FindEnum(std::type_index type) const;
  // A new component of a registered type; null (no log) for an unknown or abstract type.
  std::unique_ptr<engine::Component> Create(const std::string& typeName) const;
  // The registered name of a C++ type, else its readable C++ name.
  std::string NameOf(const std::type_info& type) const;
  // True when `c` is an instance of the registered type of that name (or derives from it).
  bool IsA(const engine::Component& c, const std::string& typeName) const;

 private:
  enum class Claim { New, Existing, Conflict };
  Claim ClaimName(const std::string& name, std::type_index type, TypeInfo::Kind kind,
                  TypeInfo** existing);
  void Insert(std::unique_ptr<TypeInfo> info, Claim claim);
  void InsertEnum(EnumInfo info);

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  // Entries refused for a name clash, kept so the caller's chained calls stay valid.
  std::vector<std::unique_ptr<TypeInfo>> refused_;
  std::vector<std::unique_ptr<EnumInfo>> enums_;
  mutable std::unordered_map<std::type_index, const TypeInfo*> nearest_;
};

template <class T, class Base>
TypeDef<T>& TypeRegistry::Component(const std::string& typeName) {
  static_assert(std::is_base_of_v<engine::Component, T>, "a component type derives from Component");
  static_assert(std::is_base_of_v<Base, T> && std::is_base_of_v<engine::Component, Base>,
                "the base type must be a component base of the type");
  TypeInfo* existing = nullptr;
  Claim claim = ClaimName(typeName, typeid(T), TypeInfo::Kind::Component, &existing);
  if (claim == Claim::Existing) return static_cast<TypeDef<T>&>(*existing);
  std::unique_ptr<TypeDef<T>> def(
      new TypeDef<T>(*this, typeName, TypeInfo::Kind::Component, typeid(T)));
  if constexpr (!std::is_same_v<Base, engine::Component>) {
    def->baseType_ = std::type_index(typeid(Base));
    def->toBase_ = +[](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
  }
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    def->create_ = +[]() -> std::unique_ptr<engine::Component> {
      auto made = std::make_unique<T>();
      engine::detail::NoteFrameHooks<T>(*made);
      return made;
    };
  def->cast_ = +[](engine::Component* c) -> void* { return dynamic_cast<T*>(c); };
  TypeDef<T>& ref = *def;
  Insert(std::move(def), claim);
  return ref;
}

template <class T, class Base>
TypeDef<T>& TypeRegistry::Record(const std::string& typeName) {
  static_assert(std::is_class_v<T> && !std::is_base_of_v<Object, T>,
                "a record is a plain value type (components are registered with Component)");
  static_assert(std::is_default_constructible_v<T>, "a record type must be default-constructible");
  TypeInfo* existing = nullptr;
  Claim claim = ClaimName(typeName, typeid(T), TypeInfo::Kind::Record, &existing);
  if (claim == Claim::Existing) return static_cast<TypeDef<T>&>(*existing);
  std::unique_ptr<TypeDef<T>> def(
      new TypeDef<T>(*this, typeName, TypeInfo::Kind::Record, typeid(T)));
  if constexpr (!std::is_void_v<Base>) {
    static_assert(std::is_base_of_v<Base, T>, "the base record must be a base class of the type");
    def->baseType_ = std::type_index(typeid(Base));
    def->toBase_ = +[](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
  }
  TypeDef<T>& ref = *def;
  Insert(std::move(def), claim);
  return ref;
}

template <class E>
void TypeRegistry::Enum(const std::string& typeName,
                        std::vector<std::pair<std::string, int>> values) {
  static_assert(std::is_enum_v<E>, "Enum registers enum types");
  InsertEnum(EnumInfo{typeName, std::type_index(typeid(E)), std::move(values)});
}

}  // namespace engine

#include "engine/core/field_codec.h"

// The field kinds a registered type may hold: bool, int, float, double, string, enums,
// vectors, colours, quaternions (as Euler degrees), std::vector and std::optional of any
// kind, nested records, Ref<SceneObject>, Ref<component type> and shared assets.
//
// A new asset kind (texture, clip, ...) becomes a field kind by specialising AssetTraits:
//   template <> struct AssetTraits<Texture> {
//     static constexpr const char* kind = "texture";
//     static std::string NameOf(const Texture& t) { return t.name(); }
//   };
// Then std::shared_ptr<Texture> fields read {"asset": "name"} through the AssetContext.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/field_context.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {

class Component;
class SceneObject;

namespace detail {
// Each reads `value` into `out` on success; on failure `out` is unchanged and the error
// is reported to `ctx`.
void ReadBool(const nlohmann::json& value, bool& out, ReadContext& ctx);
void ReadInt(const nlohmann::json& value, int& out, ReadContext& ctx);
void ReadFloat(const nlohmann::json& value, float& out, ReadContext& ctx);
void ReadDouble(const nlohmann::json& value, double& out, ReadContext& ctx);
void ReadString(const nlohmann::json& value, std::string& out, ReadContext& ctx);
// An array of exactly `count` numbers (or `count` or `count - 1` when `optionalLast`).
bool ReadFloats(const nlohmann::json& value, float* out, size_t count, bool optionalLast,
                ReadContext& ctx);
void ReadColor32(const nlohmann::json& value, Color32& out, ReadContext& ctx);
nlohmann::json WriteFloats(const float* values, size_t count);
bool ReadEnum(const std::type_info& type, const nlohmann::json& value, int& out, ReadContext& ctx);
nlohmann::json WriteEnum(const std::type_info& type, int value, const TypeRegistry& registry);
void ReadRecord(const std::type_info& type, const nlohmann::json& value, void* out,
                ReadContext& ctx);
nlohmann::json WriteRecord(const std::type_info& type, const void* value, WriteContext& ctx);
void CopyRecord(const std::type_info& type, const void* from, void* to, CopyContext& ctx);
}  // namespace detail

// Kinds copied as plain values.
template <class V>
struct PlainCopy {
  static void Copy(const V& from, V& to, CopyContext&) { to = from; }
};

// Nested records: class types registered with TypeRegistry::Record. Copies go field by
// field through the registry, so references inside a record are remapped too.
template <class V>
struct FieldCodec {
  static_assert(std::is_class_v<V> && !std::is_base_of_v<Object, V>,
                "no field codec for this type: use a supported kind, a registered record, or "
                "specialise FieldCodec");
  static void Read(const nlohmann::json& j, V& out, ReadContext& ctx) {
    detail::ReadRecord(typeid(V), j, &out, ctx);
  }
  static nlohmann::json Write(const V& v, WriteContext& ctx) {
    return detail::WriteRecord(typeid(V), &v, ctx);
  }
  static void Copy(const V& from, V& to, CopyContext& ctx) {
    detail::CopyRecord(typeid(V), &from, &to, ctx);
  }
};

template <>
struct FieldCodec<bool> : PlainCopy<bool> {
  static void Read(const nlohmann::json& j, bool& out, ReadContext& ctx) {
    detail::ReadBool(j, out, ctx);
  }
  static nlohmann::json Write(const bool& v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<int> : PlainCopy<int> {
  static void Read(const nlohmann::json& j, int& out, ReadContext& ctx) {
    detail::ReadInt(j, out, ctx);
  }
  static nlohmann::json Write(const int& v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<float> : PlainCopy<float> {
  static void Read(const nlohmann::json& j, float& out, ReadContext& ctx) {
    detail::ReadFloat(j, out, ctx);
  }
  static nlohmann::json Write(const float& v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<double> : PlainCopy<double> {
  static void Read(const nlohmann::json& j, double& out, ReadContext& ctx) {
    detail::ReadDouble(j, out, ctx);
  }
  static nlohmann::json Write(const double& v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
  static void Read(const nlohmann::json& j, std::string& out, ReadContext& ctx) {
    detail::ReadString(j, out, ctx);
  }
  static nlohmann::json Write(const std::string& v, WriteContext&) { return v; }
};

// Enums: by name ("TopLeft") or by number. Writes the name when the value has one.
template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> : PlainCopy<E> {
  static void Read(const nlohmann::json& j, E& out, ReadContext& ctx) {
    int v = 0;
    if (detail::ReadEnum(typeid(E), j, v, ctx)) out = static_cast<E>(v);
  }
  static nlohmann::json Write(const E& v, WriteContext& ctx) {
    return detail::WriteEnum(typeid(E), static_cast<int>(v), ctx.registry());
  }
};

// [x, y]
template <>
struct FieldCodec<Vector2> : PlainCopy<Vector2> {
  static void Read(const nlohmann::json& j, Vector2& out, ReadContext& ctx) {
    float f[2];
    if (detail::ReadFloats(j, f, 2, false, ctx)) out = Vector2(f[0], f[1]);
  }
  static nlohmann::json Write(const Vector2& v, WriteContext&) {
    float f[2] = {v.x, v.y};
    return detail::WriteFloats(f, 2);
  }
};

// [x, y, z]
template <>
struct FieldCodec<Vector3> : PlainCopy<Vector3> {
  static void Read(const nlohmann::json& j, Vector3& out, ReadContext& ctx) {
    float f[3];
    if (detail::ReadFloats(j, f, 3, false, ctx)) out = Vector3(f[0], f[1], f[2]);
  }
  static nlohmann::json Write(const Vector3& v, WriteContext&) {
    float f[3] = {v.x, v.y, v.z};
    return detail::WriteFloats(f, 3);
  }
};

// [x, y, z, w]
template <>
struct FieldCodec<Vector4> : PlainCopy<Vector4> {
  static void Read(const nlohmann::json& j, Vector4& out, ReadContext& ctx) {
    float f[4];
    if (detail::ReadFloats(j, f, 4, false, ctx)) out = Vector4(f[0], f[1], f[2], f[3]);
  }
  static nlohmann::json Write(const Vector4& v, WriteContext&) {
    float f[4] = {v.x, v.y, v.z, v.w};
    return detail::WriteFloats(f, 4);
  }
};

// [r, g, b, a] in 0..1; [r, g, b] means alpha 1.
template <>
struct FieldCodec<Color> : PlainCopy<Color> {
  static void Read(const nlohmann::json& j, Color& out, ReadContext& ctx) {
    float f[4] = {0, 0, 0, 1};
    if (detail::ReadFloats(j, f, 4, true, ctx)) out = Color(f[0], f[1], f[2], f[3]);
  }
  static nlohmann::json Write(const Color& v, WriteContext&) {
    float f[4] = {v.r, v.g, v.b, v.a};
    return detail::WriteFloats(f, 4);
  }
};

// [r, g, b, a] as integers 0..255; [r, g, b] means alpha 255.
template <>
struct FieldCodec<Color32> : PlainCopy<Color32> {
  static void Read(const nlohmann::json& j, Color32& out, ReadContext& ctx) {
    detail::ReadColor32(j, out, ctx);
  }
  static nlohmann::json Write(const Color32& v, WriteContext&) {
    return nlohmann::json::array({v.r, v.g, v.b, v.a});
  }
};

// Euler degrees [x, y, z] (applied z, then x, then y); written back in 0..360.
template <>
struct FieldCodec<Quaternion> : PlainCopy<Quaternion> {
  static void Read(const nlohmann::json& j, Quaternion& out, ReadContext& ctx) {
    float f[3];
    if (detail::ReadFloats(j, f, 3, false, ctx)) out = Quaternion::Euler(Vector3(f[0], f[1], f[2]));
  }
  static nlohmann::json Write(const Quaternion& v, WriteContext&) {
    Vector3 e = v.eulerAngles();
    float f[3] = {e.x, e.y, e.z};
    return detail::WriteFloats(f, 3);
  }
};

// A JSON array; the whole array replaces the field's previous contents.
template <class V>
struct FieldCodec<std::vector<V>> {
  static void Read(const nlohmann::json& j, std::vector<V>& out, ReadContext& ctx) {
    if (!j.is_array()) {
      ctx.Error("expected an array, got " + ReadContext::KindOf(j));
      return;
    }
    std::vector<V> items;
    items.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      auto at = ctx.At(i);
      V item{};
      FieldCodec<V>::Read(j[i], item, ctx);
      items.push_back(std::move(item));
    }
    out = std::move(items);
  }
  static nlohmann::json Write(const std::vector<V>& v, WriteContext& ctx) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& item : v) out.push_back(FieldCodec<V>::Write(item, ctx));
    return out;
  }
  static void Copy(const std::vector<V>& from, std::vector<V>& to, CopyContext& ctx) {
    std::vector<V> items;
    items.reserve(from.size());
    for (const auto& item : from) {
      V copy{};
      FieldCodec<V>::Copy(item, copy, ctx);
      items.push_back(std::move(copy));
    }
    to = std::move(items);
  }
};

// null for none.
template <class V>
struct FieldCodec<std::optional<V>> {
  static void Read(const nlohmann::json& j, std::optional<V>& out, ReadContext& ctx) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    V value{};
    int before = ctx.errorCount();
    FieldCodec<V>::Read(j, value, ctx);
    if (ctx.errorCount() == before) out = std::move(value);
  }
  static nlohmann::json Write(const std::optional<V>& v, WriteContext& ctx) {
    return v ? FieldCodec<V>::Write(*v, ctx) : nlohmann::json(nullptr);
  }
  static void Copy(const std::optional<V>& from, std::optional<V>& to, CopyContext& ctx) {
    if (!from) {
      to.reset();
      return;
    }
    V copy{};
    FieldCodec<V>::Copy(*from, copy, ctx);
    to = std::move(copy);
  }
};

// {"ref": "path"} for objects; {"ref": "path", "component": "Type"} for components (the
// first component of the field's type without "component"); null for none. A copy keeps
// its target unless the target was copied along, then it points at the copy.
template <class T>
struct FieldCodec<Ref<T>> {
  static_assert(std::is_same_v<T, SceneObject> || std::is_base_of_v<Component, T>,
                "a reference field holds a SceneObject or a component type");
  static void Read(const nlohmann::json& j, Ref<T>& out, ReadContext& ctx) {
    if constexpr (std::is_same_v<T, SceneObject>) {
      out = Ref<T>(ctx.ResolveObject(j));
    } else {
      Component* c =
          ctx.ResolveComponent(j, ctx.registry().NameOf(typeid(T)), [](const Component& x) {
            if constexpr (std::is_same_v<T, Component>)
              return true;
            else
              return dynamic_cast<const T*>(&x) != nullptr;
          });
      out = Ref<T>(dynamic_cast<T*>(c));
    }
  }
  static nlohmann::json Write(const Ref<T>& v, WriteContext& ctx) { return ctx.RefTo(v.get()); }
  static void Copy(const Ref<T>& from, Ref<T>& to, CopyContext& ctx) { to = ctx.Remap(from); }
};

// Specialise for every shared asset kind; see the top of this file.
template <class T>
struct AssetTraits;

// {"asset": "name"} (resolved through the AssetContext of the load) or null. Copies share
// the asset.
template <class T>
struct FieldCodec<std::shared_ptr<T>> : PlainCopy<std::shared_ptr<T>> {
  static void Read(const nlohmann::json& j, std::shared_ptr<T>& out, ReadContext& ctx) {
    out = std::static_pointer_cast<T>(ctx.ResolveAsset(j, typeid(T), AssetTraits<T>::kind));
  }
  static nlohmann::json Write(const std::shared_ptr<T>& v, WriteContext&) {
    if (!v) return nullptr;
    return nlohmann::json{{"asset", AssetTraits<T>::NameOf(*v)}};
  }
};

}  // namespace engine

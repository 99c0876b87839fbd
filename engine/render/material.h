// Material: a shader with its render queue, main texture (offset and scale), a stencil state
// and named properties (colour, float, int, vector, texture) that reach the shader's uniforms
// of the same names. Renderers share materials; copy one to change it for a single renderer.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/field_codec.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector4.h"
#include "engine/render/shader.h"
#include "engine/render/stencil_state.h"
#include "engine/render/texture.h"

namespace engine {

class Material {
 public:
  using Property = std::variant<Color, float, int, Vector4, std::shared_ptr<Texture>>;

  // A material without a shader (Shader::Find gave none) draws nothing.
  explicit Material(std::shared_ptr<Shader> shader);
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  // A number fixed for this material object's lifetime and never given to another: a
  // copy gets a new one, an assignment keeps the target's. Orders materials reproducibly,
  // where addresses would differ from run to run.
  uint64_t id() const { return id_.value; }

  std::string name;
  std::shared_ptr<Shader> shader;
  // Queues up to 2500 are opaque and drawn in creation order; later queues are
  // transparent and drawn back to front.
  int renderQueue = 3000;
  Vector2 mainTextureOffset = Vector2::zero();
  Vector2 mainTextureScale = Vector2::one();
  // Used in place of the shader's own stencil state when enabled.
  StencilState stencil;

  // "_MainTex".
  std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTex); }
  void SetMainTexture(std::shared_ptr<Texture> texture) {
    SetTexture(kMainTex, std::move(texture));
  }
  // "_Color"; white when unset.
  Color color() const;
  void SetColor(const Color& value) { SetColor(kColor, value); }

  // A getter for a property that is unset, or set with another kind, gives the kind's zero
  // (clear, 0, none).
  void SetColor(const std::string& property, const Color& value) { Set(property, value); }
  Color GetColor(const std::string& property) const;
  void SetFloat(const std::string& property, float value) { Set(property, value); }
  float GetFloat(const std::string& property) const;
  void SetInt(const std::string& property, int value) { Set(property, value); }
  int GetInt(const std::string& property) const;
  void SetVector(const std::string& property, const Vector4& value) { Set(property, value); }
  Vector4 GetVector(const std::string& property) const;
  void SetTexture(const std::string& property, std::shared_ptr<Texture> value) {
    Set(property, std::move(value));
  }
  std::shared_ptr<Texture> GetTexture(const std::string& property) const;
  bool HasProperty(const std::string& property) const { return properties_->count(property) > 0; }
  const std::map<std::string, Property>& properties() const { return *properties_; }

  // True when draws with either material look the same, so they can share a draw call.
  // Materials found equal share their property storage from then on, so that the next
  // check is one pointer compare; that is why this is for the main thread only.
  bool SharesStateWith(const Material& other) const;

  static constexpr const char* kMainTex = "_MainTex";
  static constexpr const char* kColor = "_Color";

 private:
  using PropertyMap = std::map<std::string, Property>;

  template <class T>
  T Get(const std::string& property) const {
    auto it = properties_->find(property);
    if (it == properties_->end()) return T{};
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : T{};
  }

  // Setting a property to the value it holds (to the bit) changes nothing, so storage
  // stays shared; any other change copies storage that is shared.
  void Set(const std::string& property, Property value);
  bool SharesPropertiesWith(const Material& other) const;

  // Shared between copies and between materials found equal; copied on write.
  mutable std::shared_ptr<PropertyMap> properties_;

  struct Id {
    Id();
    Id(const Id&) : Id() {}
    Id& operator=(const Id&) { return *this; }
    uint64_t value;
  };
  Id id_;
};

template <>
struct AssetTraits<Material> {
  static constexpr const char* kind = "material";
  static std::string NameOf(const Material& m) { return m.name; }
};

}  // namespace engine

/*
 * Keeps a material's named properties in a map that copies share until one of them is written to.
 * Set clones the map first when another material holds it, and the typed getters read through it.
 * The comparisons work the other way: two materials with equal maps end up holding one, so
 * repeated checks stay cheap.
 */
#include "engine/render/material.h"

#include <atomic>
#include <cstring>
#include <type_traits>

namespace engine {

// Atomic: packages may build materials off the main thread.
Material::Id::Id() {
  static std::atomic<uint64_t> next{0};
  value = ++next;
}

Material::Material(std::shared_ptr<Shader> s)
    : shader(std::move(s)), properties_(std::make_shared<PropertyMap>()) {}

namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
  // Textures match only as the same object; other kinds compare by bytes, so -0.0 over 0.0 counts
  // as a change.
  if constexpr (std::is_same_v<T, std::shared_ptr<Texture>>)
    return a == b;
  else
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameValue(const Material::Property& a, const Material::Property& b) {
  if (a.index() != b.index()) return false;
  return std::visit(
      [&](const auto& x) { return SameBits(x, std::get<std::decay_t<decltype(x)>>(b)); }, a);
}

}  // namespace

void Material::Set(const std::string& property, Property value) {
  auto it = properties_->find(property);
  if (it != properties_->end() && SameValue(it->second, value)) return;
  // Without this copy the write would show in every material sharing the map.
  if (properties_.use_count() > 1) properties_ = std::make_shared<PropertyMap>(*properties_);
  (*properties_)[property] = std::move(value);
}

Color Material::color() const {
  return HasProperty(kColor) ? GetColor(kColor) : Color::white();
}

Color Material::GetColor(const std::string& property) const {
  return Get<Color>(property);
}

float Material::GetFloat(const std::string& property) const {
  return Get<float>(property);
}

int Material::GetInt(const std::string& property) const {
  return Get<int>(property);
}

Vector4 Material::GetVector(const std::string& property) const {
  return Get<Vector4>(property);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
  return Get<std::shared_ptr<Texture>>(property);
}

bool Material::SharesPropertiesWith(const Material& other) const {
  if (properties_ == other.properties_) return true;
  if (*properties_ != *other.properties_) return false;
  // properties_ is mutable, so a const comparison can swap other's map for this one.
  other.properties_ = properties_;
  return true;
}

bool Material::SharesStateWith(const Material& other) const {
  if (this == &other) return true;
  // The map comparison comes last, so storage is joined only when all else matches.
  return shader == other.shader && renderQueue == other.renderQueue &&
         mainTextureOffset == other.mainTextureOffset &&
         mainTextureScale == other.mainTextureScale && stencil == other.stencil &&
         SharesPropertiesWith(other);
}

}  // namespace engine

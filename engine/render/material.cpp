#include "engine/render/material.h"

namespace engine {

Material::Material(std::shared_ptr<Shader> s) : shader(std::move(s)) {}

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

bool Material::SharesStateWith(const Material& other) const {
  if (this == &other) return true;
  return shader == other.shader && renderQueue == other.renderQueue &&
         mainTextureOffset == other.mainTextureOffset &&
         mainTextureScale == other.mainTextureScale && stencil == other.stencil &&
         properties_ == other.properties_;
}

}  // namespace engine

// Shader: one GLSL ES 3.00 program of the engine's library, found by name. Every program
// reads the same vertex layout (position, colour, uv, uv2) and the uniforms
// u_viewProjection, _MainTex and _MainTex_ST (scale xy, offset zw); material properties
// reach the uniform of the same name.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class BlendMode {
  Opaque,         // no blending; writes depth
  Alpha,          // source alpha over the frame
  Premultiplied,  // colours already multiplied by their alpha
};

class Shader {
 public:
  Shader(std::string name, std::string vertexSource, std::string fragmentSource, BlendMode blend);

  const std::string& name() const { return name_; }
  const std::string& vertexSource() const { return vertexSource_; }
  const std::string& fragmentSource() const { return fragmentSource_; }
  BlendMode blend() const { return blend_; }

  // The library's shader of that name; none for an unknown name.
  static std::shared_ptr<Shader> Find(const std::string& name);
  static std::vector<std::string> Names();

  // The sprite renderers' shader: texture times vertex colour times _Color.
  static constexpr const char* kSpriteDefault = "Sprites/Default";
  // Texture only, alpha blended.
  static constexpr const char* kUnlitTransparent = "Unlit/Transparent";

 private:
  std::string name_;
  std::string vertexSource_;
  std::string fragmentSource_;
  BlendMode blend_;
};

}  // namespace engine

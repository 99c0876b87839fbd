#include "engine/render/shader.h"

#include <map>

namespace engine {
namespace {

// Attribute locations are fixed so that every program reads the device's one vertex
// layout.
constexpr const char* kStandardVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec2 a_uv2;
uniform mat4 u_viewProjection;
uniform vec4 _MainTex_ST;
out vec4 v_color;
out vec2 v_uv;
out vec2 v_uv2;
void main() {
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
  v_color = a_color;
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
  v_uv2 = a_uv2;
}
)";

constexpr const char* kSpriteFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec4 v_color;
in vec2 v_uv;
out vec4 fragColor;
void main() {
  fragColor = texture(_MainTex, v_uv) * v_color * _Color;
}
)";

constexpr const char* kUnlitTransparentFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
in vec2 v_uv;
out vec4 fragColor;
void main() {
  fragColor = texture(_MainTex, v_uv);
}
)";

const std::map<std::string, std::shared_ptr<Shader>>& Library() {
  static const std::map<std::string, std::shared_ptr<Shader>> library = [] {
    std::map<std::string, std::shared_ptr<Shader>> m;
    auto add = [&](const char* name, const char* fragment, BlendMode blend) {
      m[name] = std::make_shared<Shader>(name, kStandardVertex, fragment, blend);
    };
    add(Shader::kSpriteDefault, kSpriteFragment, BlendMode::Alpha);
    add(Shader::kUnlitTransparent, kUnlitTransparentFragment, BlendMode::Alpha);
    return m;
  }();
  return library;
}

}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource,
               BlendMode blend)
    : name_(std::move(name)),
      vertexSource_(std::move(vertexSource)),
      fragmentSource_(std::move(fragmentSource)),
      blend_(blend) {}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
  auto it = Library().find(name);
  return it == Library().end() ? nullptr : it->second;
}

std::vector<std::string> Shader::Names() {
  std::vector<std::string> names;
  for (auto& [name, shader] : Library()) names.push_back(name);
  return names;
}

}  // namespace engine

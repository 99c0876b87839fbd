#include "engine/render/shader.h"

#include <map>
#include <string>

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

// The sprite colour and, by the defines before it, black and white and masking.
constexpr const char* kSpriteVariantFragment = R"(
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D _MaskTex;
uniform vec4 _Color;
in vec4 v_color;
in vec2 v_uv;
in vec2 v_uv2;
out vec4 fragColor;
void main() {
  vec4 c = texture(_MainTex, v_uv) * v_color * _Color;
#ifdef BLACK_WHITE
  c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
#endif
#ifdef MASKED
  c.a *= texture(_MaskTex, v_uv2).a;
#endif
#ifdef STENCIL_MASK
  // The mask writes the stencil only: its transparent texels must not count.
  if (c.a < 0.01) discard;
  c = vec4(0.0);
#endif
  fragColor = c;
}
)";

constexpr const char* kOutlineFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _Color2;
uniform float _OutlineThickness;
in vec4 v_color;
in vec2 v_uv;
out vec4 fragColor;
void main() {
  vec4 c = texture(_MainTex, v_uv) * v_color * _Color;
  if (c.a >= 0.5 || _OutlineThickness <= 0.0) {
    fragColor = c;
    return;
  }
  vec2 step = _OutlineThickness / vec2(textureSize(_MainTex, 0));
  float near = 0.0;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      near = max(near, texture(_MainTex, v_uv + vec2(float(dx), float(dy)) * step).a);
  fragColor = near >= 0.5 ? vec4(_Color2.rgb, _Color2.a * v_color.a) : c;
}
)";

std::string SpriteVariant(const char* defines) {
  return std::string("#version 300 es\n") + defines + kSpriteVariantFragment;
}

const std::map<std::string, std::shared_ptr<Shader>>& Library() {
  static const std::map<std::string, std::shared_ptr<Shader>> library = [] {
    std::map<std::string, std::shared_ptr<Shader>> m;
    auto add = [&](const char* name, const std::string& fragment, BlendMode blend,
                   StencilState stencil = {}) {
      m[name] = std::make_shared<Shader>(name, kStandardVertex, fragment, blend, stencil);
    };
    add(Shader::kSpriteDefault, kSpriteFragment, BlendMode::Alpha);
    add(Shader::kUnlitTransparent, kUnlitTransparentFragment, BlendMode::Alpha);
    add(Shader::kSpriteBlackWhite, SpriteVariant("#define BLACK_WHITE\n"), BlendMode::Alpha);
    add(Shader::kSpriteMasked, kSpriteFragment, BlendMode::Alpha);
    add(Shader::kSpriteMasked2, SpriteVariant("#define MASKED\n"), BlendMode::Alpha);
    add(Shader::kSpriteBlackWhiteMasked, SpriteVariant("#define BLACK_WHITE\n#define MASKED\n"),
        BlendMode::Alpha);
    add(Shader::kSpriteWithOutline, kOutlineFragment, BlendMode::Alpha);

    constexpr int kMaskBit = 1;
    StencilState write{true, kMaskBit, CompareFunction::Always, StencilOp::Replace, 0xff, kMaskBit};
    StencilState inside{true, kMaskBit, CompareFunction::Equal, StencilOp::Keep, kMaskBit, 0};
    StencilState outside = inside;
    outside.comparison = CompareFunction::NotEqual;
    add(Shader::kStencilMask, SpriteVariant("#define STENCIL_MASK\n"), BlendMode::Alpha, write);
    add(Shader::kStencilVisibleInside, kSpriteFragment, BlendMode::Alpha, inside);
    add(Shader::kStencilVisibleOutside, kSpriteFragment, BlendMode::Alpha, outside);
    return m;
  }();
  return library;
}

}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource,
               BlendMode blend, StencilState stencil)
    : name_(std::move(name)),
      vertexSource_(std::move(vertexSource)),
      fragmentSource_(std::move(fragmentSource)),
      blend_(blend),
      stencil_(stencil) {}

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

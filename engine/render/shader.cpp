#include "engine/render/shader.h"

#include <map>
#include <string>
#include <utility>

namespace engine {
namespace {

// Attribute locations are fixed so that every program reads the device's one vertex
// layout. Where a fragment stage does not read the material colour itself, the colour is
// applied per vertex (the product interpolates the same), one multiply per vertex instead of
// per fragment. The second uv set is passed on only where a fragment stage reads it (masks):
// the device then sends long vertices, and every other program interpolates one varying less.
constexpr const char* kStandardVertexBody = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
#ifdef UV2
layout(location = 3) in vec2 a_uv2;
out vec2 v_uv2;
#endif
uniform mat4 u_viewProjection;
uniform vec4 _MainTex_ST;
#ifdef COLOR_PER_VERTEX
uniform vec4 _Color;
#endif
out vec4 v_color;
out vec2 v_uv;
void main() {
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
#ifdef COLOR_PER_VERTEX
  v_color = a_color * _Color;
#else
  v_color = a_color;
#endif
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
#ifdef UV2
  v_uv2 = a_uv2;
#endif
}
)";

// The material colour is already in v_color (COLOR_PER_VERTEX).
constexpr const char* kSpriteFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
in vec4 v_color;
in vec2 v_uv;
out vec4 fragColor;
void main() {
  fragColor = texture(_MainTex, v_uv) * v_color;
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

// The widget and text shaders. With CLIP, _MainTex_ST is not a texture transform but the
// clip transform: it maps the object-space position to [-1, 1] inside the clip rectangle.
// The geometry arrives in world space, so the object's world-to-local rows x and y come as
// "_ClipObjectX" and "_ClipObjectY"; left unset (zero), the world position is used.
constexpr const char* kWidgetVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_viewProjection;
uniform vec4 _MainTex_ST;
out vec4 v_color;
out vec2 v_uv;
#ifdef CLIP
uniform vec4 _ClipObjectX;
uniform vec4 _ClipObjectY;
out vec2 v_clip;
#endif
void main() {
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
  v_color = a_color;
#ifdef CLIP
  vec4 world = vec4(a_position, 1.0);
  bool toObject = any(notEqual(_ClipObjectX, vec4(0.0))) || any(notEqual(_ClipObjectY, vec4(0.0)));
  vec2 local = toObject ? vec2(dot(_ClipObjectX, world), dot(_ClipObjectY, world)) : world.xy;
  v_clip = local * _MainTex_ST.xy + _MainTex_ST.zw;
  v_uv = a_uv;
#else
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
#endif
}
)";

// TEXT: the atlas's alpha (coverage) times the vertex colour; otherwise texture times
// vertex colour. PREMULTIPLIED: colours carry their alpha, so a fade scales all four.
constexpr const char* kWidgetFragment = R"(
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _ClipSharpness;
in vec4 v_color;
in vec2 v_uv;
#ifdef CLIP
in vec2 v_clip;
#endif
out vec4 fragColor;
void main() {
  vec4 t = texture(_MainTex, v_uv);
#ifdef TEXT
  vec4 c = vec4(v_color.rgb, v_color.a * t.a);
#else
  vec4 c = t * v_color;
#endif
#ifdef ALPHA_CLIP
  if (abs(v_clip.x) > 1.0 || abs(v_clip.y) > 1.0) discard;
#endif
#ifdef SOFT_CLIP
  vec2 fade = clamp((vec2(1.0) - abs(v_clip)) * _ClipSharpness.xy, 0.0, 1.0);
#ifdef PREMULTIPLIED
  c *= fade.x * fade.y;
#else
  c.a *= fade.x * fade.y;
#endif
#endif
  fragColor = c;
}
)";

// Opaque surfaces, unlit and lit: texture times vertex colour times _Color; LIT multiplies
// by the ambient plus the directional light's Lambert term (both sides of a surface are
// lit alike when culling is off, so the normal is taken as it comes).
constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
layout(location = 4) in vec3 a_normal;
uniform mat4 u_viewProjection;
uniform vec4 _MainTex_ST;
out vec4 v_color;
out vec2 v_uv;
out vec3 v_normal;
void main() {
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
  v_color = a_color;
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
  v_normal = a_normal;
}
)";

constexpr const char* kSurfaceFragment = R"(
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
#ifdef LIT
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
#endif
in vec4 v_color;
in vec2 v_uv;
in vec3 v_normal;
out vec4 fragColor;
void main() {
  vec4 c = texture(_MainTex, v_uv) * v_color * _Color;
#ifdef LIT
  vec3 n = normalize(v_normal);
  float lambert = max(dot(n, -u_lightDirection), 0.0);
  c.rgb *= u_ambient + u_lightColor * lambert;
#endif
  fragColor = vec4(c.rgb, 1.0);
}
)";

// Region cards: the texture's red channel holds a region id in sevenths (0 = line art,
// 1..6 = the slots _purpleColor, _orangeColor, _greenColor, _redColor, _yellowColor,
// _blueColor), its green channel the shade. A region whose slot colour has alpha shows in
// that colour; one whose slot is clear shows a pale hatch. The texture is read at texel
// centres so ids never blend at region edges, whatever the texture's filter.
constexpr const char* kPaletteRegionsFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _purpleColor;
uniform vec4 _orangeColor;
uniform vec4 _greenColor;
uniform vec4 _redColor;
uniform vec4 _yellowColor;
uniform vec4 _blueColor;
in vec4 v_color;
in vec2 v_uv;
out vec4 fragColor;
void main() {
  vec2 size = vec2(textureSize(_MainTex, 0));
  vec2 uv = (floor(v_uv * size) + 0.5) / size;
  vec4 t = texture(_MainTex, uv);
  int id = int(floor(t.r * 6.0 + 0.5));
  float shade = t.g;
  vec4 slot = vec4(0.0);
  if (id == 1) slot = _purpleColor;
  else if (id == 2) slot = _orangeColor;
  else if (id == 3) slot = _greenColor;
  else if (id == 4) slot = _redColor;
  else if (id == 5) slot = _yellowColor;
  else if (id == 6) slot = _blueColor;
  vec3 rgb;
  if (id == 0) {
    rgb = vec3(shade);
  } else if (slot.a > 0.0) {
    rgb = slot.rgb * shade;
  } else {
    float hatch = mod(floor((gl_FragCoord.x + gl_FragCoord.y) / 6.0), 2.0);
    rgb = vec3(0.86 + 0.06 * hatch) * shade;
  }
  fragColor = vec4(rgb, t.a) * v_color * _Color;
}
)";

std::string WithDefines(const std::string& defines, const char* body) {
  return "#version 300 es\n" + defines + body;
}

std::string SpriteVariant(const char* defines) {
  return WithDefines(defines, kSpriteVariantFragment);
}

const std::map<std::string, std::shared_ptr<Shader>>& Library() {
  static const std::map<std::string, std::shared_ptr<Shader>> library = [] {
    std::map<std::string, std::shared_ptr<Shader>> m;
    auto add = [&](const char* name, const std::string& fragment, BlendMode blend,
                   StencilState stencil = {}) {
      std::string defines;
      if (fragment.find("v_uv2") != std::string::npos) defines += "#define UV2\n";
      if (fragment.find("_Color") == std::string::npos) defines += "#define COLOR_PER_VERTEX\n";
      m[name] = std::make_shared<Shader>(name, WithDefines(defines, kStandardVertexBody),
                                         fragment, blend, stencil);
    };
    add(Shader::kSpriteDefault, kSpriteFragment, BlendMode::Alpha);
    add(Shader::kUnlitTransparent, kUnlitTransparentFragment, BlendMode::Alpha);
    add(Shader::kSpriteBlackWhite, SpriteVariant("#define BLACK_WHITE\n"), BlendMode::Alpha);
    add(Shader::kSpriteMasked, kSpriteFragment, BlendMode::Alpha);
    add(Shader::kSpriteMasked2, SpriteVariant("#define MASKED\n"), BlendMode::Alpha);
    add(Shader::kSpriteBlackWhiteMasked, SpriteVariant("#define BLACK_WHITE\n#define MASKED\n"),
        BlendMode::Alpha);
    add(Shader::kSpriteWithOutline, kOutlineFragment, BlendMode::Alpha);
    add(Shader::kSpritePaletteRegions, kPaletteRegionsFragment, BlendMode::Alpha);

    struct Widget {
      const char* name;
      const char* defines;
      BlendMode blend;
    };
    for (Widget w : {Widget{Shader::kUnlitTransparentColored, "", BlendMode::Alpha},
                     Widget{Shader::kUnlitText, "#define TEXT\n", BlendMode::Alpha},
                     Widget{Shader::kGuiTextShader, "#define TEXT\n", BlendMode::Alpha},
                     Widget{Shader::kUnlitPremultipliedColored, "#define PREMULTIPLIED\n",
                            BlendMode::Premultiplied}}) {
      struct Clip {
        const char* suffix;
        const char* defines;
      };
      for (Clip c :
           {Clip{"", ""}, Clip{Shader::kAlphaClipSuffix, "#define CLIP\n#define ALPHA_CLIP\n"},
            Clip{Shader::kSoftClipSuffix, "#define CLIP\n#define SOFT_CLIP\n"}}) {
        std::string name = std::string(w.name) + c.suffix;
        std::string defines = std::string(w.defines) + c.defines;
        m[name] = std::make_shared<Shader>(name, WithDefines(defines, kWidgetVertex),
                                           WithDefines(defines, kWidgetFragment), w.blend);
      }
    }

    for (auto [name, defines] :
         {std::pair{Shader::kUnlitOpaque, ""}, std::pair{Shader::kLitDiffuse, "#define LIT\n"}})
      m[name] = std::make_shared<Shader>(name, WithDefines(defines, kSurfaceVertex),
                                         WithDefines(defines, kSurfaceFragment), BlendMode::Opaque);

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

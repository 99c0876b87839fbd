// Shader: one GLSL ES 3.00 program of the engine's library, found by name. Every program
// reads the same vertex layout (position, colour, uv, uv2, normal) and the uniforms
// u_viewProjection, _MainTex and _MainTex_ST (scale xy, offset zw); material properties
// reach the uniform of the same name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/stencil_state.h"

namespace engine {

enum class BlendMode {
  Opaque,         // no blending; writes depth
  Alpha,          // source alpha over the frame
  Premultiplied,  // colours already multiplied by their alpha
};

class Shader {
 public:
  Shader(std::string name, std::string vertexSource, std::string fragmentSource, BlendMode blend,
         StencilState stencil = {});

  const std::string& name() const { return name_; }
  const std::string& vertexSource() const { return vertexSource_; }
  const std::string& fragmentSource() const { return fragmentSource_; }
  BlendMode blend() const { return blend_; }
  // Used unless the material enables its own.
  const StencilState& stencil() const { return stencil_; }

  // The library's shader of that name; none for an unknown name.
  static std::shared_ptr<Shader> Find(const std::string& name);
  static std::vector<std::string> Names();

  // The sprite renderers' shader: texture times vertex colour times _Color.
  static constexpr const char* kSpriteDefault = "Sprites/Default";
  // Texture only, alpha blended.
  static constexpr const char* kUnlitTransparent = "Unlit/Transparent";
  // The sprite shader's colour turned to its luminance; alpha kept.
  static constexpr const char* kSpriteBlackWhite = "Morvix/SpriteBlackWhite";
  // The sprite shader; the main texture is usually the mask itself.
  static constexpr const char* kSpriteMasked = "Morvix/SpriteMasked";
  // The sprite shader with alpha times the alpha of "_MaskTex" read at uv2: shown where
  // the mask is covered, hidden where it is clear.
  static constexpr const char* kSpriteMasked2 = "Morvix/SpriteMasked2";
  // Black and white, masked as kSpriteMasked2.
  static constexpr const char* kSpriteBlackWhiteMasked = "Morvix/SpriteBlackWhiteMasked";
  // The sprite shader with an outline of colour "_Color2", "_OutlineThickness" texels wide,
  // on the transparent texels around opaque ones. The outline is drawn inside the quad
  // only, so the sprite needs that many transparent texels of margin.
  static constexpr const char* kSpriteWithOutline = "Morvix/SpriteWithOutline";
  // Region cards: the red channel of the texture is a region id in sevenths (0 line art,
  // 1..6 the colour slots "_purpleColor", "_orangeColor", "_greenColor", "_redColor",
  // "_yellowColor", "_blueColor"), the green channel a shade. A region shows in its slot's
  // colour once that colour has alpha, else as a pale hatch. Read at texel centres.
  static constexpr const char* kSpritePaletteRegions = "Sprites/Palette Regions";
  // Opaque surfaces (meshes; depth written, no blending): texture times vertex colour times
  // _Color, unlit or lit by the frame's directional light plus ambient (see Light). Give
  // their materials an opaque render queue (2000) so they draw before transparent ones.
  static constexpr const char* kUnlitOpaque = "Unlit/Opaque";
  static constexpr const char* kLitDiffuse = "Lit/Diffuse";
  // Stencil masking of sprites: a mask sprite writes bit 1 of the stencil where its texels
  // are not transparent and draws no colour; the other two draw a sprite only where the
  // bit is set (inside) or only where it is not (outside). The stencil is cleared with
  // depth, so a mask lasts until the camera's next clear.
  static constexpr const char* kStencilMask = "Sprites/Stencil Mask";
  static constexpr const char* kStencilVisibleInside = "Sprites/Stencil Visible Inside";
  static constexpr const char* kStencilVisibleOutside = "Sprites/Stencil Visible Outside";

  // Widget and text shaders. Colored: texture times vertex colour. Text (both names draw
  // the same): vertex colour with its alpha times the glyph atlas's alpha, so the atlas's
  // white rgb never tints a label. Premultiplied Colored: texture times vertex colour,
  // blended as premultiplied (source colours already carry their alpha).
  static constexpr const char* kUnlitTransparentColored = "Unlit/Transparent Colored";
  static constexpr const char* kUnlitText = "Unlit/Text";
  static constexpr const char* kGuiTextShader = "GUI/Text Shader";
  static constexpr const char* kUnlitPremultipliedColored = "Unlit/Premultiplied Colored";
  // Each widget shader also exists under its name plus one of these suffixes. There the
  // main texture's offset and scale are the clip transform, not a texture transform (uv
  // is used as it comes): position * scale + offset is in [-1, 1] inside the clip
  // rectangle. The position is the object-space one when the material's vectors
  // "_ClipObjectX" and "_ClipObjectY" hold rows x and y of the object's world-to-local
  // matrix; without them, the world position. AlphaClip discards what lies outside;
  // SoftClip multiplies by clamp((1 - |p|) * _ClipSharpness.xy, 0, 1) on each axis, so
  // it needs "_ClipSharpness" set (zero hides everything; 1000 is a hard edge).
  static constexpr const char* kAlphaClipSuffix = " (AlphaClip)";
  static constexpr const char* kSoftClipSuffix = " (SoftClip)";

 private:
  std::string name_;
  std::string vertexSource_;
  std::string fragmentSource_;
  BlendMode blend_;
  StencilState stencil_;
};

}  // namespace engine

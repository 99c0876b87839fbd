// Pixel tests of the widget and text shaders and their clipped variants, drawn straight
// on the offscreen GL device.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl_device.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "gl_test_support.h"

namespace engine {
namespace {

using render_test::Near;

// 16 pixels across a clip space of 2: the centre of pixel p is at -1 + (p + 0.5) / 8.
constexpr int kSize = 16;
constexpr Color32 kWhite(255, 255, 255, 255);
constexpr Color32 kRed(255, 0, 0, 255);
constexpr Color32 kBlue(0, 0, 255, 255);

const char* const kWidgetShaders[] = {Shader::kUnlitTransparentColored, Shader::kUnlitText,
                                      Shader::kGuiTextShader, Shader::kUnlitPremultipliedColored};

std::shared_ptr<Material> MakeMaterial(const std::string& shader, Color32 texel) {
  auto m = std::make_shared<Material>(Shader::Find(shader));
  EXPECT_TRUE(m->shader) << shader;
  auto texture = std::make_shared<Texture>(Image(1, 1, texel));
  texture->SetFilterMode(FilterMode::Point);
  m->SetMainTexture(texture);
  return m;
}

class GlWidgetShaderTest : public ::testing::Test {
 protected:
  GlWidgetShaderTest() : device(render_test::StartGl(kSize, kSize)) {}

  // One full-frame quad over the blue clear, in this vertex colour; the frame's row 8.
  std::vector<Color32> Draw(const Material& material, Color32 color = kWhite) {
    device->BeginFrame(kSize, kSize);
    device->Clear(true, true, Color::blue());
    render_test::DrawClipQuad(*device, material, -1, 1, color);
    device->EndFrame();
    Image frame = *device->ReadPixels();
    std::vector<Color32> row;
    for (int x = 0; x < kSize; ++x) row.push_back(frame.GetPixel(x, 8));
    return row;
  }

  std::unique_ptr<GlDevice> device;
};

TEST_F(GlWidgetShaderTest, ColourSourcesAndBlendingOfEachShader) {
  ASSERT_TRUE(device);
  struct Case {
    const char* shader;
    Color32 texel;
    Color32 vertex;
    Color32 expected;
  };
  const Case cases[] = {
      {Shader::kUnlitTransparentColored, Color32(255, 255, 0, 255), Color32(255, 0, 255, 255),
       kRed},
      {Shader::kUnlitTransparentColored, kRed, Color32(255, 255, 255, 128),
       Color32(128, 0, 127, 255)},
      // Text takes only the atlas's alpha: black or white glyph texels draw the same.
      {Shader::kUnlitText, Color32(0, 0, 0, 255), kRed, kRed},
      {Shader::kUnlitText, Color32(255, 255, 255, 128), kRed, Color32(128, 0, 127, 255)},
      {Shader::kGuiTextShader, Color32(0, 0, 0, 255), kRed, kRed},
      {Shader::kGuiTextShader, Color32(255, 255, 255, 64), Color32(255, 0, 0, 128),
       Color32(32, 0, 223, 255)},
      // Premultiplied half red adds its colour and keeps half the frame: src + dst (1 - a).
      {Shader::kUnlitPremultipliedColored, Color32(128, 0, 0, 128), kWhite,
       Color32(128, 0, 127, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shader);
    auto m = MakeMaterial(c.shader, c.texel);
    EXPECT_TRUE(Near(Draw(*m, c.vertex)[8], c.expected));
  }
}

TEST_F(GlWidgetShaderTest, AlphaClipDiscardsOutsideTheClipRectangle) {
  ASSERT_TRUE(device);
  for (const char* base : kWidgetShaders) {
    SCOPED_TRACE(base);
    auto m = MakeMaterial(std::string(base) + Shader::kAlphaClipSuffix, kWhite);
    // Clip rectangle x in [0, 0.5] (centre 0.25, half width 0.25), full height.
    m->mainTextureScale = {1 / 0.25f, 1};
    m->mainTextureOffset = {-0.25f / 0.25f, 0};
    std::vector<Color32> row = Draw(*m, kRed);
    EXPECT_TRUE(Near(row[7], kBlue));   // x = -0.06
    EXPECT_TRUE(Near(row[8], kRed));    // x = 0.06
    EXPECT_TRUE(Near(row[11], kRed));   // x = 0.44
    EXPECT_TRUE(Near(row[12], kBlue));  // x = 0.56
  }
}

TEST_F(GlWidgetShaderTest, AlphaClipWorksInTheObjectsSpaceWhenGivenItsMatrix) {
  ASSERT_TRUE(device);
  auto m = MakeMaterial(std::string(Shader::kUnlitTransparentColored) + Shader::kAlphaClipSuffix,
                        kWhite);
  // The object is scaled by 0.5 and moved right by 0.5: local = (world - 0.5) * 2. The
  // clip rectangle is local [-1, 1], so world x in [0, 1].
  m->SetVector("_ClipObjectX", Vector4(2, 0, 0, -1));
  m->SetVector("_ClipObjectY", Vector4(0, 2, 0, 0));
  std::vector<Color32> row = Draw(*m, kRed);
  EXPECT_TRUE(Near(row[7], kBlue));
  EXPECT_TRUE(Near(row[8], kRed));
  EXPECT_TRUE(Near(row[15], kRed));
}

TEST_F(GlWidgetShaderTest, SoftClipFadesTowardsTheEdgesBySharpness) {
  ASSERT_TRUE(device);
  struct Case {
    const char* base;
    Color32 texel;
    Color32 atPixel14;  // x = 0.8125: fade (1 - 0.8125) * 2 = 0.375
  };
  const Case cases[] = {
      {Shader::kUnlitTransparentColored, kRed, Color32(96, 0, 159, 255)},
      {Shader::kUnlitText, kRed, Color32(96, 0, 159, 255)},
      // Premultiplied: the fade scales colour and alpha, (48, 0, 0, 48) over the blue.
      {Shader::kUnlitPremultipliedColored, Color32(128, 0, 0, 128), Color32(48, 0, 207, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    auto m = MakeMaterial(std::string(c.base) + Shader::kSoftClipSuffix, c.texel);
    m->SetVector("_ClipSharpness", Vector4(2, 1000, 0, 0));
    std::vector<Color32> row = Draw(*m, c.base == Shader::kUnlitText ? kRed : kWhite);
    EXPECT_TRUE(Near(row[14], c.atPixel14, 4));
    // The middle is not faded.
    Color32 full = c.base == Shader::kUnlitPremultipliedColored ? Color32(128, 0, 127, 255) : kRed;
    EXPECT_TRUE(Near(row[8], full));
    // Fading multiplies per axis: with a soft y as well, the middle row fades too.
    m->SetVector("_ClipSharpness", Vector4(2, 1, 0, 0));
    Color32 dimmed = Draw(*m, c.base == Shader::kUnlitText ? kRed : kWhite)[14];
    EXPECT_GT(dimmed.b, row[14].b);
  }
}

TEST_F(GlWidgetShaderTest, EveryWidgetShaderHasBothClippedVariants) {
  for (const char* base : kWidgetShaders)
    for (const char* suffix : {"", Shader::kAlphaClipSuffix, Shader::kSoftClipSuffix})
      EXPECT_NE(Shader::Find(std::string(base) + suffix), nullptr) << base << suffix;
  EXPECT_EQ(Shader::Find(std::string(Shader::kSpriteDefault) + Shader::kAlphaClipSuffix), nullptr);
}

}  // namespace
}  // namespace engine

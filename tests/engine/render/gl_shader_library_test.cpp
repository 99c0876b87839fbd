// Pixel tests of the shader library: quads drawn straight on the offscreen GL device.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/gl_device.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "gl_test_support.h"

namespace engine {
namespace {

using render_test::Near;

// 16 pixels across a clip space of 2: pixel p spans clip -1 + p/8 .. -1 + (p+1)/8.
constexpr int kSize = 16;
constexpr Color32 kRed(255, 0, 0, 255);
constexpr Color32 kGreen(0, 255, 0, 255);
constexpr Color32 kBlue(0, 0, 255, 255);

std::shared_ptr<Texture> MakeTexture(const Image& image) {
  auto texture = std::make_shared<Texture>(image);
  texture->SetFilterMode(FilterMode::Point);
  return texture;
}

// Two texels: transparent on the left, opaque on the right.
std::shared_ptr<Texture> HalfTexture(Color32 opaque) {
  Image image(2, 1, Color32(0, 0, 0, 0));
  image.SetPixel(1, 0, opaque);
  return MakeTexture(image);
}

std::shared_ptr<Material> MakeMaterial(const char* shader, std::shared_ptr<Texture> main) {
  auto m = std::make_shared<Material>(Shader::Find(shader));
  EXPECT_TRUE(m->shader) << shader;
  m->SetMainTexture(std::move(main));
  return m;
}

class GlShaderLibraryTest : public ::testing::Test {
 protected:
  GlShaderLibraryTest() : device(render_test::StartGl(kSize, kSize)) {}

  void Begin() {
    device->BeginFrame(kSize, kSize);
    device->Clear(true, true, Color::blue());
  }
  // A quad over clip x from x0 to x1 and the full height, uv and uv2 both 0..1 across it.
  void Quad(const Material& material, float x0 = -1, float x1 = 1) {
    render_test::DrawClipQuad(*device, material, x0, x1);
  }
  Image End() {
    device->EndFrame();
    return *device->ReadPixels();
  }

  std::unique_ptr<GlDevice> device;
};

TEST_F(GlShaderLibraryTest, BlackWhiteIsTheLuminanceWithTheAlphaKept) {
  ASSERT_TRUE(device);
  struct Case {
    Color32 texel;
    uint8_t grey;
  };
  for (Case c : {Case{kRed, 76}, Case{kGreen, 150}, Case{kBlue, 29},
                 Case{Color32(255, 255, 255, 255), 255}}) {
    auto m = MakeMaterial(Shader::kSpriteBlackWhite, MakeTexture(Image(1, 1, c.texel)));
    Begin();
    Quad(*m);
    EXPECT_TRUE(Near(End().GetPixel(8, 8), Color32(c.grey, c.grey, c.grey, 255)));
  }
  // Half transparent over the blue clear: half grey, half blue.
  auto m = MakeMaterial(Shader::kSpriteBlackWhite, MakeTexture(Image(1, 1, kRed)));
  m->SetColor(Color(1, 1, 1, 0.5f));
  Begin();
  Quad(*m);
  EXPECT_TRUE(Near(End().GetPixel(8, 8), Color32(38, 38, 166, 255)));
}

TEST_F(GlShaderLibraryTest, MaskedShadersShowTheSpriteWhereTheMaskIsCovered) {
  ASSERT_TRUE(device);
  auto red = MakeTexture(Image(1, 1, kRed));
  constexpr Color32 kGrey(76, 76, 76, 255);
  struct Case {
    const char* shader;
    bool withMask;
    Color32 left, right;
  };
  for (Case c : {Case{Shader::kSpriteMasked2, true, kBlue, kRed},
                 Case{Shader::kSpriteBlackWhiteMasked, true, kBlue, kGrey},
                 // No mask set: the white default covers everything.
                 Case{Shader::kSpriteMasked2, false, kRed, kRed},
                 // The first version's mask is its main texture; "_MaskTex" is not read.
                 Case{Shader::kSpriteMasked, true, kRed, kRed}}) {
    SCOPED_TRACE(c.shader);
    auto m = MakeMaterial(c.shader, red);
    if (c.withMask) m->SetTexture("_MaskTex", HalfTexture(Color32(255, 255, 255, 255)));
    Begin();
    Quad(*m);
    Image frame = End();
    EXPECT_TRUE(Near(frame.GetPixel(3, 8), c.left));
    EXPECT_TRUE(Near(frame.GetPixel(12, 8), c.right));
  }
}

TEST_F(GlShaderLibraryTest, OutlineSurroundsOpaqueTexels) {
  ASSERT_TRUE(device);
  // 8 x 8 texels of 2 pixels each; texels 3 and 4 of each axis are opaque green.
  Image image(8, 8, Color32(0, 0, 0, 0));
  for (int x = 3; x <= 4; ++x)
    for (int y = 3; y <= 4; ++y) image.SetPixel(x, y, kGreen);
  auto texture = MakeTexture(image);
  struct Case {
    float thickness;
    Color32 texel0, texel1, texel2, texel3;  // along row 3
  };
  for (Case c : {Case{1, kBlue, kBlue, kRed, kGreen}, Case{2, kBlue, kRed, kRed, kGreen},
                 Case{0, kBlue, kBlue, kBlue, kGreen}}) {
    SCOPED_TRACE(c.thickness);
    auto m = MakeMaterial(Shader::kSpriteWithOutline, texture);
    m->SetColor("_Color2", Color::red());
    m->SetFloat("_OutlineThickness", c.thickness);
    Begin();
    Quad(*m);
    Image frame = End();
    EXPECT_TRUE(Near(frame.GetPixel(1, 7), c.texel0));
    EXPECT_TRUE(Near(frame.GetPixel(3, 7), c.texel1));
    EXPECT_TRUE(Near(frame.GetPixel(5, 7), c.texel2));
    EXPECT_TRUE(Near(frame.GetPixel(7, 7), c.texel3));
    // Diagonal neighbours count too.
    EXPECT_TRUE(Near(frame.GetPixel(5, 5), c.texel2));
  }
}

TEST_F(GlShaderLibraryTest, StencilMaskLimitsSpritesInsideOrOutsideIt) {
  ASSERT_TRUE(device);
  // Only the mask's opaque right half writes the stencil, and the mask shows no colour.
  auto mask = MakeMaterial(Shader::kStencilMask, HalfTexture(kGreen));
  auto red = MakeTexture(Image(1, 1, kRed));
  auto byMaterial = MakeMaterial(Shader::kSpriteDefault, red);
  byMaterial->stencil = {true, 1, CompareFunction::Equal, StencilOp::Keep, 1, 0};
  struct Case {
    std::shared_ptr<Material> sprite;
    Color32 left, right;
  };
  for (const Case& c : {Case{MakeMaterial(Shader::kStencilVisibleInside, red), kBlue, kRed},
                        Case{MakeMaterial(Shader::kStencilVisibleOutside, red), kRed, kBlue},
                        Case{byMaterial, kBlue, kRed}, Case{nullptr, kBlue, kBlue}}) {
    Begin();
    Quad(*mask);
    if (c.sprite) Quad(*c.sprite);
    Image frame = End();
    EXPECT_TRUE(Near(frame.GetPixel(3, 8), c.left));
    EXPECT_TRUE(Near(frame.GetPixel(12, 8), c.right));
  }
  // A clear resets the stencil: the inside sprite then shows nowhere.
  auto inside = MakeMaterial(Shader::kStencilVisibleInside, red);
  Begin();
  Quad(*inside);
  EXPECT_TRUE(Near(End().GetPixel(12, 8), kBlue));
}

TEST(MaterialStencilTest, MaterialsWithDifferentStencilStatesDoNotShareADrawCall) {
  Material a(Shader::Find(Shader::kSpriteDefault));
  Material b = a;
  EXPECT_TRUE(a.SharesStateWith(b));
  b.stencil.enabled = true;
  EXPECT_FALSE(a.SharesStateWith(b));
  a.stencil.enabled = true;
  a.stencil.reference = 2;
  EXPECT_FALSE(a.SharesStateWith(b));
}

}  // namespace
// A region card of two texels (line art at half shade, then a yellow region at full shade,
// slot 5) drawn with a linear filter: the region stays hatched until its slot colour gets
// alpha, then shows in it; the line art and the ids at the edge between them never blend.
TEST_F(GlShaderLibraryTest, PaletteRegionsShowARegionOnlyOnceItsColourIsSet) {
  ASSERT_TRUE(device);
  Image image(2, 1, Color32(0, 128, 0, 255));
  image.SetPixel(1, 0, Color32(213, 255, 0, 255));  // 213 / 255 * 6 = 5.0
  auto texture = std::make_shared<Texture>(image);
  texture->SetFilterMode(FilterMode::Bilinear);
  auto m = MakeMaterial(Shader::kSpritePaletteRegions, texture);
  auto draw = [&] {
    Begin();
    Quad(*m);
    return End();
  };
  Image hidden = draw();
  Color32 region = hidden.GetPixel(12, 8);
  EXPECT_GE(region.r, 210);
  EXPECT_EQ(region.r, region.g) << "a hidden region is grey";
  EXPECT_EQ(region.g, region.b);
  EXPECT_TRUE(Near(hidden.GetPixel(3, 8), Color32(128, 128, 128, 255)));
  EXPECT_TRUE(Near(hidden.GetPixel(7, 8), Color32(128, 128, 128, 255))) << "no blend at the edge";

  m->SetColor("_blueColor", Color(0, 0.62f, 0.89f, 1));  // another slot changes nothing
  EXPECT_EQ(draw().GetPixel(12, 8), region);
  m->SetColor("_yellowColor", Color(1, 0.93f, 0, 1));
  Image shown = draw();
  EXPECT_TRUE(Near(shown.GetPixel(12, 8), Color32(255, 237, 0, 255)));
  EXPECT_TRUE(Near(shown.GetPixel(3, 8), Color32(128, 128, 128, 255)));
  m->SetColor("_yellowColor", Color(0, 0, 0, 0));
  EXPECT_EQ(draw().GetPixel(12, 8), region) << "cleared again";
}

}  // namespace engine

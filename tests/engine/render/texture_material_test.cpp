/*
 * Checks textures, shaders and materials on the CPU side, with no render device. The texture tests
 * follow the pixel layout and the version counter, which rises when the texture needs a new
 * upload. The material test finds shaders by name, sets and reads typed properties, and ends with
 * copies that share their state until one of them is written.
 */
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

TEST(TextureTest, PixelsLiveOnTheCpuWithRowZeroAtTheBottom) {
  Texture t(3, 2);
  EXPECT_EQ(t.width(), 3);
  EXPECT_EQ(t.height(), 2);
  EXPECT_EQ(t.GetPixel(1, 1), Color::clear());
  t.SetPixel(0, 0, Color::green());
  t.SetPixel32(2, 1, Color32(255, 0, 0, 255));
  EXPECT_EQ(t.GetPixel(0, 0), Color::green());
  EXPECT_EQ(t.GetPixels32()[0], Color32(0, 255, 0, 255));  // first pixel: bottom-left
  // Pixels are stored row by row, so in a texture 3 wide (2, 1) sits at 1 * 3 + 2 = 5.
  EXPECT_EQ(t.GetPixels32()[5], Color32(255, 0, 0, 255));  // last: top-right
  EXPECT_EQ(t.NativeHandle(nullptr), 0u);
}

TEST(TextureTest, ApplyAndSamplingChangesAskForANewUpload) {
  Texture t(2, 2);
  EXPECT_EQ(t.filterMode(), FilterMode::Bilinear);
  EXPECT_EQ(t.wrapMode(), TextureWrapMode::Clamp);
  uint64_t v = t.version();
  t.SetPixel(0, 0, Color::red());
  EXPECT_EQ(t.version(), v);  // pixels alone wait for Apply
  t.Apply();
  EXPECT_GT(t.version(), v);
  v = t.version();
  t.SetFilterMode(FilterMode::Point);
  EXPECT_GT(t.version(), v);
  v = t.version();
  t.SetWrapMode(TextureWrapMode::Repeat);
  EXPECT_GT(t.version(), v);
  v = t.version();
  // Setting the mode it already has must leave the version alone, or a setter called each frame
  // would ask for an upload each time.
  t.SetWrapMode(TextureWrapMode::Repeat);
  EXPECT_EQ(t.version(), v);
}

TEST(TextureTest, DecodeRefusesBadBytes) {
  const uint8_t junk[] = {1, 2, 3, 4};
  // Undecodable input is answered with null, not an exception, so callers have to test the result.
  EXPECT_EQ(Texture::Decode(junk), nullptr);
}

TEST(ShaderTest, FindsLibraryShadersByNameOnly) {
  for (const char* name : {"Sprites/Default", "Unlit/Transparent"}) {
    std::shared_ptr<Shader> s = Shader::Find(name);
    ASSERT_TRUE(s) << name;
    EXPECT_EQ(s->name(), name);
    EXPECT_NE(s->fragmentSource().find("#version 300 es"), std::string::npos);
  }
  EXPECT_EQ(Shader::Find("Sprites/Missing"), nullptr);
  EXPECT_EQ(Shader::Find(""), nullptr);
}

TEST(MaterialTest, PropertiesByNameAndKind) {
  Material m(Shader::Find("Sprites/Default"));
  EXPECT_EQ(m.renderQueue, 3000);
  EXPECT_EQ(m.color(), Color::white());
  EXPECT_EQ(m.mainTexture(), nullptr);
  EXPECT_EQ(m.mainTextureScale, Vector2::one());

  auto tex = std::make_shared<Texture>(1, 1);
  m.SetMainTexture(tex);
  m.SetColor(Color::red());
  m.SetFloat("_Amount", 0.5f);
  m.SetInt("_Mode", 2);
  m.SetVector("_Clip", Vector4(1, 2, 3, 4));
  m.SetTexture("_MaskTex", tex);
  // SetMainTexture and SetColor write the ordinary properties _MainTex and _Color, so both ways
  // reach the same value.
  EXPECT_EQ(m.GetTexture("_MainTex"), tex);
  EXPECT_EQ(m.GetColor("_Color"), Color::red());
  EXPECT_EQ(m.GetFloat("_Amount"), 0.5f);
  EXPECT_EQ(m.GetInt("_Mode"), 2);
  EXPECT_EQ(m.GetVector("_Clip"), Vector4(1, 2, 3, 4));
  EXPECT_EQ(m.GetTexture("_MaskTex"), tex);
  // Unset or of another kind: the kind's zero.
  EXPECT_EQ(m.GetFloat("_Mode"), 0.0f);
  EXPECT_EQ(m.GetColor("_Missing"), Color::clear());
  EXPECT_FALSE(m.HasProperty("_Missing"));

  Material copy(m);
  EXPECT_TRUE(copy.SharesStateWith(m));
  // The first write splits the copy off: it gets 0.75 while m keeps 0.5.
  copy.SetFloat("_Amount", 0.75f);
  EXPECT_FALSE(copy.SharesStateWith(m));
  EXPECT_EQ(m.GetFloat("_Amount"), 0.5f);
  Material other(Shader::Find("Unlit/Transparent"));
  EXPECT_FALSE(other.SharesStateWith(Material(Shader::Find("Sprites/Default"))));
}

}  // namespace
}  // namespace engine

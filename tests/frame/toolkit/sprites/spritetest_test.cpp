/*
 * Checks that a spritetest component logs the size of its sprite's texture and, when outputFolder
 * is set, writes the raw pixels there as one file.
 */
#include "toolkit/sprites/spritetest.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"

namespace {

TEST(SpritetestTest, LogsTheTextureAndWritesItsPixelsIntoTheConfiguredFolder) {
  engine::testing::World world;
  engine::LogCapture log;
  // Two pixels of four bytes each make the eight bytes expected in the file below.
  auto texture = std::make_shared<engine::Texture>(engine::Image(2, 1, {10, 20, 30, 40}));
  texture->name = "frames/door";
  engine::SceneObject* object = world.Create("probe");
  object->AddComponent<engine::SpriteRenderer>()->sprite =
      engine::Sprite::Create(texture, engine::Rect(0, 0, 2, 1));
  object->AddComponent<spritetest>()->outputFolder = world.dataDir() + "/dump";
  world.Step();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Width: 2"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Height: 1"));
  // The texture is named "frames/door", and the file name keeps the part after the slash.
  auto bytes = engine::Files::ReadBytes(world.dataDir() + "/dump/door.rgba");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, (std::vector<uint8_t>{10, 20, 30, 40, 10, 20, 30, 40}));

  // Without a folder nothing is written.
  engine::SceneObject* quiet = world.Create("quiet");
  quiet->AddComponent<engine::SpriteRenderer>()->sprite =
      engine::Sprite::Create(texture, engine::Rect(0, 0, 2, 1));
  quiet->AddComponent<spritetest>();
  world.Step();
  // Still the one file from the first object; the quiet one added none.
  EXPECT_EQ(engine::Files::List(world.dataDir() + "/dump").size(), 1u);
}

}  // namespace

/*
 * Ties the names that scene data uses to the members of the mask components. The strings are the
 * contract with saved scenes: a member can be renamed freely, but a changed string no longer
 * matches the stored field. Run-time state such as fillingRate, isCalculating and the mask
 * textures is left out, since Start and the measurement produce it.
 */
#include "toolkit/masks/register_mask_types.h"

#include "engine/core/type_registry.h"
#include "engine/physics/box_collider_2d.h"
#include "toolkit/masks/test_mask.h"
#include "toolkit/masks/writable_mask_renderer.h"
#include "toolkit/masks/writable_mask_renderer2.h"
#include "toolkit/masks/writable_mask_renderer3.h"
#include "toolkit/sprites/sprite_database_component.h"

void RegisterMaskTypes(engine::TypeRegistry& registry) {
  // The registered base is SpriteStripRenderer, not the mask templates in between, so the settings
  // those templates declare are listed here, and again for the other masks.
  registry.Component<WritableMaskRenderer2, SpriteStripRenderer>("WritableMaskRenderer2")
      .Field("textureSize", &WritableMaskRenderer2::textureSize)
      .Field("createEmpty", &WritableMaskRenderer2::createEmpty)
      .Field("calculateFillingRate", &WritableMaskRenderer2::calculateFillingRate);
  registry.Component<WritableMaskRenderer, engine::Behaviour>("WritableMaskRenderer")
      .Field("textureSize", &WritableMaskRenderer::textureSize)
      .Field("createEmpty", &WritableMaskRenderer::createEmpty)
      .Field("centerOrigin", &WritableMaskRenderer::centerOrigin)
      .Field("calculateFillingRate", &WritableMaskRenderer::calculateFillingRate);
  registry.Component<WritableMaskRenderer3, engine::Behaviour>("WritableMaskRenderer3")
      .Field("textureSize", &WritableMaskRenderer3::textureSize)
      .Field("createEmpty", &WritableMaskRenderer3::createEmpty)
      .Field("centerOrigin", &WritableMaskRenderer3::centerOrigin)
      .Field("calculateFillingRate", &WritableMaskRenderer3::calculateFillingRate)
      .Field("spriteStripName", &WritableMaskRenderer3::spriteStripName)
      .Field("spriteIndex", &WritableMaskRenderer3::spriteIndex)
      .Field("spriteDatabaseComponent", &WritableMaskRenderer3::spriteDatabaseComponent);
  // Both fields are references to other components; the recognizer and the drag start point arise
  // at run time.
  registry.Component<TestMask, engine::Behaviour>("TestMask")
      .Field("colliderToCheck", &TestMask::colliderToCheck)
      .Field("mask", &TestMask::mask);
}

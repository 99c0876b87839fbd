/*
 * Binds the sprite types to the names by which an engine::TypeRegistry knows them.
 * RegisterSpriteTypes makes one chained call per type, pairing a text name with a pointer to the
 * matching member. The compiler checks the member pointers but not the strings, so renaming a
 * member in its class leaves the registered name as it was. A member that is not listed in its
 * type's chain is not exposed here.
 */
#include "toolkit/sprites/register_sprite_types.h"

#include "engine/core/type_registry.h"
#include "toolkit/sprites/animation_info.h"
#include "toolkit/sprites/scene_generator.h"
#include "toolkit/sprites/sprite_animator.h"
#include "toolkit/sprites/sprite_database_component.h"
#include "toolkit/sprites/sprite_strip_parent.h"
#include "toolkit/sprites/sprite_strip_renderer.h"
#include "toolkit/sprites/spritetest.h"

void RegisterSpriteTypes(engine::TypeRegistry& registry) {
  // LoadDatabase is bound as a method beside the fields, so it can be reached by name as they are.
  registry.Component<SpriteDatabaseComponent, engine::Behaviour>("SpriteDatabaseComponent")
      .Field("dbAssetBundleName", &SpriteDatabaseComponent::dbAssetBundleName)
      .Field("localAssetBundlePath", &SpriteDatabaseComponent::localAssetBundlePath)
      .Field("useLocal", &SpriteDatabaseComponent::useLocal)
      .Field("isStreamingAsset", &SpriteDatabaseComponent::isStreamingAsset)
      .Field("configuration", &SpriteDatabaseComponent::configuration)
      .Field("textures", &SpriteDatabaseComponent::textures)
      .Field("refreshDatabase", &SpriteDatabaseComponent::refreshDatabase)
      .Method("LoadDatabase", &SpriteDatabaseComponent::LoadDatabase);

  // Registered without engine::Behaviour as its base, unlike the other components here.
  registry.Component<SpriteStripParent>("SpriteStripParent")
      .Field("prefixes", &SpriteStripParent::prefixes);

  registry.Component<SpriteStripRenderer, engine::Behaviour>("SpriteStripRenderer")
      .Field("spriteStripName", &SpriteStripRenderer::spriteStripName)
      .Field("spriteIndex", &SpriteStripRenderer::spriteIndex)
      .Field("spriteDatabaseComponent", &SpriteStripRenderer::spriteDatabaseComponent)
      .Field("stripSource", &SpriteStripRenderer::stripSource)
      .Field("tint", &SpriteStripRenderer::tint)
      .Field("centerOrigin", &SpriteStripRenderer::centerOrigin)
      .Field("isBlackWhite", &SpriteStripRenderer::isBlackWhite)
      .Field("isMasked", &SpriteStripRenderer::isMasked)
      .Field("isStencilMasked", &SpriteStripRenderer::isStencilMasked)
      .Field("stencilMaskInteraction", &SpriteStripRenderer::stencilMaskInteraction)
      .Field("showOutline", &SpriteStripRenderer::showOutline)
      .Field("outlineColor", &SpriteStripRenderer::outlineColor)
      .Field("outlineThickness", &SpriteStripRenderer::outlineThickness)
      .Field("shaderOverride", &SpriteStripRenderer::shaderOverride);

  // A record, not a component: AnimationInfo values live inside SpriteAnimator::animations rather
  // than on an object of their own.
  registry.Record<AnimationInfo>("AnimationInfo")
      .Field("name", &AnimationInfo::name)
      .Field("startFrame", &AnimationInfo::startFrame)
      .Field("endFrame", &AnimationInfo::endFrame)
      .Field("looped", &AnimationInfo::looped)
      .Field("nextAnimation", &AnimationInfo::nextAnimation)
      .Field("reversed", &AnimationInfo::reversed)
      .Field("repeatTime", &AnimationInfo::repeatTime);

  // Playback state such as currentFrame and spriteRenderer is not listed; SpriteAnimator::Start
  // sets both.
  registry.Component<SpriteAnimator, engine::Behaviour>("SpriteAnimator")
      .Field("fps", &SpriteAnimator::fps)
      .Field("play", &SpriteAnimator::play)
      .Field("animations", &SpriteAnimator::animations)
      .Field("defaultAnimationIndex", &SpriteAnimator::defaultAnimationIndex);

  // `generate` acts as a trigger: once it is set, the next SceneGenerator::Update clears it and
  // builds the scene.
  registry.Component<SceneGenerator, engine::Behaviour>("SceneGenerator")
      .Field("generate", &SceneGenerator::generate)
      .Field("databaseComponent", &SceneGenerator::databaseComponent);

  registry.Component<spritetest, engine::Behaviour>("spritetest")
      .Field("outputFolder", &spritetest::outputFolder);
}

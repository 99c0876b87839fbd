/*
 * Gathers the registration functions of the engine and app modules behind two calls, one for types
 * and one for asset loaders. Neither calls the other, so a program that loads content makes both,
 * as main does before it constructs the engine. Nothing is kept here: the types go into the
 * registry passed in.
 */
#include "app/register_types.h"

#include "content/register_content_types.h"
#include "engine/anim/register_anim_types.h"
#include "engine/assets/mesh_loaders.h"
#include "engine/assets/texture_loaders.h"
#include "engine/audio/audio_loaders.h"
#include "engine/core/type_registry.h"
#include "engine/input/input_script.h"
#include "engine/runtime/register_engine_types.h"
#include "engine/ui/register_ui_types.h"
#include "engine/video/register_video_types.h"
#include "episodes/register_episode_types.h"
#include "frame/audio/register_audio_manager_types.h"
#include "frame/plugin/speech_recognition.h"
#include "frame/register_frame_types.h"
#include "frame/register_startup_types.h"
#include "minigames/register_minigame_types.h"
#include "parental/register_parental_types.h"
#include "scene_engine/register_scene_engine_types.h"
#include "toolkit/masks/register_mask_types.h"
#include "toolkit/sprites/register_sprite_types.h"
#include "toolkit/video/register_video_clip_types.h"
#include "toolkit/widgets/register_widget_types.h"

#ifdef ZIBBO_DEMO_SUPPORT
#include "demo_content/scene_support/register_demo_support_types.h"
#endif

// Besides filling `registry`, this sets the speech handler of InputScript, which doesn't belong to
// the registry, so a call for another registry sets it again. The handler captures nothing and so
// can outlive this call.
void RegisterAllTypes(engine::TypeRegistry& registry) {
  engine::RegisterEngineTypes(registry);
  engine::RegisterAudioTypes(registry);
  engine::RegisterAnimTypes(registry);
  engine::RegisterVideoTypes(registry);
  engine::RegisterUiTypes(registry);
  RegisterFrameTypes(registry);
  RegisterStartupTypes(registry);
  RegisterParentalTypes(registry);
  RegisterAudioManagerTypes(registry);
  RegisterWidgetTypes(registry);
  RegisterSpriteTypes(registry);
  RegisterMaskTypes(registry);
  RegisterVideoClipTypes(registry);
  RegisterContentTypes(registry);
  RegisterSceneEngineTypes(registry);
  RegisterEpisodeTypes(registry);
  RegisterMinigameTypes(registry);
#ifdef ZIBBO_DEMO_SUPPORT
  // Built only with ZIBBO_DEMO_SUPPORT, under the same condition as the include that declares it;
  // the two guards must change together.
  RegisterDemoSupportTypes(registry);
#endif
  // Scripted "say" lines reach the scenes as a recognised word.
  engine::InputScript::SetSpeechHandler(
      [](const std::string& word) { Tollivar::SpeechRecognition::Recognize(word); });
}

void RegisterAllLoaders() {
  engine::RegisterAudioLoaders();
  engine::RegisterTextureLoaders();
  engine::RegisterMeshLoaders();
}

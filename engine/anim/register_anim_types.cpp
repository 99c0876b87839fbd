/*
 * Binds the animator component's fields to the type registry, then installs two loaders that turn
 * JSON into a shared controller. One reads a ".json" file of the packed resources; the other
 * receives bytes that a package has already inflated. Both end in AnimatorController::FromJson.
 * The second must be installed before a package listing an "AnimatorController" opens, because
 * AssetBundle::Open refuses types that have no loader.
 */
#include "engine/anim/register_anim_types.h"

#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/scene_description.h"
#include "engine/core/tree_text.h"
#include "engine/core/type_registry.h"
#include "engine/storage/files.h"

namespace engine {

void RegisterAnimTypes(TypeRegistry& registry) {
  registry.Enum<AnimatorUpdateMode>("AnimatorUpdateMode", {{"Normal", 0}, {"UnscaledTime", 1}});
  registry.Component<Animator, Behaviour>("Animator")
      .Field("controller", &Animator::controller)
      .Field("updateMode", &Animator::updateMode)
      .Field("speed", &Animator::speed);

  Resources::SetLoader(
      typeid(AnimatorController),
      [](const std::string& file, const std::string& path) -> std::shared_ptr<void> {
        std::string json = file + ".json";
        if (!Files::FileExists(json)) return nullptr;
        std::optional<nlohmann::json> description = SceneDescription::ParseFile(json);
        if (!description) return nullptr;
        return AnimatorController::FromJson(*description, path, json);
      });
  AssetBundle::SetLoader(
      typeid(AnimatorController), "AnimatorController",
      [](AssetBundle& bundle, const AssetBundle::Entry& entry,
         std::vector<uint8_t> bytes) -> std::shared_ptr<void> {
        std::string error;
        std::optional<nlohmann::json> description = ParseJson(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
        std::string file = bundle.name() + "/" + entry.path;
        if (!description) {
          Log::Error(file + ": not valid JSON: " + error);
          return nullptr;
        }
        // Passing the bundle lets sprite keys resolve to the package's own assets first. The
        // resource loader above passes no context, so its sprite keys come from the packed
        // resources.
        return AnimatorController::FromJson(*description, entry.name, file, &bundle);
      });
}

}  // namespace engine

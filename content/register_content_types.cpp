/*
 * Tells the engine's type registry the names, bases and data fields of the content delivery types,
 * from connection settings and downloaders to tiles, popups and the gallery. A single function
 * makes one pass, with a chained statement for each type, and keeps no state of its own. Each
 * field pairs a string with a member pointer: the compiler checks the pointer, while nothing here
 * checks the string.
 */
#include "content/register_content_types.h"

#include "content/asset_bundles_application_manager_settings.h"
#include "content/connection_info.h"
#include "content/downloader.h"
#include "content/download_scene/downloader_controller.h"
#include "content/download_scene/downloader_preloader_scene.h"
#include "content/download_scene/falling_props.h"
#include "content/downloader_harness.h"
#include "content/gallery/content_gallery_v2.h"
#include "content/gallery/content_tile.h"
#include "content/home_screen_config.h"
#include "content/popups/details_panel_logic.h"
#include "content/popups/host_popups.h"
#include "content/popups/next_episode_panel_logic.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frame/audio/audio_item.h"
#include "toolkit/widgets/loading_leaves_behaviour_ui.h"
#include "toolkit/widgets/preloader.h"
#include "content/scene_bundle_loader.h"
#include "engine/core/type_registry.h"

// A new type needs its include above and a statement here, and a new member stays unknown to the
// registry until it gets a Field call. Renaming a C++ member breaks the build here and needs only
// the pointer changed; changing the string changes the registered name, and the compiler will not
// notice.
void RegisterContentTypes(engine::TypeRegistry& registry) {
  // Names no base, unlike the behaviours below: it is a record read out of a data asset, as
  // SceneBundleLoader::Start() does with Get<ConnectionInfo>().
  registry.Component<ConnectionInfo>("ConnectionInfo")
      .Field("serverUrl", &ConnectionInfo::serverUrl);
  // The string "conection" is the registered name exactly as spelled, and matches the member.
  registry
      .Component<AssetBundlesApplicationManagerSettings>("AssetBundlesApplicationManagerSettings")
      .Field("androidAssetBundleUrl",
             &AssetBundlesApplicationManagerSettings::androidAssetBundleUrl)
      .Field("iosAssetBundleUrl", &AssetBundlesApplicationManagerSettings::iosAssetBundleUrl)
      .Field("conection", &AssetBundlesApplicationManagerSettings::conection);
  // Has no fields because its work arrives in code: TileDownload creates one with GetNew() and
  // hands it a list through Init().
  registry.Component<Downloader, engine::Behaviour>("Downloader");
  registry.Component<DownloaderTest, engine::Behaviour>("DownloaderTest")
      .Field("connectionInfo", &DownloaderTest::connectionInfo);
  registry.Component<DownloaderPreloaderScene, engine::Behaviour>("DownloaderPreloaderScene")
      .Field("connectionInfo", &DownloaderPreloaderScene::connectionInfo)
      .Field("verbose", &DownloaderPreloaderScene::verbose)
      .Field("specialGiftBtn", &DownloaderPreloaderScene::specialGiftBtn)
      .Field("downloadBar", &DownloaderPreloaderScene::downloadBar)
      .Field("loadingLeaves", &DownloaderPreloaderScene::loadingLeaves);
  registry.Component<DownloadBar, engine::Behaviour>("DownloadBar")
      .Field("downloaderPreloader", &DownloadBar::downloaderPreloader)
      .Field("preloader", &DownloadBar::preloader);
  registry.Component<DownloaderController, engine::Behaviour>("DownloaderController")
      .Field("props", &DownloaderController::props)
      .Field("AudioOk", &DownloaderController::AudioOk);
  registry.Component<SpawnerLoader, engine::Behaviour>("SpawnerLoader")
      .Field("minX", &SpawnerLoader::minX)
      .Field("maxX", &SpawnerLoader::maxX)
      .Field("propToSpawn", &SpawnerLoader::propToSpawn)
      .Field("maxChildren", &SpawnerLoader::maxChildren);
  registry.Component<PropFalling, engine::Behaviour>("PropFalling")
      .Field("velocity", &PropFalling::velocity)
      .Field("maxIndexSprite", &PropFalling::maxIndexSprite);
  // All three may be left empty. Without bundleNames nothing is downloaded, without
  // objectToActivate nothing is hidden or shown, and without connectionInfo the loader uses its
  // development URL.
  registry.Component<SceneBundleLoader, engine::Behaviour>("SceneBundleLoader")
      .Field("bundleNames", &SceneBundleLoader::bundleNames)
      .Field("objectToActivate", &SceneBundleLoader::objectToActivate)
      .Field("connectionInfo", &SceneBundleLoader::connectionInfo);
  // The numbers are written out instead of being taken from the enumerators, so a change to the
  // values of ContentType has to be repeated here. As it stands, 2 is registered as "Minigame".
  registry.Enum<ContentType>("ContentType", {{"InteractiveEpisode", 0},
                                             {"Cartoon", 1},
                                             {"Minigame", 2},
                                             {"ComingSoon", 3},
                                             {"Bundle", 4},
                                             {"Gift", 5}});
  // The end-of-content popup depends on several of these: contentName gives its title and the
  // downloader's name, contentBannerUnlocked its picture, internalId the list of packages to
  // check, and sceneName the start of the scene name it leaves for the host.
  registry.Component<HomeScreenTileConfig>("HomeScreenTileConfig")
      .Field("order", &HomeScreenTileConfig::order)
      .Field("contentName", &HomeScreenTileConfig::contentName)
      .Field("contentDescription", &HomeScreenTileConfig::contentDescription)
      .Field("contentType", &HomeScreenTileConfig::contentType)
      .Field("contentBannerUnlocked", &HomeScreenTileConfig::contentBannerUnlocked)
      .Field("tileWidth", &HomeScreenTileConfig::tileWidth)
      .Field("contentPreview", &HomeScreenTileConfig::contentPreview)
      .Field("sceneName", &HomeScreenTileConfig::sceneName)
      .Field("internalId", &HomeScreenTileConfig::internalId)
      .Field("creditsTitle", &HomeScreenTileConfig::creditsTitle)
      .Field("credits1", &HomeScreenTileConfig::credits1)
      .Field("credits2", &HomeScreenTileConfig::credits2)
      .Field("credits3", &HomeScreenTileConfig::credits3);
  registry.Component<HomeScreenConfig>("HomeScreenConfig")
      .Field("content", &HomeScreenConfig::content);

  // A Record, since HostTileConfig is a plain struct without an engine base. tile may stay unset,
  // in which case Resolve() goes by the two names.
  registry.Record<HostTileConfig>("HostTileConfig")
      .Field("sceneName", &HostTileConfig::sceneName)
      .Field("internalId", &HostTileConfig::internalId)
      .Field("tile", &HostTileConfig::tile);
  // The two panels below name these as their bases, so the registered chain runs from panel to
  // popup base to UIWindow. No fields are listed: PanelResult, NextLevelToLoad and
  // tutorialRequested are run-time state that OpenFor() resets.
  registry.Component<NextEpisodePopupBase, UIWindow>("NextEpisodePopupBase");
  registry.Component<DetailsPopupBase, UIWindow>("DetailsPopupBase");
  // showInstructionButton is offered here, on the panel; the entry for DetailsPopupBase, which
  // declares a member of that name, does not list it.
  registry.Component<DetailsPanelLogic, DetailsPopupBase>("DetailsPanelLogic")
      .Field("instructionsContentPrefab", &DetailsPanelLogic::instructionsContentPrefab)
      .Field("infoPanel", &DetailsPanelLogic::infoPanel)
      .Field("creditsPanel", &DetailsPanelLogic::creditsPanel)
      .Field("instructionPanel", &DetailsPanelLogic::instructionPanel)
      .Field("showInstructionButton", &DetailsPanelLogic::showInstructionButton)
      .Field("preloader", &DetailsPanelLogic::preloader);
  // Only these two references are registered. The panel finds its title, picture and buttons by
  // child name in OnStartCore(), so those links depend on the names of the scene objects and not
  // on this list.
  registry.Component<NextEpisodePanelLogic, NextEpisodePopupBase>("NextEpisodePanelLogic")
      .Field("preloader", &NextEpisodePanelLogic::preloader)
      .Field("downloadCompletedSound", &NextEpisodePanelLogic::downloadCompletedSound);
  registry.Component<ContentTile, engine::Behaviour>("ContentTile")
      .Field("configuration", &ContentTile::configuration)
      .Field("preloader", &ContentTile::preloader)
      .Field("text", &ContentTile::text)
      .Field("blinkScale", &ContentTile::blinkScale)
      .Field("blinkDelay", &ContentTile::blinkDelay)
      .Field("blinkDuration", &ContentTile::blinkDuration)
      .Field("blinkRepeatCount", &ContentTile::blinkRepeatCount);
  // connectionInfo is a field of its own here, as in DownloaderTest, DownloaderPreloaderScene and
  // SceneBundleLoader, so each of them has to be given its connection separately.
  registry.Component<ContentGalleryV2, UILayer>("ContentGalleryV2")
      .Field("tilePrefab", &ContentGalleryV2::tilePrefab)
      .Field("loadingProgressObject", &ContentGalleryV2::loadingProgressObject)
      .Field("quitPanel", &ContentGalleryV2::quitPanel)
      .Field("connectionInfo", &ContentGalleryV2::connectionInfo)
      .Field("verbose", &ContentGalleryV2::verbose)
      .Field("loadingLeaves", &ContentGalleryV2::loadingLeaves)
      .Field("specialGiftBtn", &ContentGalleryV2::specialGiftBtn);
}

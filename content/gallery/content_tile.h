// ContentTile: the component on each tile of the home gallery and on its gift button. It
// shows the background download of its content on the tile (a progress bar over a dimmed
// banner, the title hidden), brings a tapped tile to the front, and after a download has
// finished makes the tile pulse until the child taps it.
#pragma once

#include "content/home_screen_config.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/time/routine.h"

class Downloader;
class Preloader;
namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

class ContentTile : public engine::Behaviour {
 public:
  TileConfigAsset configuration;
  engine::Ref<Preloader> preloader;
  engine::Ref<engine::ui::Text> text;
  engine::Ref<Downloader> downloader;
  engine::Ref<engine::ui::Image> tileImage;
  bool clicked = false;
  float blinkScale = 0.1f;
  float blinkDelay = 5;
  float blinkDuration = 0.4f;
  int32_t blinkRepeatCount = 3;
  engine::Vector3 originalScale = engine::Vector3::one();
  engine::Ref<engine::ui::RectTransform> rectTransform;

  void Start() override;
  void Update() override;

  // Starts the pulsing: 2 s after the call, series of pulses until the tile is tapped.
  void DoDownloadedAnimation();
  engine::Routine Blink();

 private:
  void SetAnimatorEnabled(bool on);
  void ShowPreloader(bool shown);
  bool started_ = false;
};

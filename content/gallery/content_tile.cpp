/*
 * Mirrors the state of a content's download on its tile every frame and runs the pulse that asks
 * for a tap. Start keeps the widgets and the resting scale and adds the tap listeners; Update
 * finds the download and switches between the two looks. The pulse is a separate routine that
 * shares only the clicked flag and the resting scale with the rest, and a tap ends it through that
 * flag.
 */
#include "content/gallery/content_tile.h"

#include "content/downloader.h"
#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "toolkit/interpolate.h"
#include "toolkit/widgets/preloader.h"

namespace {
float SineEaseOut(float t) {
  return static_cast<float>(Interpolate::SineEaseOut(t, 0, 1, 1));
}
}  // namespace

void ContentTile::Start() {
  ShowPreloader(false);
  tileImage = GetComponent<engine::ui::Image>();
  rectTransform = GetComponent<engine::ui::RectTransform>();
  // Every pulse is computed from this scale and returns to it, so repeated pulses never add up. It
  // has to be read before any pulse changes the transform.
  originalScale = transform().localScale();
  started_ = true;
  if (auto* button = GetComponent<engine::ui::Button>()) {
    engine::Ref<ContentTile> self(this);
    button->onClick.Add(*this, [self] {
      if (ContentTile* tile = self.get()) tile->transform().SetAsLastSibling();
    });
    button->onClick.Add(*this, [self] {
      if (ContentTile* tile = self.get()) {
        tile->SetAnimatorEnabled(true);
        tile->clicked = true;
      }
    });
  }
}

void ContentTile::ShowPreloader(bool shown) {
  if (Preloader* bar = preloader.get())
    if (bar->sceneObject().activeSelf() != shown) bar->sceneObject().SetActive(shown);
}

void ContentTile::SetAnimatorEnabled(bool on) {
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetEnabled(on);
}

void ContentTile::Update() {
  const HomeScreenTileConfig* config = TileConfigOf(configuration);
  // The lookup repeats each frame while the reference is empty, so a download that begins after
  // the tile has started is still picked up.
  if (config && !downloader) downloader = Downloader::GetExisting(config->contentName);
  Downloader* running = downloader.get();
  const bool downloading = running && running->IsStarted() && !running->IsDone;
  if (downloading) {
    ShowPreloader(true);
    if (Preloader* bar = preloader.get()) bar->SetProgress(running->Progress);
    if (engine::ui::Text* label = text.get()) label->sceneObject().SetActive(false);
    if (engine::ui::Image* image = tileImage.get()) image->color = engine::Color(1, 1, 1, 0.3f);
  } else {
    // This branch runs on every frame without a running download, so a colour or a title
    // visibility set elsewhere lasts only until the next Update.
    if (engine::ui::Image* image = tileImage.get()) image->color = engine::Color(1, 1, 1, 1);
    ShowPreloader(false);
    if (engine::ui::Text* label = text.get()) label->sceneObject().SetActive(true);
  }
}

void ContentTile::DoDownloadedAnimation() { StartRoutine(Blink()); }

engine::Routine ContentTile::Blink() {
  co_await engine::Seconds(2);
  transform().SetAsLastSibling();
  // With the header's defaults one round is 3 pulses of 2 * 0.4 s, 2.4 s in all, then a 5 s pause.
  // A tap during the pause is noticed when the pause is over.
  while (!clicked) {
    transform().SetAsLastSibling();
    SetAnimatorEnabled(false);
    for (int i = 0; i < blinkRepeatCount && !clicked; ++i) {
      transform().SetAsLastSibling();
      for (int half = 0; half < 2 && !clicked; ++half) {
        const float began = engine::Time::time();
        while (!clicked) {
          const float elapsed = engine::Time::time() - began;
          // Leaving before the division keeps the ratio below 1, and a duration of 0 never becomes
          // a divisor.
          if (elapsed >= blinkDuration) break;
          const float k = SineEaseOut(elapsed / blinkDuration);
          // The first half grows the offset from 0 to blinkScale, the second takes it back to 0: a
          // tile at scale 1 goes to 1.1 and returns. Only x and y change.
          const float e = half == 0 ? blinkScale * k : (1 - k) * blinkScale;
          transform().SetLocalScale(
              engine::Vector3(originalScale.x + e, originalScale.y + e, originalScale.z));
          co_await engine::NextFrame();
        }
      }
      // The last frame of a half rarely lands exactly on its end, and a tap can cut it anywhere,
      // so the resting scale is put back explicitly.
      transform().SetLocalScale(originalScale);
    }
    transform().SetLocalScale(originalScale);
    SetAnimatorEnabled(true);
    co_await engine::Seconds(blinkDelay);
  }
}

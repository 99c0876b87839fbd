// The cartoon host without its video: play stays inert, and a pause without a play only logs.
#include <vector>

#include "engine/platform/screen.h"
#include "engine/video/full_screen_movie.h"
#include "scene_engine/host/cartoon_manager_new.h"
#include "tests/scene_engine/scene_fixture.h"

namespace {

class CartoonManagerTest : public scene_test::SceneFixture {};

TEST_F(CartoonManagerTest, WithoutACataloguedVideoPlayDoesNothing) {
  auto* host = world.CreateWith<CartoonManagerNew>("Host");
  auto* popup = world.CreateWith<SimpleNextEpisodePopup>("NextEpisode");
  host->nextEpisodePanel = popup;
  world.Step(3);
  EXPECT_TRUE(host->resolvedVideoPath().empty());
  host->PlayOnClick(false);
  world.Step();
  EXPECT_FALSE(engine::FullScreenMovie::isPlaying());

  // A resume asks for the full screen again, as the movie left it.
  std::vector<bool> fullScreen;
  engine::Screen::fullScreenHandler = [&](bool on) { fullScreen.push_back(on); };
  host->OnApplicationPause(true);
  host->OnApplicationPause(false);
  engine::Screen::fullScreenHandler = nullptr;
  EXPECT_EQ(fullScreen, std::vector<bool>{true});
  EXPECT_FALSE(popup->IsOpened());
  int lines = 0;
  for (const auto& line : log.Lines()) lines += line.message == "ONPAUSE";
  EXPECT_EQ(lines, 2);
}

}  // namespace

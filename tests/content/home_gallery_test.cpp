// The home configuration's defaults, the tile states kept for the process, and the gallery's
// grid: where each tile of a list of widths goes and how big the container gets.
#include <gtest/gtest.h>

#include <vector>

#include "content/gallery/content_gallery_v2.h"
#include "content/home_screen_config.h"
#include "engine/core/log.h"

namespace {

TEST(HomeScreenConfig, DefaultsAndFreshTileStates) {
  HomeScreenTileConfig tile;
  EXPECT_EQ(tile.order, 1);
  EXPECT_EQ(tile.contentType, ContentType::InteractiveEpisode);
  EXPECT_EQ(tile.tileWidth, 1);
  BundleInfo info;
  EXPECT_FALSE(info.IsDownloading());
  EXPECT_FALSE(info.IsDownloaded());
  EXPECT_FALSE(info.IsNewContent());

  tile.contentName = "TitleEpisode01Title";
  EXPECT_EQ(tile.EventName(), "Episode01") << "every \"Title\" goes";
}

TEST(BundleInfoMemoryCache, AnEntryStaysUntilReplacedAndAMissingOneIsMadeWithAWarning) {
  BundleInfoMemoryCache::ResetForTests();
  EXPECT_TRUE(BundleInfoMemoryCache::AddIfMissing("Cartoon01"));
  BundleInfoMemoryCache::Get("Cartoon01").SetIsDownloading(true);
  // A second visit of the gallery keeps the first visit's state.
  EXPECT_FALSE(BundleInfoMemoryCache::AddIfMissing("Cartoon01"));
  EXPECT_TRUE(BundleInfoMemoryCache::Get("Cartoon01").IsDownloading());
  // The download scene starts each tile afresh.
  BundleInfoMemoryCache::Replace("Cartoon01");
  EXPECT_FALSE(BundleInfoMemoryCache::Get("Cartoon01").IsDownloading());

  engine::LogCapture log;
  EXPECT_FALSE(BundleInfoMemoryCache::Get("Nobody").IsDownloaded());
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "No tile state for 'Nobody'"));
  BundleInfoMemoryCache::ResetForTests();
}

struct Cell {
  int row, col;
};

TEST(ContentGalleryV2Grid, TilesFillRowsOfThreeColumnsAndTheContainerFollows) {
  struct Case {
    std::vector<int> widths;
    std::vector<Cell> cells;
    float height;
  } cases[] = {
      {{1, 2, 1, 1, 3}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}, 1600},
      {{}, {}, 600},
      {{1, 1, 1, 1}, {{0, 0}, {0, 1}, {0, 2}, {1, 0}}, 1100},
      {{1, 3}, {{0, 0}, {1, 0}}, 1100},
      // Wider than the grid: a new row even for the first tile, so row 0 stays empty.
      {{4, 1}, {{1, 0}, {2, 0}}, 1600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.widths));
    const auto layout = ContentGalleryV2::LayoutGrid(c.widths);
    ASSERT_EQ(layout.cells.size(), c.cells.size());
    for (size_t i = 0; i < c.cells.size(); ++i) {
      const int w = c.widths[i];
      EXPECT_EQ(layout.cells[i].row, c.cells[i].row) << i;
      EXPECT_EQ(layout.cells[i].col, c.cells[i].col) << i;
      EXPECT_FLOAT_EQ(layout.cells[i].anchoredPosition.x, c.cells[i].col * 471 + 10 + w * 230.5f);
      EXPECT_FLOAT_EQ(layout.cells[i].anchoredPosition.y, -500.0f * c.cells[i].row - 300);
    }
    EXPECT_FLOAT_EQ(layout.containerSize.x, 1423);
    EXPECT_FLOAT_EQ(layout.containerSize.y, c.height);
  }
}

}  // namespace

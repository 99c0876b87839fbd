/*
 * Checks SwitchTable, which maps single keys or inclusive ranges of keys to floats and answers any
 * other key with a default. A last test checks that the four tables in a fresh
 * ChildPerformanceSettings are empty and evaluate to zero.
 */
#include "frame/profiles/switch_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "frame/profiles/child_performance_settings.h"

namespace {

TEST(SwitchTableTest, EvaluatesListedAgesAndFallsBackToTheDefault) {
  SwitchTable table(30);
  table.MapIndex(2, 12);
  table.MapRange(3, 4, 10);
  const std::pair<int, float> cases[] = {{2, 12}, {3, 10}, {4, 10}, {-1, 30}, {5, 30}, {1, 30}};
  for (const auto& [age, expected] : cases) EXPECT_EQ(table.Evaluate(age), expected) << age;

  // The default is looked up at evaluation, so changing it also affects a table that is already
  // filled.
  table.SetDefaultValue(2.5f);
  EXPECT_EQ(table.DefaultValue(), 2.5f);
  EXPECT_EQ(table.Evaluate(5), 2.5f);
}

TEST(SwitchTableTest, MapRangeIsInclusiveAndEmptyWhenReversed) {
  SwitchTable table(0);
  table.MapRange(4, 3, 35);
  EXPECT_TRUE(table.tableValues.empty());
  table.MapRange(3, 4, 35);
  EXPECT_EQ(table.tableValues, (std::map<int, float>{{3, 35.0f}, {4, 35.0f}}));

  // A range that ends at INT_MAX must stop there, without stepping the key past the largest int.
  SwitchTable edge(0);
  edge.MapRange(INT_MAX - 1, INT_MAX, 1);
  EXPECT_EQ(edge.tableValues.size(), 2u);
}

TEST(SwitchTableTest, DuplicateKeyThrowsAndKeepsTheFirstValue) {
  SwitchTable table(0);
  table.MapIndex(2, 3);
  EXPECT_THROW(table.MapIndex(2, 5), std::invalid_argument);
  EXPECT_EQ(table.Evaluate(2), 3);

  // With 5 taken, mapping 3 to 7 stores 3 and 4, then throws at 5. Nothing is rolled back, and 6
  // and 7 stay unmapped.
  table.MapIndex(5, 1);
  EXPECT_THROW(table.MapRange(3, 7, 9), std::invalid_argument);
  EXPECT_EQ(table.tableValues, (std::map<int, float>{{2, 3.0f}, {3, 9.0f}, {4, 9.0f}, {5, 1.0f}}));
}

TEST(ChildPerformanceSettingsTest, FreshSettingsScoreZeroEverywhere) {
  const ChildPerformanceSettings settings;
  EXPECT_FALSE(settings.SkipCollection);
  for (const SwitchTable* table :
       {&settings.InteractivityBonus, &settings.RecognitionBonus, &settings.CoordinationMinDuration,
        &settings.CoordinationMaxDuration}) {
    EXPECT_TRUE(table->tableValues.empty());
    for (int age : {-1, 0, 3, 12}) EXPECT_EQ(table->Evaluate(age), 0.0f);
  }
}

}  // namespace

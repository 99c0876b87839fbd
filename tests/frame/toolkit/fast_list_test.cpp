#include "toolkit/fast_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

size_t Capacity(const FastList<int>& list) {
  return list.buffer ? list.buffer->size() : 0;
}

FastList<int> ListOf(std::initializer_list<int> items) {
  FastList<int> list;
  for (int item : items) list.Add(item);
  return list;
}

std::vector<int> Items(const FastList<int>& list) {
  std::vector<int> items;
  for (int item : list) items.push_back(item);
  return items;
}

TEST(FastListTest, NewListIsEmptyAndAllocatesNothing) {
  FastList<int> list;
  EXPECT_EQ(list.buffer, nullptr);
  EXPECT_EQ(list.size, 0);
  EXPECT_FALSE(list.Contains(0));
  EXPECT_FALSE(list.Remove(0));
  EXPECT_EQ(list.Pop(), 0);
  list.RemoveAt(0);
  list.Sort([](const int& a, const int& b) { return a - b; });
  EXPECT_TRUE(Items(list).empty());
  EXPECT_FALSE(list.GetEnumerator().MoveNext());
  EXPECT_EQ(list.ToArray(), nullptr);
  EXPECT_THROW(list[0], std::out_of_range);
  EXPECT_EQ(list.buffer, nullptr);
}

TEST(FastListTest, GrowsTo32ThenDoubles) {
  FastList<int> list;
  const std::pair<int, size_t> steps[] = {{1, 32}, {32, 32}, {33, 64}, {64, 64}, {65, 128}};
  for (const auto& [count, capacity] : steps) {
    while (list.size < count) list.Add(list.size);
    EXPECT_EQ(Capacity(list), capacity) << "after " << count << " adds";
  }
  for (int i = 0; i < list.size; ++i) ASSERT_EQ(list[i], i);
}

TEST(FastListTest, IndexerReachesTheWholeCapacityButNoFurther) {
  FastList<int> list = ListOf({7});
  list[31] = 5;
  EXPECT_EQ(list[31], 5);
  EXPECT_EQ(list[1], 0);
  EXPECT_EQ(list.size, 1);
  EXPECT_THROW(list[32], std::out_of_range);
  EXPECT_THROW(list[-1], std::out_of_range);
}

TEST(FastListTest, ClearKeepsTheBufferAndItsStaleSlots) {
  FastList<int> list = ListOf({1, 2, 3});
  const auto before = list.buffer;
  list.Clear();
  EXPECT_EQ(list.size, 0);
  EXPECT_EQ(list.buffer, before);
  EXPECT_EQ(list[1], 2);
  list.Add(9);
  EXPECT_EQ(list.buffer, before);
  EXPECT_EQ(list[0], 9);
  EXPECT_EQ(list[2], 3);
  list.Release();
  EXPECT_EQ(list.buffer, nullptr);
  EXPECT_EQ(list.size, 0);
}

TEST(FastListTest, ToArrayTrimsAndSharesTheBuffer) {
  FastList<int> list = ListOf({1, 2, 3});
  const auto array = list.ToArray();
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(*array, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(array, list.buffer);

  (*array)[0] = 10;  // shared, not a copy
  EXPECT_EQ(list[0], 10);

  list.Add(4);  // full, so it grows back to 32; the caller's array keeps its contents
  EXPECT_EQ(Capacity(list), 32u);
  EXPECT_NE(list.buffer, array);
  EXPECT_EQ(*array, (std::vector<int>{10, 2, 3}));
  EXPECT_EQ(Items(list), (std::vector<int>{10, 2, 3, 4}));
}

TEST(FastListTest, TrimKeepsAFullBufferAndDropsAnEmptyOne) {
  FastList<int> list;
  for (int i = 0; i < 32; ++i) list.Add(i);
  const auto full = list.buffer;
  list.Trim();
  EXPECT_EQ(list.buffer, full);
  EXPECT_EQ(list.ToArray(), full);

  list.Clear();
  list.Trim();
  EXPECT_EQ(list.buffer, nullptr);
}

TEST(FastListTest, InsertShiftsOrAppends) {
  struct Case {
    int index;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {0, {9, 1, 2, 3}},
      {1, {1, 9, 2, 3}},
      {3, {1, 2, 3, 9}},
      {50, {1, 2, 3, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    FastList<int> list = ListOf({1, 2, 3});
    list.Insert(c.index, 9);
    EXPECT_EQ(Items(list), c.expected);
  }

  FastList<int> empty;
  empty.Insert(0, 4);
  EXPECT_EQ(Items(empty), (std::vector<int>{4}));

  FastList<int> full;
  for (int i = 0; i < 32; ++i) full.Add(i);
  full.Insert(0, -1);
  EXPECT_EQ(full.size, 33);
  EXPECT_EQ(full[0], -1);
  EXPECT_EQ(full[32], 31);

  FastList<int> list = ListOf({1, 2});
  EXPECT_THROW(list.Insert(-1, 9), std::out_of_range);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 2}));
}

TEST(FastListTest, InsertOfItsOwnElementWhileGrowing) {
  FastList<std::string> list;
  for (int i = 0; i < 32; ++i) list.Add("s" + std::to_string(i));
  list.Insert(0, list[5]);  // the argument lives in the buffer that is about to be replaced
  list.Add(list[0]);
  EXPECT_EQ(list[0], "s5");
  EXPECT_EQ(list[33], "s5");
}

TEST(FastListTest, RemovalsShiftDownAndClearTheFreedSlot) {
  FastList<int> list = ListOf({1, 2, 3, 2});
  EXPECT_TRUE(list.Remove(2));
  EXPECT_EQ(Items(list), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(list[3], 0);
  EXPECT_FALSE(list.Remove(7));

  list.RemoveAt(3);  // past size: nothing
  EXPECT_EQ(list.size, 3);
  list.RemoveAt(0);
  EXPECT_EQ(Items(list), (std::vector<int>{3, 2}));
  EXPECT_EQ(list[2], 0);
  EXPECT_THROW(list.RemoveAt(-1), std::out_of_range);

  EXPECT_EQ(list.Pop(), 2);
  EXPECT_EQ(list[1], 0);
  EXPECT_EQ(Items(list), (std::vector<int>{3}));
}

// Cleared slots release what they held, so removed objects are not kept alive.
TEST(FastListTest, RemovedReferencesAreReleased) {
  FastList<std::shared_ptr<int>> list;
  auto a = std::make_shared<int>(1);
  auto b = std::make_shared<int>(2);
  list.Add(a);
  list.Add(b);
  EXPECT_TRUE(list.Contains(b));
  EXPECT_TRUE(list.Remove(a));
  EXPECT_EQ(a.use_count(), 1);
  EXPECT_EQ(list.Pop(), b);
  EXPECT_EQ(b.use_count(), 1);
  EXPECT_EQ(list[0], nullptr);
}

TEST(FastListTest, SortOrdersTheUsedSlotsOnly) {
  FastList<int> list = ListOf({5, 1, 4, 2});
  list.Add(3);
  list.RemoveAt(4);  // leaves a stale 0 past size
  list[4] = -100;
  list.Sort([](const int& a, const int& b) { return a - b; });
  EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 4, 5}));
  EXPECT_EQ(list[4], -100);
}

TEST(FastListTest, IterationVisitsElementsAppendedOnTheWay) {
  FastList<int> list;
  for (int i = 0; i < 30; ++i) list.Add(i);
  std::vector<int> seen;
  for (int item : list) {
    seen.push_back(item);
    if (item < 5) list.Add(100 + item);  // crosses the first reallocation at 32
  }
  ASSERT_EQ(seen.size(), 35u);
  EXPECT_EQ(seen[34], 104);
  EXPECT_EQ(Capacity(list), 64u);
}

TEST(FastListTest, EnumeratorRereadsTheListAndCannotReset) {
  FastList<int> list = ListOf({1, 2, 3});
  auto e = list.GetEnumerator();
  ASSERT_TRUE(e.MoveNext());
  EXPECT_EQ(e.Current(), 1);
  list.RemoveAt(0);  // 2 shifts into the visited slot and is skipped
  ASSERT_TRUE(e.MoveNext());
  EXPECT_EQ(e.Current(), 3);
  list.Add(4);
  ASSERT_TRUE(e.MoveNext());
  EXPECT_EQ(e.Current(), 4);
  EXPECT_FALSE(e.MoveNext());
  list.Add(5);
  EXPECT_FALSE(e.MoveNext());  // a finished enumeration stays finished
  EXPECT_THROW(e.Reset(), std::logic_error);
}

}  // namespace

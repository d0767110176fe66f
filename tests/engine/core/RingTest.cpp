/*
 * Pushes more values into a Ring than it holds and checks that iteration, indexing, front and back
 * agree on the newest values, oldest first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Ring.h"

namespace {

using engine::Ring;

std::vector<int> Contents(const Ring<int>& ring) {
  std::vector<int> values;
  for (const int v : ring) values.push_back(v);
  return values;
}

TEST(RingTest, KeepsTheLatestValuesOldestFirst) {
  struct Case {
    int pushed;  // 1, 2, ... pushed into a ring of three
    std::vector<int> kept;
  };
  // With three slots, the fourth push drops 1 and leaves 2, 3, 4; fewer than three pushes keep
  // everything.
  const Case cases[] = {
      {0, {}}, {2, {1, 2}}, {3, {1, 2, 3}}, {4, {2, 3, 4}}, {10, {8, 9, 10}},
  };
  for (const Case& c : cases) {
    Ring<int> ring(3);
    for (int v = 1; v <= c.pushed; ++v) ring.push_back(v);
    EXPECT_EQ(Contents(ring), c.kept) << c.pushed << " pushed";
    ASSERT_EQ(ring.size(), c.kept.size());
    for (size_t i = 0; i < c.kept.size(); ++i) EXPECT_EQ(ring[i], c.kept[i]) << c.pushed << " pushed, at " << i;
    if (!c.kept.empty()) {
      EXPECT_EQ(ring.front(), c.kept.front());
      EXPECT_EQ(ring.back(), c.kept.back());
    }
  }
}

TEST(RingTest, ClearingStartsAfresh) {
  Ring<std::string> ring(2);
  // Three words in two slots make the ring overwrite before it is cleared, so the later order
  // check would expose a start position left over from before.
  for (const char* word : {"a", "b", "c"}) ring.push_back(word);
  ring.clear();
  EXPECT_TRUE(ring.empty());
  ring.push_back("d");
  ring.push_back("e");
  ring.push_back("f");
  EXPECT_EQ(ring[0], "e");
  EXPECT_EQ(ring[1], "f");
}

}  // namespace

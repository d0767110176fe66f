/*
 * Deserialize gets broken, very long and very deeply nested text built in memory, and each result
 * is compared with the exact list expected.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/hospital/toolbox/ToolboxData.h"

// "toolbox_data" is read without recursion or regular expressions: stored text of any length and
// depth reads as the tools it names, or as nothing.

namespace {

using Orvanta::EItem;
using Orvanta::Hospital::Toolbox::ToolboxData;
using Items = std::vector<EItem>;

TEST(ToolboxDataTextTest, ReadsStoredTextOfAnySize) {
  constexpr size_t HUGE_SIZE = 300000;
  // The numbers run 1, 2, 3 over and over for 50,000 entries, with a single 6 at the end. Four
  // tools must come out: the repeats are dropped and the last entry is still reached.
  std::string repeats = "[";
  for (int i = 0; i < 50000; ++i) repeats += std::to_string(i % 3 + 1) + ",";
  repeats += "6]";
  struct Case {
    const char* name;
    std::string text;
    std::optional<Items> expected;
  };
  // 1.0 and 1e1 are dropped although their values are whole: an entry must be written as an
  // integer. In the cut text -3 does not count as 3, and the long number is skipped as a whole,
  // leaving 5 and 9.
  const Case cases[] = {
      {"as written", "[1,6]", Items{EItem::Scalpel, EItem::Syringe}},
      {"empty text is an empty list", "", Items{}},
      {"not a list", R"({"a":1})", std::nullopt},
      {"entries that name no tool are dropped", "[0,11,-2,1.0,1e1,\"3\",99999999999999999999,4]",
       Items{EItem::Ultrasound}},
      {"cut short: the numbers after the bracket survive", "[2,7,", Items{EItem::Scissors, EItem::Vacuum}},
      {"cut short with signs and a long number", "x[-3, 5 -,1234567890123,9", Items{EItem::Coton, EItem::Shaver}},
      {"no bracket and not JSON", "1,2", std::nullopt},
      {"deep nesting", std::string(HUGE_SIZE, '[') + std::string(HUGE_SIZE, ']'), Items{}},
      {"deep nesting cut short", std::string(HUGE_SIZE, '[') + "8", Items{EItem::BandAid}},
      {"300,000 digits", "[" + std::string(HUGE_SIZE, '5') + "]", Items{}},
      {"300,000 digits cut short", "[" + std::string(HUGE_SIZE, '5'), Items{}},
      {"many repeats", repeats, Items{EItem::Scalpel, EItem::Scissors, EItem::Tweezers, EItem::Syringe}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToolboxData::Deserialize(c.text), c.expected);
  }
}

}  // namespace

/*
 * ToolboxData turns the list of unlocked tools into a JSON array of their numbers and reads it
 * back. Writing is strict and compact; reading is lenient, keeping the entries that name a tool
 * and dropping the rest.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/hospital/toolbox/ToolboxData.h"

using Orvanta::EItem;
using Orvanta::Hospital::Toolbox::ToolboxData;

namespace {

// The order of the list is kept, not sorted: 10, 8, 1 stays as given.
TEST(ToolboxDataTest, WritesTheUnlockedToolsAsACompactArrayOfTheirNumbers) {
  EXPECT_EQ(ToolboxData::Serialize({}), "[]");
  EXPECT_EQ(ToolboxData::Serialize({EItem::Scalpel, EItem::Syringe}), "[1,6]");
  EXPECT_EQ(ToolboxData::Serialize({EItem::AcneHand, EItem::BandAid, EItem::Scalpel}), "[10,8,1]");
}

TEST(ToolboxDataTest, ReadsWhatItWroteAndWhatItCanOfTheRest) {
  using Items = std::vector<EItem>;
  struct Case {
    const char* text;
    // Nothing means the text is no list at all; an empty vector means a list that names no tool.
    std::optional<Items> read;
  };
  // Broken text is searched for numbers after its bracket, but valid JSON that is not an array is
  // refused, even with an array inside it.
  const Case cases[] = {
      {"", Items{}},
      {"[]", Items{}},
      {"[1,6]", Items{EItem::Scalpel, EItem::Syringe}},
      {" [ 6 , 1 ] ", Items{EItem::Syringe, EItem::Scalpel}},
      {"[6,6,1,6]", Items{EItem::Syringe, EItem::Scalpel}},    // a tool is listed once
      {"[0,11,-1,3,99999999999]", Items{EItem::Tweezers}},     // numbers that name no tool
      {"[\"Scalpel\",2.5,null,4]", Items{EItem::Ultrasound}},  // entries that are not whole numbers
      {"[1,6", Items{EItem::Scalpel, EItem::Syringe}},         // cut short
      {"[1,6]]", Items{EItem::Scalpel, EItem::Syringe}},       // edited by hand
      {"[12345678901,2]", Items{EItem::Scissors}},             // a long number does not become a tool
      {"garbage", std::nullopt},
      {"{\"toolbox\":[1]}", std::nullopt},
      {"7", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ToolboxData::Deserialize(c.text), c.read);
  }
}

// The result tells whether the list changed. New tools go to the end, so Syringe then Scalpel is
// written as [6,1].
TEST(ToolboxDataTest, AddsAToolOnceAndNeverNone) {
  std::vector<EItem> unlocked;
  EXPECT_TRUE(ToolboxData::Add(unlocked, EItem::Syringe));
  EXPECT_FALSE(ToolboxData::Add(unlocked, EItem::Syringe));
  EXPECT_FALSE(ToolboxData::Add(unlocked, EItem::None));
  EXPECT_TRUE(ToolboxData::Add(unlocked, EItem::Scalpel));
  EXPECT_EQ(ToolboxData::Serialize(unlocked), "[6,1]");
  EXPECT_EQ(ToolboxData::Deserialize(ToolboxData::Serialize(unlocked)), unlocked);
}

}  // namespace

/*
 * Checks the record that keeps one upgrade level per kind: how levels are read and raised, and how
 * the record travels to and from stored JSON text. Raising depends on the piece counts given to
 * Initialize, while the stored text carries the levels alone. The reading tests share ExpectRead,
 * which compares a parsed record with the expected levels or with nothing at all. Reading is
 * lenient inside an object and strict about the outermost value: damaged members fall back to 0,
 * but text that does not begin an object yields no record.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "game/hospital/UpgradeType.h"
#include "game/hospital/UserUpgradeData.h"

using namespace Orvanta::Hospital;

namespace {

// Sets the levels without calling Initialize, so the piece counts stay 0 and such a record cannot
// rise until a test supplies them.
UserUpgradeData Levels(int station, int decor, int furniture) {
  UserUpgradeData data;
  data.upgrade1Id = station;
  data.upgrade2Id = decor;
  data.upgrade3Id = furniture;
  return data;
}

// With a count of 0 there is no next piece, so SetUpgradeLevel refuses each kind. None is included
// to show that it is answered like the others and not treated as an error.
TEST(UserUpgradeDataTest, ANewRecordStartsEveryKindAtLevelZeroWithNothingToBuy) {
  UserUpgradeData data;
  for (const UpgradeType kind : {UpgradeType::Station, UpgradeType::Decor, UpgradeType::Furniture, UpgradeType::None}) {
    SCOPED_TRACE(ToString(kind));
    EXPECT_EQ(data.GetUpgradeLevel(kind), 0);
    EXPECT_EQ(data.GetCount(kind), 0);
    EXPECT_FALSE(data.SetUpgradeLevel(kind));
  }
}

TEST(UserUpgradeDataTest, EachKindReadsItsOwnLevelAndNoneHasNone) {
  // Three different values, so that a getter reading the wrong member would show.
  const UserUpgradeData data = Levels(4, 5, 6);
  EXPECT_EQ(data.GetUpgradeLevel(UpgradeType::Station), 4);
  EXPECT_EQ(data.GetUpgradeLevel(UpgradeType::Decor), 5);
  EXPECT_EQ(data.GetUpgradeLevel(UpgradeType::Furniture), 6);
  EXPECT_EQ(data.GetUpgradeLevel(UpgradeType::None), 0);
}

TEST(UserUpgradeDataTest, ALevelRisesOneAtATimeUpToTheLastPiece) {
  UserUpgradeData data;
  // Levels are indexes of pieces, so the highest level is the count minus one: 3 pieces allow
  // level 2, and a single piece leaves level 0 as the last.
  data.Initialize(3, 1, 2);  // station pieces 0-2, decor 0, furniture 0-1
  EXPECT_TRUE(data.SetUpgradeLevel(UpgradeType::Station));
  EXPECT_TRUE(data.SetUpgradeLevel(UpgradeType::Station));
  EXPECT_FALSE(data.SetUpgradeLevel(UpgradeType::Station)) << "level 2 is the last of three pieces";
  EXPECT_EQ(data.GetUpgradeLevel(UpgradeType::Station), 2);
  EXPECT_FALSE(data.SetUpgradeLevel(UpgradeType::Decor));
  EXPECT_TRUE(data.SetUpgradeLevel(UpgradeType::Furniture));
  EXPECT_FALSE(data.SetUpgradeLevel(UpgradeType::None));
  EXPECT_EQ(data.GetUpgradeLevel(UpgradeType::Decor), 0);
  EXPECT_EQ(data.GetUpgradeLevel(UpgradeType::Furniture), 1);
}

// The level is neither pulled down to the last piece (2) nor raised to 8; the call reports false
// and changes nothing.
TEST(UserUpgradeDataTest, ASavedLevelAboveThePiecesStaysWhereItIs) {
  UserUpgradeData data = Levels(7, 0, 0);
  data.Initialize(3, 1, 1);
  EXPECT_FALSE(data.SetUpgradeLevel(UpgradeType::Station));
  EXPECT_EQ(data.GetUpgradeLevel(UpgradeType::Station), 7);
}

// The text is compared character by character, so spaces, another member order or a left-out zero
// would fail here.
TEST(UserUpgradeDataTest, SerializesAsCompactJsonWithTheMembersInOrder) {
  EXPECT_EQ(Levels(2, 0, 1).Serialize(), R"({"upgrade_1":2,"upgrade_2":0,"upgrade_3":1})");
  EXPECT_EQ(UserUpgradeData().Serialize(), R"({"upgrade_1":0,"upgrade_2":0,"upgrade_3":0})");
}

// What the stored text reads as: nothing (a new record) or the three levels.
void ExpectRead(const std::string& text, const std::optional<UserUpgradeData>& expected) {
  const std::optional<UserUpgradeData> read = UserUpgradeData::Deserialize(text);
  // Ends only this helper when one side has a value and the other has not, which keeps the
  // dereferences below valid. When both are empty, the next line leaves, as there is nothing more
  // to compare.
  ASSERT_EQ(read.has_value(), expected.has_value());
  if (!read) return;
  EXPECT_EQ(read->upgrade1Id, expected->upgrade1Id);
  EXPECT_EQ(read->upgrade2Id, expected->upgrade2Id);
  EXPECT_EQ(read->upgrade3Id, expected->upgrade3Id);
}

TEST(UserUpgradeDataTest, ReadsBackWhatEverItCanOfStoredText) {
  struct Case {
    const char* name;
    const char* text;
    std::optional<UserUpgradeData> expected;  // empty: nothing could be read
  };
  constexpr int MAX = INT_MAX;
  // Numbers are brought into the range of int: 1.7 is cut to 1, -4 becomes 0, and 99999999999 and
  // 1e300 stop at INT_MAX. In text that was cut short, a number at the very end counts as it
  // stands, so the final 4 is read as 4, while a half-written member name is dropped.
  const Case cases[] = {
      {"as written", R"({"upgrade_1":2,"upgrade_2":0,"upgrade_3":1})", Levels(2, 0, 1)},
      {"members in another order, with spaces", R"( { "upgrade_3" : 1, "upgrade_1" : 2 } )", Levels(2, 0, 1)},
      {"a missing member keeps 0", R"({"upgrade_2":3})", Levels(0, 3, 0)},
      {"other members are ignored", R"({"upgrade_1":1,"coins":900,"upgrade_4":5})", Levels(1, 0, 0)},
      {"an empty object", "{}", Levels(0, 0, 0)},
      {"a member that is not a number keeps 0", R"({"upgrade_1":"two","upgrade_2":[1],"upgrade_3":2})",
       Levels(0, 0, 2)},
      {"a whole number written as a float", R"({"upgrade_1":3.0,"upgrade_2":1.7})", Levels(3, 1, 0)},
      {"a negative level reads 0", R"({"upgrade_1":-4,"upgrade_2":1})", Levels(0, 1, 0)},
      {"a level beyond int stays the highest", R"({"upgrade_1":99999999999,"upgrade_2":1e300})", Levels(MAX, MAX, 0)},
      {"cut short: the complete members survive", R"({"upgrade_1":3,"upgrade_2":1,"upgr)", Levels(3, 1, 0)},
      {"cut short inside a number", R"({"upgrade_1":12,"upgrade_2":4)", Levels(12, 4, 0)},
      {"valid JSON that is not an object", "[1,2,3]", std::nullopt},
      {"a bare number", "5", std::nullopt},
      {"null", "null", std::nullopt},
      {"garbage", "\x01\xff not json", std::nullopt},
  };
  for (const Case& c : cases) {
    // Adds the case name to failures raised inside ExpectRead, which would otherwise point only at
    // the helper.
    SCOPED_TRACE(c.name);
    ExpectRead(c.text, c.expected);
  }
}

// Stored text of any length is read without running out of stack: ~300,000 characters of nesting,
// digits or repeated members, valid or cut short.
TEST(UserUpgradeDataTest, ReadsHugeStoredTextWithoutRecursion) {
  constexpr size_t HUGE_SIZE = 300000;
  // Balanced brackets, 600,000 characters in all. A parser that called itself for each level would
  // need 300,000 nested calls here.
  const std::string nested = std::string(HUGE_SIZE, '[') + std::string(HUGE_SIZE, ']');
  std::string manyMembers = "{";
  // Writes the same member 20,000 times with values cycling from 0 to 6, about 280,000 characters.
  // The last one carries 19999 % 7 = 0, and upgrade_1 follows behind them all.
  for (int i = 0; i < 20000; ++i) manyMembers += "\"upgrade_2\":" + std::to_string(i % 7) + ",";
  manyMembers += "\"upgrade_1\":4}";
  struct Case {
    const char* name;
    // Owns its text, unlike the table above, because these strings are put together at run time.
    std::string text;
    std::optional<UserUpgradeData> expected;
  };
  // In the case with nesting inside a member, upgrade_1 comes after the nested value, so the
  // reader has to skip exactly to the matching bracket to find it. The cut-short variant has no
  // end to find, and keeps the 2 that was read before it.
  const Case cases[] = {
      {"deep nesting, not an object", nested, std::nullopt},
      {"deep nesting cut short", std::string(HUGE_SIZE, '['), std::nullopt},
      {"deep nesting inside a member", R"({"upgrade_3":2,"x":)" + nested + R"(,"upgrade_1":1})", Levels(1, 0, 2)},
      {"a deeply nested member cut short", R"({"upgrade_3":2,"x":)" + std::string(HUGE_SIZE, '{'), Levels(0, 0, 2)},
      {"a number of 300,000 digits", R"({"upgrade_1":)" + std::string(HUGE_SIZE, '9') + "}", Levels(INT_MAX, 0, 0)},
      {"digits cut short", R"({"upgrade_2":)" + std::string(HUGE_SIZE, '7'), Levels(0, INT_MAX, 0)},
      {"a long string", R"({"upgrade_2":1,"note":")" + std::string(HUGE_SIZE, 'a') + R"("})", Levels(0, 1, 0)},
      {"many repeated members: the last wins", manyMembers, Levels(4, 19999 % 7, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRead(c.text, c.expected);
  }
}

TEST(UserUpgradeDataTest, KindsHaveTheirNames) {
  EXPECT_EQ(ToString(UpgradeType::Station), "Station");
  EXPECT_EQ(ToString(UpgradeType::Decor), "Decor");
  EXPECT_EQ(ToString(UpgradeType::Furniture), "Furniture");
  // A value without a name is printed as its number.
  EXPECT_EQ(ToString(static_cast<UpgradeType>(9)), "9");
  EXPECT_EQ(ParseUpgradeType("Decor"), UpgradeType::Decor);
  // Parsing is case-sensitive, and an unknown name gives no value instead of a default kind.
  EXPECT_EQ(ParseUpgradeType("decor"), std::nullopt);
}

}  // namespace

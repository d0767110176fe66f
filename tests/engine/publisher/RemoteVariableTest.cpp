/*
 * Checks how a remote variable's text is read as the type of the default passed with it, and which
 * analytics service Publisher hands out. Three tests read a fake directly, through the
 * GetRemoteVariable overloads. The last one installs a fake with Publisher's static setter, reads
 * through it, then takes it out and checks what answers in its place.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/publisher/IAnalytics.h"
#include "engine/publisher/Publisher.h"
#include "tests/support/FakeAnalytics.h"

namespace engine {
namespace {

TEST(RemoteVariableTest, ReadsAsTheTypeOfItsDefaultOrGivesTheDefault) {
  struct Case {
    const char* text;
    int asInt;      // default -1
    float asFloat;  // default -1.5
    // With a default of true, a true result does not tell a parsed value from a fallback. The rows
    // "0" and "FALSE" are the ones that prove the text was read.
    bool asBool;    // default true
  };
  // The row 2147483648 is one more than a 32-bit int can hold, so the int read falls back to -1
  // while the float read still succeeds.
  const Case cases[] = {
      {"3", 3, 3.0f, true},
      {"  3 ", 3, 3.0f, true},
      {"+7", 7, 7.0f, true},
      {"-7", -7, -7.0f, true},
      {"+-7", -1, -1.5f, true},
      {"3a", -1, -1.5f, true},
      {"", -1, -1.5f, true},
      {"2147483647", 2147483647, 2147483647.0f, true},
      {"2147483648", -1, 2147483648.0f, true},
      {"0.25", -1, 0.25f, true},
      {"nan", -1, -1.5f, true},
      {"0", 0, 0.0f, false},
      {"1", 1, 1.0f, true},
      {"FALSE", -1, -1.5f, false},
      {" true ", -1, -1.5f, true},
      {"yes", -1, -1.5f, true},
  };
  for (const Case& c : cases) {
    support::FakeAnalytics remote;
    remote.remoteVariables["v"] = c.text;
    EXPECT_EQ(remote.GetRemoteVariable("v", -1), c.asInt) << '"' << c.text << '"';
    EXPECT_EQ(remote.GetRemoteVariable("v", -1.5f), c.asFloat) << '"' << c.text << '"';
    EXPECT_EQ(remote.GetRemoteVariable("v", true), c.asBool) << '"' << c.text << '"';
    // Read as text, the stored characters come back unchanged: "  3 " keeps its spaces, and an
    // empty value stays empty instead of giving "unused".
    EXPECT_EQ(remote.GetRemoteVariable("v", "unused"), c.text);
  }
}

TEST(RemoteVariableTest, AMissingVariableGivesEachDefault) {
  const support::FakeAnalytics remote;
  EXPECT_EQ(remote.GetRemoteVariable("none", ""), "");
  EXPECT_EQ(remote.GetRemoteVariable("none", std::string("x")), "x");
  EXPECT_EQ(remote.GetRemoteVariable("none", 1), 1);
  EXPECT_EQ(remote.GetRemoteVariable("none", 2.5f), 2.5f);
  EXPECT_FALSE(remote.GetRemoteVariable("none", false));
}

TEST(RemoteVariableTest, AQuotedDefaultReadsAsTextNotAsBool) {
  support::FakeAnalytics remote;
  // A literal converts to bool more readily than to std::string, so without an overload that takes
  // const char* this call would pick the bool one.
  static_assert(std::is_same_v<decltype(remote.GetRemoteVariable("final_ad_test", "")), std::string>);
  remote.remoteVariables["final_ad_test"] = "4";
  EXPECT_EQ(remote.GetRemoteVariable("final_ad_test", ""), "4");
}

TEST(PublisherTest, InstalledServicesAreServedAndTheStandInsAnswerOtherwise) {
  support::FakeAnalytics installed;
  installed.remoteVariables["final_ad_test"] = "2";
  Publisher::SetAnalytics(&installed);
  EXPECT_EQ(&Publisher::Analytics(), &installed);
  EXPECT_EQ(Publisher::Analytics().GetRemoteVariable("final_ad_test", ""), "2");
  // The installed pointer refers to a local object, so it must be cleared before this test ends.
  Publisher::SetAnalytics(nullptr);

  EXPECT_EQ(Publisher::Analytics().GetRemoteVariable("final_ad_test", ""), "");
  EXPECT_EQ(Publisher::Analytics().GetAbGroup("rate_us"), "");
  // Starts as true so that the false checked below can come from nowhere but the callback.
  bool rewarded = true;
  int closed = 0;
  Publisher::Ads().ShowRewarded(
      "vipcustomer_rewarded", [&](bool r) { rewarded = r; }, [&] { ++closed; });
  EXPECT_FALSE(rewarded);
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace engine

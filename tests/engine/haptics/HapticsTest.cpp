/*
 * Sends impacts through a Haptics object and checks both its own record and what reaches the
 * device. The fixture stands in for the device with a sink that fills a vector, and for the clock
 * with a variable that tests set by hand. An impact passes the enabled check first, then is
 * recorded with a sequence number and time and handed to the sink.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/haptics/Haptics.h"

namespace engine {
namespace {

struct HapticsTest : testing::Test {
  Haptics haptics;
  std::vector<EImpact> felt;
  double gameTime = 0.0;

  void SetUp() override {
    haptics.SetDeviceSink([this](EImpact impact) { felt.push_back(impact); });
    // The clock is read at each impact, so changing gameTime between two impacts gives them
    // different times.
    haptics.SetClock([this] { return gameTime; });
  }
};

TEST_F(HapticsTest, ImpactsAreDroppedWhileOff) {
  haptics.SetEnabled(false);
  haptics.Impact(EImpact::Heavy);
  EXPECT_FALSE(haptics.Enabled());
  EXPECT_TRUE(haptics.Recorded().empty());
  EXPECT_TRUE(felt.empty());

  haptics.SetEnabled(true);
  haptics.Impact(EImpact::Medium);
  EXPECT_EQ(haptics.Recorded().size(), 1u);
  EXPECT_EQ(felt.size(), 1u);
}

TEST_F(HapticsTest, DeliveredImpactsAreRecordedInOrderWithTheirTime) {
  haptics.Impact(EImpact::Medium);
  gameTime = 1.5;
  haptics.Impact(EImpact::Heavy);

  const auto& recorded = haptics.Recorded();
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].impact, EImpact::Medium);
  EXPECT_EQ(recorded[1].impact, EImpact::Heavy);
  EXPECT_LT(recorded[0].sequence, recorded[1].sequence);
  EXPECT_DOUBLE_EQ(recorded[0].time, 0.0);
  EXPECT_DOUBLE_EQ(recorded[1].time, 1.5);
  EXPECT_EQ(felt, (std::vector<EImpact>{EImpact::Medium, EImpact::Heavy}));
}

TEST_F(HapticsTest, ClearingTheRecordKeepsCountingOn) {
  haptics.Impact(EImpact::Medium);
  haptics.ClearRecord();
  EXPECT_TRUE(haptics.Recorded().empty());
  haptics.Impact(EImpact::Heavy);
  ASSERT_EQ(haptics.Recorded().size(), 1u);
  // Numbers start at 1 and clearing does not reset them, so the second impact is number 2 even as
  // the only one recorded.
  EXPECT_EQ(haptics.Recorded()[0].sequence, 2u);
}

TEST_F(HapticsTest, ALongRunKeepsTheLatestImpacts) {
  for (size_t i = 0; i < Haptics::RECORDS_KEPT + 5; ++i) haptics.Impact(EImpact::Medium);
  ASSERT_EQ(haptics.Recorded().size(), Haptics::RECORDS_KEPT);
  // Five impacts more than the record holds push out numbers 1 to 5. The device still felt them
  // all, since the limit applies to the record alone.
  EXPECT_EQ(haptics.Recorded().front().sequence, 6u);
  EXPECT_EQ(haptics.Recorded().back().sequence, Haptics::RECORDS_KEPT + 5);
  EXPECT_EQ(felt.size(), Haptics::RECORDS_KEPT + 5);
}

TEST(Haptics, WorksWithoutADevice) {
  // Neither sink nor clock is set here: the impact is still recorded, with time 0.
  Haptics haptics;
  haptics.Impact(EImpact::Heavy);
  ASSERT_EQ(haptics.Recorded().size(), 1u);
  EXPECT_DOUBLE_EQ(haptics.Recorded()[0].time, 0.0);
}

TEST(Haptics, InstanceIsOnePerProcess) { EXPECT_EQ(&Haptics::Instance(), &Haptics::Instance()); }

}  // namespace
}  // namespace engine

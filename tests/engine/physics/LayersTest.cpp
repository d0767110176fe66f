/*
 * Takes the layer name table from its built-in names through renaming and registering until it is
 * full. The names outlive each call, so the test resets them at the start and again at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Layers.h"

using namespace engine;

namespace {

TEST(LayersTest, NamesAndMasks) {
  Layers::ResetNames();
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(Layers::NameToLayer("UI"), 5);
  EXPECT_EQ(Layers::NameToLayer("XRayTargetPlane"), -1);
  EXPECT_EQ(Layers::NameToLayer(""), -1);

  Layers::SetName(17, "Fruit");
  Layers::SetName(26, "XRayTargetPlane");
  EXPECT_EQ(Layers::NameToLayer("XRayTargetPlane"), 26);
  EXPECT_EQ(Layers::LayerToName(17), "Fruit");
  EXPECT_EQ(Layers::LayerToName(40), "");
  // Layer 17 gives 1 << 17 = 0x20000; the unknown "Nothing" adds no bit.
  EXPECT_EQ(Layers::GetMask({"Fruit", "XRayTargetPlane", "Nothing"}), 0x20000 | (1 << 26));
  EXPECT_EQ(Layers::Mask(31), static_cast<int>(0x80000000u));
  EXPECT_EQ(Layers::Mask(32), 0);

  EXPECT_EQ(Layers::Register("Tray"), Layers::FIRST_USER_LAYER);
  EXPECT_EQ(Layers::Register("Tray"), Layers::FIRST_USER_LAYER);
  EXPECT_EQ(Layers::Register("Fruit"), 17);
  // COUNT new names are at least as many as the free slots, so the table is full afterwards.
  for (int i = 0; i < Layers::COUNT; ++i) Layers::Register("filler " + std::to_string(i));
  EXPECT_EQ(Layers::Register("one too many"), -1);
  EXPECT_EQ(Layers::NameToLayer("UI"), 5);

  Layers::SetName(17, "");
  EXPECT_EQ(Layers::NameToLayer("Fruit"), -1);
  Layers::ResetNames();
  EXPECT_EQ(Layers::NameToLayer("XRayTargetPlane"), -1);
}

}  // namespace

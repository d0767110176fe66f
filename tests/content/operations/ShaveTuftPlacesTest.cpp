#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "content/operations/ShaveBinder.h"

namespace {

using content::ShaveBinder;
using engine::Vec2;

// The tufts stand where the patient files were checked, whichever compiler built the game: each
// cell draws its shake along z first, then across x, from the patch's own seed.
TEST(ShaveTuftPlacesTest, EachCellShakesAlongZFirstThenAcrossX) {
  ShaveBinder::HairPatch patch;
  patch.from = Vec2(-0.4f, -0.2f);
  patch.to = Vec2(0.5f, 0.2f);
  patch.columns = 3;
  patch.rows = 2;
  patch.jitter = 0.4f;
  patch.seed = 11;

  std::mt19937 random(11);
  std::uniform_real_distribution<float> shake(-0.4f, 0.4f);
  const Vec2 cell(0.3f, 0.2f);
  std::vector<Vec2> expected;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      const float dz = shake(random);
      const float dx = shake(random);
      expected.push_back(patch.from + cell * Vec2(c + 0.5f + dx, r + 0.5f + dz));
    }

  const std::vector<Vec2> places = patch.TuftPlaces();
  ASSERT_EQ(places.size(), expected.size());
  for (size_t i = 0; i < places.size(); ++i) {
    EXPECT_NEAR(places[i].x, expected[i].x, 1e-5f) << "tuft " << i;
    EXPECT_NEAR(places[i].y, expected[i].y, 1e-5f) << "tuft " << i;
  }
}

}  // namespace

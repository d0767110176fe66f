/*
 * Checks the cross-promotion card, its details panel and the house ad as a player meets them,
 * through taps at screen positions and through their layout in windows of several shapes. A fake
 * analytics service is installed for the life of each fixture, so a tap can be followed through to
 * the click event it reports. Changing the window writes a new screen size into the world's input,
 * and a step must follow before positions are measured.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/publisher/OfflineAds.h"
#include "engine/publisher/Publisher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/FakeAnalytics.h"
#include "tests/support/Taps.h"

using namespace engine;

namespace {

// The win menu's place for the card at the default window: 330 × 210 canvas units, bottom-left.
const Rect CARD_PIXELS{20.0f, 20.0f, 165.0f, 105.0f};

struct Window {
  int width, height;
};

class PublisherScreensTest : public ::testing::Test {
 protected:
  World world;
  OfflineAds& ads = world.Service<OfflineAds>();
  support::FakeAnalytics analytics;

  PublisherScreensTest() {
    world.fixedDelta = 0.1f;
    // Half of 1080 by 1920 each way, so a canvas unit is half a pixel and the 330 by 210 unit card
    // takes 165 by 105 pixels.
    SetWindow({540, 960});
    ads.settings.readyDelaySeconds = 0.0f;
    ads.settings.crossPromotionTitle = "Orchard Bakery";
    ads.settings.crossPromotionTagline = "Bake cherry pies for a town of hungry fruit";
    Publisher::SetAnalytics(&analytics);
  }
  // The publisher holds the address of a member of this fixture, so it has to be cleared before
  // that member is destroyed.
  ~PublisherScreensTest() override { Publisher::SetAnalytics(nullptr); }

  void SetWindow(Window window) {
    world.input.screenWidth = window.width;
    world.input.screenHeight = window.height;
  }

  static Vec2 CentreOf(const SceneObject& object) { return support::CentreOf(object); }
  void Tap(Vec2 point) { support::Tap(world, point); }
  void Tap(const Button& button) { Tap(CentreOf(button.gameObject)); }

  // The drawn elements below `root`, shown ones only, that reach out of the screen inset by `margin`
  // canvas units; what covers the whole screen is meant to.
  std::vector<std::string> Escapees(const SceneObject& root, float margin) const {
    // Turns the margin from canvas units into pixels: 20 units at a scale of 0.5 make an inset of
    // 10 pixels.
    const float inset = margin * root.GetComponent<Canvas>()->ScaleFactor();
    const Vec2 screen(static_cast<float>(world.input.screenWidth), static_cast<float>(world.input.screenHeight));
    std::vector<std::string> out;
    for (const Graphic* graphic : root.GetComponentsInChildren<Graphic>()) {
      const auto corners = graphic->gameObject.GetComponent<RectTransform>()->GetWorldCorners();
      const Vec2 min = corners[0], max = corners[2];
      // One pixel of tolerance, so that rounding does not make a full-screen backdrop count as an
      // escapee.
      const bool fullScreen = max.x - min.x >= screen.x - 1.0f && max.y - min.y >= screen.y - 1.0f;
      // Half a pixel of slack on each side: in a 540-wide window with an inset of 10, an element
      // is reported once it starts left of 9.5 or ends right of 530.5.
      if (!fullScreen && (min.x < inset - 0.5f || min.y < inset - 0.5f || max.x > screen.x - inset + 0.5f ||
                          max.y > screen.y - inset + 0.5f))
        out.push_back(graphic->gameObject.name);
    }
    return out;
  }
};

TEST_F(PublisherScreensTest, TheCrossPromotionCardOpensItsGamesPanelAndEveryWayOutClosesIt) {
  ads.ShowCrossPromotion(CARD_PIXELS);
  CrossPromotionPanel& card = *ads.CrossPromotion();
  world.Step();
  EXPECT_EQ(card.TitleText(), "Orchard Bakery");
  EXPECT_FALSE(card.AreDetailsShowing());

  struct Case {
    const char* opener;
    const char* closer;
  };
  const Case cases[] = {{"play button", "close button"}, {"card", "tap beside the panel"}};
  for (const Case& c : cases) {
    // Counted before the tap, because the fake keeps events from earlier passes and each opening
    // must add exactly one.
    const size_t clicks = analytics.Named(CrossPromotionPanel::CLICK_EVENT).size();
    // Corner 1 is the card's top left, at (20, 125) in pixels, so this tap lands at (26, 119),
    // just inside the card and away from its play button.
    if (std::string(c.opener) == "card")
      Tap(card.PanelRect()->GetWorldCorners()[1] + Vec2(6.0f, -6.0f));  // the card's top-left corner
    else Tap(*card.PlayButton());
    ASSERT_TRUE(card.AreDetailsShowing()) << c.opener;
    ASSERT_EQ(analytics.Named(CrossPromotionPanel::CLICK_EVENT).size(), clicks + 1) << c.opener;
    EXPECT_EQ(analytics.Named(CrossPromotionPanel::CLICK_EVENT).back().at("game"), "Orchard Bakery");

    if (std::string(c.closer) == "close button") Tap(*card.CloseButton());
    else Tap(Vec2(10.0f, 950.0f));  // the top-left corner of the screen, beside the panel
    EXPECT_FALSE(card.AreDetailsShowing()) << c.closer;
    EXPECT_TRUE(ads.IsCrossPromotionShowing()) << c.closer << ": the card stays where it was";
  }

  Tap(*card.PlayButton());
  // Hidden with the details still open, so the next show has to reset them and not bring back the
  // state it was left in.
  ads.HideCrossPromotion();
  EXPECT_FALSE(ads.IsCrossPromotionShowing());
  ads.ShowCrossPromotion(CARD_PIXELS);
  EXPECT_FALSE(card.AreDetailsShowing()) << "the next win menu shows the card alone";
}

TEST_F(PublisherScreensTest, TheHouseAdAndTheCrossPromotionPanelFitEveryScreenShape) {
  // From a tall phone through tablets to landscape, so both the narrow and the short direction get
  // to limit the layout.
  const Window windows[] = {{540, 1260}, {540, 960}, {768, 1024}, {1024, 768}, {960, 540}};
  // With a zero delay, two steps are enough for ads to become ready.
  world.Run(2);
  ASSERT_TRUE(ads.IsReady());
  ads.ShowRewarded("level_complete_rewarded", nullptr, nullptr);
  ads.ShowCrossPromotion(CARD_PIXELS);
  // Both screens are opened once and stay up through all the sizes, so this tests re-fitting a
  // live layout as well as the first one.
  ads.CrossPromotion()->OpenDetails();
  for (const Window window : windows) {
    SetWindow(window);
    world.Step();
    const SceneObject* overlay = world.Find("AdOverlay");
    const SceneObject* promotion = world.Find("CrossPromotion");
    ASSERT_TRUE(overlay && promotion);
    // Comparing with an empty list makes a failure print the names of the elements that stick out.
    EXPECT_EQ(Escapees(*overlay, 20.0f), std::vector<std::string>{})
        << "house ad at " << window.width << "x" << window.height;
    EXPECT_EQ(Escapees(*promotion, 20.0f), std::vector<std::string>{})
        << "cross-promotion panel at " << window.width << "x" << window.height;
  }
}

}  // namespace

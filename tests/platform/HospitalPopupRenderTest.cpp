#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/game/GameScene.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/publisher/AdOverlayScreen.h"
#include "engine/publisher/OfflineAds.h"
#include "engine/publisher/Publisher.h"
#include "engine/resources/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/hospital/toolbox/NewItemUnlockPopup.h"
#include "game/hospital/toolbox/ToolboxController.h"
#include "game/level/LevelManager.h"
#include "platform/sdl/SdlPlatform.h"
#include "tests/support/FakeAnalytics.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

struct Rgb {
  int r, g, b;
};

// The whole game scene drawn offscreen with a player who has finished a level, so that the
// hospital comes up; its popups are opened as a player opens them.
class HospitalPopupRenderTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 15.0f;  // every frame is drawn: few and long ones
  void SetUp() override {
    SettingsStore::Open(dataDir.String());
    SettingsStore::Instance().DeleteAll();
    SettingsStore::Instance().SetInt("LastPlayedLevel", 1);
    Resources::SetRoot(std::string(ORCHARD_BINARY_DIR) + "/assets");
    Publisher::SetAnalytics(&analytics);
    platform::PlatformOptions o;
    o.offscreen = true;
    o.windowWidth = 540;
    o.windowHeight = 960;
    device = std::make_unique<platform::SdlPlatform>(o);
    world = std::make_unique<World>();
    world->useFixedDelta = true;
    world->fixedDelta = FRAME;
    device->Attach(*world);
    device->keepLastFrame = true;
    ads = &world->Service<OfflineAds>();
    ads->settings.readyDelaySeconds = 0.0f;
    Publisher::SetAds(ads);
    content::GameScene::Build(*world);
    Run(1.0f);
  }
  void TearDown() override {
    device->Detach();
    world.reset();
    device.reset();
    Publisher::SetAds(nullptr);
    Publisher::SetAnalytics(nullptr);
    Resources::SetRoot("");
    Orvanta::LevelManager::ClearStaticEvents();
  }

  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / FRAME + 0.5f); ++i) world->Step();
  }
  // Renders one frame; with ORCHARD_DUMP=<folder> the frame is also written there for a look.
  void Render(const std::string& name) {
    if (const char* dump = std::getenv("ORCHARD_DUMP"))
      device->CaptureNextFrame(std::string(dump) + "/" + name + ".png");
    world->Step();
  }
  Vec2 CentreOf(const std::string& name) const {
    SceneObject* object = world->Find(name);
    if (!object) return Vec2(-1.0f);
    const auto corners = object->GetComponent<RectTransform>()->GetWorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
  }
  static Vec2 CentreOfElement(const SceneObject& object) {
    const auto corners = object.GetComponent<RectTransform>()->GetWorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
  }
  void Tap(const std::string& name) {
    const Vec2 at = CentreOf(name);
    world->input.PushMouseDown(at);
    world->Step();
    world->input.PushMouseUp(at);
    world->Step();
  }
  Rgb Pixel(Vec2 screen) const {
    const int w = device->Renderer().Width(), h = device->Renderer().Height();
    const int x = std::clamp(static_cast<int>(screen.x * w / world->input.screenWidth), 0, w - 1);
    const int y = std::clamp(h - 1 - static_cast<int>(screen.y * h / world->input.screenHeight), 0, h - 1);
    const std::uint8_t* p = &device->lastFrame[(static_cast<size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2]};
  }

  const support::TempFolder dataDir{"render-popups"};
  support::FakeAnalytics analytics;
  std::unique_ptr<platform::SdlPlatform> device;
  std::unique_ptr<World> world;
  OfflineAds* ads = nullptr;
};

TEST_F(HospitalPopupRenderTest, TheSettingsAndTheNewToolPopupDrawOverTheHospital) {
  Tap("_settingsButton");
  Run(1.0f);
  Render("settings_popup");
  const Rgb card = Pixel(CentreOf("_interactionArea") + Vec2(0.0f, -60.0f));
  EXPECT_GT(card.r, 235);  // the cream card over the room
  EXPECT_GT(card.g, 225);
  EXPECT_GT(card.b, 215);
  Tap("_closeButton");
  Run(0.5f);

  // A level that unlocked the scalpel ends, and the hospital comes up.
  Orvanta::LevelManager::OnLevelCompleteEvent.Raise(1, {{Orvanta::EItem::Scalpel, 100.0f}});
  Orvanta::LevelManager::OnMetaGameLoaded.Raise();
  Run(1.0f);
  Render("new_tool_popup");
  // The picture is drawn by the showcase's camera: the scalpel's steel and blue grip cross its
  // warm backdrop, so the picture holds pixels far from the backdrop.
  const Vec2 middle = CentreOf("Picture");
  int toolPixels = 0;
  for (int dy = -120; dy <= 120; dy += 8)
    for (int dx = -120; dx <= 120; dx += 8) {
      const Rgb p = Pixel(middle + Vec2(static_cast<float>(dx), static_cast<float>(dy)));
      if (p.b > p.r + 20 || (p.r < 190 && p.g < 190)) ++toolPixels;
    }
  EXPECT_GT(toolPixels, 5) << "the tool's model shows in the popup";

  // Taken with the ad: the shelf comes into view, the scalpel lit in its new skin.
  ads->settings.rewardedSeconds = 0.5f;
  Tap("_getItButton");
  Run(1.0f);
  ASSERT_TRUE(ads->IsShowingAd());
  const Vec2 close = CentreOfElement(ads->Overlay()->CloseButton()->gameObject);
  world->input.PushMouseDown(close);
  world->Step();
  world->input.PushMouseUp(close);
  world->Step();
  Run(5.5f);
  Render("toolbox_shelf");
  auto* toolbox = world->FindObjectOfType<Orvanta::Hospital::Toolbox::ToolboxController>();
  ASSERT_NE(toolbox, nullptr);
  EXPECT_TRUE(toolbox->_backButton->gameObject.ActiveSelf());
  EXPECT_TRUE(toolbox->_toolboxCamera->IsLive()) << "the shelf is in view until back is pressed";
}

}  // namespace

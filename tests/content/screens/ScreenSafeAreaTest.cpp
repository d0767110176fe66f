/*
 * Builds the listed screens in windows of several sizes and fails when a drawn element comes
 * closer to a screen edge than the margin. The test sets the window size, builds a screen, steps
 * the world until its animations settle, then has Escapees compare the elements' world corners
 * with the safe rectangle in pixels. Anything outside comes back as a path with its box, which
 * goes into the failure message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "tests/content/screens/ScreenFixture.h"

using namespace engine;

namespace {

// Canvas units kept clear along every edge of the screen.
constexpr float SAFE_MARGIN = 20.0f;

struct Window {
  int width, height;
};

// From a tall phone to a tablet, upright and on its side.
const Window WINDOWS[] = {{540, 1260}, {540, 960}, {768, 1024}, {1024, 768}, {960, 540}, {1920, 1080}};

const char* const SCREENS[] = {"hospital", "toolbox",     "win_menu",   "ingame_menu", "settings_popup",
                               "tutorial", "save_notice", "debug_menu", "pause_menu"};

class ScreenSafeAreaTest : public screentest::ScreenFixture {
 protected:
  // Every drawn element of the screen, shown or not, that leaves the safe area; full-screen
  // backdrops and scrims are meant to reach the edges.
  std::vector<std::string> Escapees(const SceneObject& root, Window window) {
    const Canvas& canvas = *root.GetComponent<Canvas>();
    // Corners are compared in pixels but the margin is in canvas units, so it is scaled first: a
    // scale factor of 0.5 turns 20 units into 10 pixels.
    const float margin = SAFE_MARGIN * canvas.ScaleFactor();
    const Vec2 screen(static_cast<float>(window.width), static_cast<float>(window.height));
    std::vector<std::string> out;
    for (const Graphic* graphic : root.GetComponentsInChildren<Graphic>(true)) {
      const auto corners = graphic->gameObject.GetComponent<RectTransform>()->GetWorldCorners();
      // The box is taken over all the corners, because a rotated or flipped element need not have
      // its smallest coordinates in corner 0.
      Vec2 min = corners[0], max = corners[0];
      for (const Vec2& c : corners) min = glm::min(min, c), max = glm::max(max, c);
      // Both axes must span the window: in 540x960 that means at least 539 by 959 pixels. A bar as
      // wide as the screen but shorter is still checked.
      const bool fullScreen = max.x - min.x >= screen.x - 1.0f && max.y - min.y >= screen.y - 1.0f;
      const bool inside = min.x >= margin - 0.5f && min.y >= margin - 0.5f && max.x <= screen.x - margin + 0.5f &&
                          max.y <= screen.y - margin + 0.5f;
      if (!fullScreen && !inside)
        out.push_back(PathOf(graphic->gameObject, root) + " [" + std::to_string(static_cast<int>(min.x)) + ", " +
                      std::to_string(static_cast<int>(min.y)) + " .. " + std::to_string(static_cast<int>(max.x)) +
                      ", " + std::to_string(static_cast<int>(max.y)) + "]");
    }
    return out;
  }

  static std::string PathOf(const SceneObject& object, const SceneObject& root) {
    std::string path = object.name;
    for (const SceneObject* p = object.Parent(); p && p != &root; p = p->Parent()) path = p->name + "/" + path;
    return path;
  }
};

TEST_F(ScreenSafeAreaTest, EveryElementOfEveryScreenStaysInsideTheSafeAreaAtEveryAspect) {
  for (const Window window : WINDOWS) {
    world.input.screenWidth = window.width;
    world.input.screenHeight = window.height;
    for (const char* screen : SCREENS) {
      SceneObject& root = Build(screen);
      StepSeconds(2.0f);  // appear animations settle where the elements rest
      const std::vector<std::string> escapees = Escapees(root, window);
      EXPECT_TRUE(escapees.empty()) << screen << " at " << window.width << "x" << window.height << ": "
                                    << ::testing::PrintToString(escapees);
      // Removed before the next build so that screens do not pile up in the shared world; root
      // must not be used after this.
      world.DestroyImmediate(root);
    }
  }
}

}  // namespace

/*
 * Checks that a click is heard exactly once: with the cue the button's handler plays, or with
 * SkipButton if it plays none. The tests click through OnPointerClick and read the mixer's record
 * of started clips. The handlers reach the player through AudioManager::Instance, so the fixture
 * builds it before any click.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "tests/game/feedback/FeedbackRig.h"

namespace Orvanta::testing {
namespace {

class ButtonClickSoundTest : public FeedbackRig {
 protected:
  ButtonClickSoundTest() {
    BuildPlayer({{AudioType::SkipButton, TestClip("SkipButton", 0.1)},
                 {AudioType::x3RewardedButton, TestClip("x3RewardedButton", 0.1)}});
    button = &world.CreateObject("button").AddComponent<engine::Button>();
  }
  std::vector<std::string> PlayedNames() {
    std::vector<std::string> names;
    for (const auto& record : Mixer().Played()) names.push_back(record.clipName);
    return names;
  }

  engine::Button* button = nullptr;
};

TEST_F(ButtonClickSoundTest, EveryClickSoundsOnceWithTheButtonsOwnCueOrTheOrdinaryOne) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the handlers capture nothing.
    void (*handler)();  // null: the button plays nothing of its own
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {"a button without a cue of its own", nullptr, {"SkipButton"}},
      {"a button that offers an ad",
       [] { AudioManager::Instance->PlayAudio(AudioType::x3RewardedButton, false); },
       {"x3RewardedButton"}},
      {"a button that plays the ordinary cue itself",
       [] { AudioManager::Instance->PlayAudio(AudioType::SkipButton, false); },
       {"SkipButton"}},
  };
  for (const Case& c : cases) {
    // One button serves all rows; a handler left from the second row would add its
    // x3RewardedButton to the third row's record.
    button->onClick.Clear();
    if (c.handler) button->onClick.Add(c.handler);
    Mixer().ClearPlayed();
    button->OnPointerClick();
    EXPECT_EQ(PlayedNames(), c.heard) << c.what;
  }
}

TEST_F(ButtonClickSoundTest, AClickInsideAClickSoundsForEachButton) {
  engine::Button& inner = world.CreateObject("inner").AddComponent<engine::Button>();
  button->onClick.Add([&inner] { inner.OnPointerClick(); });
  // The inner click runs to its end inside the outer handler and plays SkipButton. The outer click
  // then counts as already heard, so the record holds one name, not two.
  button->OnPointerClick();
  EXPECT_EQ(PlayedNames(), (std::vector<std::string>{"SkipButton"})) << "the outer click heard the inner one's cue";
}

TEST_F(ButtonClickSoundTest, WithSoundOffOrNoSoundPlayerAClickIsSilent) {
  AudioManager::Instance->SetAudioOn(false);
  button->OnPointerClick();
  EXPECT_TRUE(PlayedNames().empty());

  AudioManager::Instance->SetAudioOn(true);
  // Destroying the player also empties the static click hook, so the next click has nothing to
  // call.
  world.DestroyImmediate(AudioManager::Instance->gameObject);
  EXPECT_EQ(engine::Button::clickFeedback, nullptr);
  button->OnPointerClick();  // nothing to play on, nothing breaks
  EXPECT_TRUE(PlayedNames().empty());
}

}  // namespace
}  // namespace Orvanta::testing

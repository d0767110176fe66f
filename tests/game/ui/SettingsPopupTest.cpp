/*
 * Drives the settings popup with taps and Escape and checks what comes of it: the saved switch,
 * the audio or haptic state, the icon, the close callback and the opened web pages. A test first
 * sets the groups, ad settings or addresses it needs, then calls BuildPopup to make the objects in
 * the base fixture's world, then shows the popup and lets it come in before using its buttons.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/Image.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/HapticManager.h"
#include "game/ui/SettingsPopup.h"
#include "tests/game/ui/UiWorld.h"

using namespace Orvanta;

namespace {

// The settings popup as the scene builder makes it, over a sound player and the real screen.
class SettingsPopupTest : public UiWorld {
 protected:
  // The popup component is added to a child of the built screen but bound to the screen's root.
  // BuildScene is not used, so the level manager and menu pointers of the base stay null here.
  void BuildPopup() {
    engine::SceneObject& player = world->CreateObject("AudioManager");
    audio = &player.AddComponent<AudioManager>();
    screen = &content::ScreenBuilder::Build(*world, "settings_popup");
    popup = &At(*screen, "SettingsPopup").AddComponent<UI::SettingsPopup>();
    popup->Bind(*screen);
    Step();
  }
  // The counter runs on over several openings, as each call passes a callback that adds one. The
  // second that follows, 8 frames, outlasts the 0.6 s in which the close button does not answer.
  void Open() {
    popup->Show([this] { ++closes; });
    StepSeconds(1.0f);
  }
  engine::SceneObject& Part(const char* path) const {
    return At(*screen, std::string("SettingsPopup/_interactionArea/") + path);
  }
  const std::shared_ptr<engine::Sprite>& Icon(const char* button) const {
    return At(Part(button), "Icon").GetComponent<engine::Image>()->sprite;
  }
  // The default of -1 tells a switch that was never saved from one saved as 0.
  int StoredInt(const char* key) const { return engine::SettingsStore::Instance().GetInt(key, -1); }
  engine::Application& App() { return world->Service<engine::Application>(); }

  AudioManager* audio = nullptr;
  engine::SceneObject* screen = nullptr;
  UI::SettingsPopup* popup = nullptr;
  int closes = 0;
};

TEST_F(SettingsPopupTest, TheSoundSwitchIsSavedAndHeardAtOnce) {
  BuildPopup();
  Open();
  EXPECT_EQ(Icon("_soundButton"), popup->_enableSoundSprite) << "sound is on for a new player";
  Tap(Part("_soundButton"));
  EXPECT_EQ(StoredInt("AudioState"), 0);
  EXPECT_FALSE(audio->IsAudioOn());
  EXPECT_EQ(Icon("_soundButton"), popup->_disableSoundSprite);
  Tap(Part("_soundButton"));
  EXPECT_EQ(StoredInt("AudioState"), 1);
  EXPECT_TRUE(audio->IsAudioOn());
  EXPECT_EQ(Icon("_soundButton"), popup->_enableSoundSprite);
}

TEST_F(SettingsPopupTest, TheHapticsSwitchIsSavedAndAppliedToThePulsesAtOnce) {
  analytics.groups["haptic"] = "1";
  // The haptics instance is shared by the tests of a run, so the starting state is set here rather
  // than taken from whichever test ran before.
  engine::Haptics::Instance().SetEnabled(true);
  BuildPopup();
  Open();
  EXPECT_EQ(Icon("_hapticButton"), popup->_enableHapticSprite) << "group 1 of \"haptic\" starts with them on";
  Tap(Part("_hapticButton"));
  EXPECT_EQ(StoredInt("HAPTIC"), 0);
  EXPECT_FALSE(engine::Haptics::Instance().Enabled()) << "the next pulse is already dropped";
  EXPECT_EQ(Icon("_hapticButton"), popup->_disableHapticSprite);
  Tap(Part("_hapticButton"));
  EXPECT_EQ(StoredInt("HAPTIC"), 1);
  EXPECT_TRUE(engine::Haptics::Instance().Enabled());
}

TEST_F(SettingsPopupTest, OpenedTwiceItFlipsASwitchOncePerTap) {
  BuildPopup();
  Open();
  Tap(Part("_closeButton"));
  Open();
  Tap(Part("_soundButton"));
  EXPECT_EQ(StoredInt("AudioState"), 0) << "wired once: a second handler would flip it back";
}

TEST_F(SettingsPopupTest, TheCloseButtonAnswersOnlyOnceThePopupIsInAndCallsBackOnce) {
  BuildPopup();
  popup->Show([this] { ++closes; });
  Step();
  world->input.PushKeyDown(engine::EKey::Escape);
  Step();
  EXPECT_TRUE(popup->IsOpen()) << "not during its first 0.6 s";
  // Two frames, 0.25 s, have passed so far; six more bring it to 1 s, past the 0.6 s.
  StepSeconds(0.75f);
  world->input.PushKeyDown(engine::EKey::Escape);
  Step();
  EXPECT_FALSE(popup->IsOpen()) << "Escape presses the close button";
  EXPECT_EQ(closes, 1);
  Open();
  Tap(Part("_closeButton"));
  EXPECT_EQ(closes, 2);
}

TEST_F(SettingsPopupTest, ThePrivacyButtonShowsOnlyWhereConsentApplies) {
  for (const bool applies : {false, true}) {
    SCOPED_TRACE(applies);
    // gtest has already run SetUp once, so each pass drops the current world and starts from a new
    // one, then sets consentApplies before the popup is built.
    TearDown();
    SetUp();
    ads->settings.consentApplies = applies;
    BuildPopup();
    Open();
    EXPECT_EQ(Part("_privacyButton").transform.LocalScale().x, applies ? 1.0f : 0.0f);
  }
}

TEST_F(SettingsPopupTest, OnlyTheConfiguredHttpsPagesOpen) {
  App().AllowWebAddress(UI::SettingsPopup::YOUTUBE_PAGE, "https://video.example.com/@orchard-er");
  App().AllowWebAddress(UI::SettingsPopup::TWITTER_PAGE, "http://posts.example.com/orchard-er");  // refused
  BuildPopup();
  Open();
  Tap(Part("Pages/_youtubeButton"));
  Tap(Part("Pages/_twitterButton"));
  Tap(Part("Pages/_quenloButton"));  // not configured
  EXPECT_EQ(App().OpenedWebAddresses(), std::vector<std::string>{"https://video.example.com/@orchard-er"});
}

}  // namespace

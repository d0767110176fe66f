/*
 * Exercises how the sound player turns cue requests into clips on a pool of audio sources: the
 * stored on/off switch, source reuse, looping, stopping, start position, volume and the single
 * shared instance. Most tests go through a player that the fixture builds the first time it is
 * asked for, so settings written before that are in place when it is created. Results come from
 * two places: the player's source list shows what sounds now, while the mixer's record shows which
 * clips were started. Clips run out only when a test runs the world forward, in steps of a tenth
 * of a second.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "tests/game/feedback/FeedbackRig.h"

namespace Orvanta::testing {
namespace {

class AudioManagerTest : public FeedbackRig {
 protected:
  // The lengths matter to the timing tests: the half-second clips are over after 0.6 seconds, and
  // with the one-second clip a start fraction equals its position in seconds.
  const engine::AudioClipPtr success = TestClip("StageSuccess", 0.5);
  const engine::AudioClipPtr button = TestClip("SkipButton", 0.5);
  const engine::AudioClipPtr cut = TestClip("DomatesKesme", 1.0);

  // Builds the player on the first call and returns the same one afterwards. Its items keep the
  // order of this list, which the volume test needs when it takes AudioItems[0] for StageSuccess.
  AudioManager& Player() {
    if (!player) {
      player = &BuildPlayer(
          {{AudioType::StageSuccess, success}, {AudioType::SkipButton, button}, {AudioType::DomatesKesme, cut}});
    }
    return *player;
  }
  // Counts sources, not cues: two overlapping copies of one clip count as two, and idle sources
  // still in the pool count as none.
  int PlayingSources() {
    int playing = 0;
    for (const auto& source : Player().AudioSources()) playing += source->IsPlaying() ? 1 : 0;
    return playing;
  }
  // Clips in the order they were started, finished ones included, so a test that cares only about
  // later cues calls ClearPlayed first.
  std::vector<std::string> PlayedNames() {
    std::vector<std::string> names;
    for (const auto& record : Mixer().Played()) names.push_back(record.clipName);
    return names;
  }

  // Null makes Player() build one. After a test destroys the player's object this must be null
  // again, or Player() would return a dangling reference.
  AudioManager* player = nullptr;
};

TEST_F(AudioManagerTest, TheSoundSwitchIsOnExactlyWhenTheStoredValueIsOne) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    bool on;
  };
  const Case cases[] = {
      {"never stored", std::nullopt, true}, {"1", 1, true}, {"0", 0, false}, {"2", 2, false}, {"-1", -1, false},
  };
  // The first row builds the player and the later rows reuse it, so they pass only if IsAudioOn
  // follows the store; a value kept from the first row would stay true.
  for (const Case& c : cases) {
    Store().DeleteAll();
    if (c.stored) Store().SetInt("AudioState", *c.stored);
    EXPECT_EQ(Player().IsAudioOn(), c.on) << c.name;
  }
}

TEST_F(AudioManagerTest, SwitchingSoundOffStopsEverythingKeepsCuesSilentAndIsSaved) {
  // One looped and one single cue, so the switch has to stop both kinds.
  Player().PlayAudio(AudioType::DomatesKesme, true);
  Player().PlayAudio(AudioType::StageSuccess, false);
  ASSERT_EQ(PlayingSources(), 2);

  Player().SetAudioOn(false);
  EXPECT_EQ(PlayingSources(), 0);
  // The fallback of -1 tells a missing key apart from a stored 0.
  EXPECT_EQ(Store().GetInt("AudioState", -1), 0);

  // The two cues started above are still in the record and would make the emptiness check fail.
  Mixer().ClearPlayed();
  Player().PlayAudio(AudioType::SkipButton, false);
  Player().PlayAudio(AudioType::DomatesKesme, false, 0.5f);
  EXPECT_TRUE(PlayedNames().empty());
  EXPECT_FALSE(Player().IsAudioPlaying(AudioType::SkipButton));

  Player().SetAudioOn(true);
  EXPECT_EQ(Store().GetInt("AudioState", -1), 1);
  Player().PlayAudio(AudioType::SkipButton, false);
  // Exactly one name: the cues asked for while sound was off are not played late.
  EXPECT_EQ(PlayedNames(), std::vector<std::string>{"SkipButton"});
}

TEST_F(AudioManagerTest, ASwitchStoredByAnEarlierRunSilencesTheFirstCue) {
  // Has to come before the first Player() call, so that the player is created with the switch
  // already off.
  Store().SetInt("AudioState", 0);
  Player().PlayAudio(AudioType::StageSuccess, false);
  EXPECT_TRUE(PlayedNames().empty());
  EXPECT_TRUE(Player().AudioSources().empty());
}

TEST_F(AudioManagerTest, ACueWithoutAnItemPlaysNothingAndTakesNoSource) {
  // LevelEnd is not among the fixture's three items; both forms of PlayAudio must cope with that.
  Player().PlayAudio(AudioType::LevelEnd, false);
  Player().PlayAudio(AudioType::LevelEnd, true, 0.5f);
  EXPECT_TRUE(PlayedNames().empty());
  EXPECT_TRUE(Player().AudioSources().empty());
  EXPECT_FALSE(Player().IsAudioPlaying(AudioType::LevelEnd));
  Player().StopAudio(AudioType::LevelEnd);  // nothing to stop, nothing breaks
}

TEST_F(AudioManagerTest, OverlappingCuesTakeOneSourceEachAndFinishedSourcesAreReused) {
  Player().PlayAudio(AudioType::StageSuccess, false);
  Player().PlayAudio(AudioType::StageSuccess, false);
  Player().PlayAudio(AudioType::SkipButton, false);
  ASSERT_EQ(Player().AudioSources().size(), 3u);
  EXPECT_EQ(PlayingSources(), 3);
  // Remembered so that the reuse check below is about this very source and not merely about the
  // pool's size.
  const engine::AudioSource* first = Player().AudioSources()[0].Get();

  RunSeconds(0.6f);  // every clip is half a second long
  ASSERT_EQ(PlayingSources(), 0);

  Player().PlayAudio(AudioType::SkipButton, false);
  EXPECT_EQ(Player().AudioSources().size(), 3u) << "the pool does not grow while a source is idle";
  EXPECT_TRUE(first->IsPlaying()) << "the first idle source of the pool is taken";
  EXPECT_EQ(first->clip, button);
  EXPECT_EQ(PlayedNames(), (std::vector<std::string>{"StageSuccess", "StageSuccess", "SkipButton", "SkipButton"}));
}

TEST_F(AudioManagerTest, ALoopedCueHoldsItsSourceUntilStopped) {
  Player().PlayAudio(AudioType::DomatesKesme, true);
  // Three times the clip's length, so a cue that did not loop would have ended long before the
  // check.
  RunSeconds(3.0f);
  EXPECT_TRUE(Player().IsAudioPlaying(AudioType::DomatesKesme));
  Player().PlayAudio(AudioType::SkipButton, false);
  // The loop still holds the first source, so the second cue needed a new one.
  EXPECT_EQ(Player().AudioSources().size(), 2u);

  Player().StopAudio(AudioType::DomatesKesme);
  EXPECT_FALSE(Player().IsAudioPlaying(AudioType::DomatesKesme));
  EXPECT_TRUE(Player().IsAudioPlaying(AudioType::SkipButton)) << "stopping one cue leaves the others";
}

TEST_F(AudioManagerTest, StoppingACueStopsEveryCopyOfIt) {
  Player().PlayAudio(AudioType::StageSuccess, false);
  // The second copy is started through the start-time form, so stopping must find copies from both
  // forms.
  Player().PlayAudio(AudioType::StageSuccess, false, 0.5f);
  Player().StopAudio(AudioType::StageSuccess);
  EXPECT_EQ(PlayingSources(), 0);
}

TEST_F(AudioManagerTest, TheStartTimeFormStartsAtThatFractionOfTheClip) {
  struct Case {
    const char* name;
    bool loop;
    float time;
    bool plays;
    double startSeconds;  // of the one-second clip
  };
  const Case cases[] = {
      {"start", false, 0.0f, true, 0.0},
      {"half way", false, 0.5f, true, 0.5},
      {"looped, a quarter in", true, 0.25f, true, 0.25},
      {"below 0 starts at the start", false, -0.5f, true, 0.0},
      {"the very end has nothing left to play", false, 1.0f, false, 0.0},
      {"past the end, the same", false, 1.5f, false, 0.0},
      {"a loop from its end comes round to the start", true, 1.0f, true, 0.0},
  };
  for (const Case& c : cases) {
    // Frees the source of the row before. Otherwise a row that should not play would still find
    // the old copy playing, and a new copy would land on a second source while source 0 is the one
    // examined.
    Player().StopAudio(AudioType::DomatesKesme);
    Player().PlayAudio(AudioType::DomatesKesme, c.loop, c.time);
    ASSERT_EQ(Player().IsAudioPlaying(AudioType::DomatesKesme), c.plays) << c.name;
    if (!c.plays) continue;
    const engine::AudioSource& source = *Player().AudioSources()[0];
    // With a one-second clip 0.25 gives 0.25 seconds, -0.5 is held at 0, and a looped 1.0 wraps
    // round to 0.
    EXPECT_NEAR(source.Time(), c.startSeconds, 1e-3) << c.name;
    EXPECT_EQ(source.loop, c.loop) << c.name;
  }
}

TEST_F(AudioManagerTest, EachCuePlaysAtItsItemsVolumeOnWhicheverSourceItTakes) {
  Player().AudioItems[0]->Volume = 0.25f;  // StageSuccess
  Player().PlayAudio(AudioType::StageSuccess, false);
  EXPECT_FLOAT_EQ(Player().AudioSources()[0]->volume, 0.25f);
  // Lets the half-second clip end, so SkipButton takes the same source 0, this time with its own
  // item's volume of 1.
  RunSeconds(0.6f);
  Player().PlayAudio(AudioType::SkipButton, false);
  EXPECT_FLOAT_EQ(Player().AudioSources()[0]->volume, 1.0f) << "a reused source does not keep the last cue's volume";
}

TEST_F(AudioManagerTest, OnlyActiveItemsBelowThePlayerAreItsCues) {
  engine::SceneObject& object = world.CreateObject("AudioManager");
  engine::SceneObject& active = world.CreateObject("on", &object);
  engine::SceneObject& inactive = world.CreateObject("off", &object);
  inactive.SetActive(false);
  active.AddComponent<AudioItem>().AudioType = AudioType::Pop;
  inactive.AddComponent<AudioItem>().AudioType = AudioType::Coin;
  // The list is checked with no world step in between, so the items must exist and have their
  // final active state before the player is added.
  const AudioManager& manager = object.AddComponent<AudioManager>();
  ASSERT_EQ(manager.AudioItems.size(), 1u);
  EXPECT_EQ(manager.AudioItems[0]->AudioType, AudioType::Pop);
}

TEST_F(AudioManagerTest, TheFirstSoundPlayerStaysTheOnlyOne) {
  AudioManager& first = Player();
  EXPECT_EQ(AudioManager::Instance.Get(), &first);
  // Held by Ref because the object goes away during the step below; a Ref then tests false where a
  // plain reference would dangle.
  const engine::Ref<AudioManager> second = BuildPlayer({{AudioType::Pop, TestClip("Pop", 0.1)}});
  world.Step();
  EXPECT_EQ(AudioManager::Instance.Get(), &first);
  EXPECT_FALSE(second) << "the second player removes itself";

  world.DestroyImmediate(first.gameObject);
  player = nullptr;
  EXPECT_EQ(AudioManager::Instance.Get(), nullptr) << "a destroyed player is not reached any more";
  // The place is free again, so this player takes it, unlike the second one above.
  AudioManager& next = BuildPlayer({{AudioType::Pop, TestClip("Pop", 0.1)}});
  EXPECT_EQ(AudioManager::Instance.Get(), &next);
}

}  // namespace
}  // namespace Orvanta::testing

/*
 * Music requests go to a MusicPlayer, and the tests look at the mixer to see which loops and cues
 * it was given. The first tests call the player directly with two one-bar songs; later ones build
 * it from the game's own assets and drive it through level and money events. PlayCounts() adds up
 * starts and never goes down, while PlayingCount() tells how many voices sound now, fading ones
 * included. Tests that need real songs point the resource root at the source tree and set it back
 * to empty afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/sounds/MusicLibrary.h"
#include "engine/audio/MusicStream.h"
#include "engine/audio/MusicSynth.h"
#include "engine/resources/Resources.h"
#include "game/feedback/MusicPlayer.h"
#include "game/level/Level.h"
#include "game/level/LevelManager.h"
#include "game/level/MoneyController.h"
#include "tests/game/feedback/FeedbackRig.h"

namespace Orvanta::testing {
namespace {

// ORCHARD_SOURCE_DIR has to be defined by the build as a string literal, since the songs are read
// from the source tree and not from a test folder.
const std::string SOURCE_ASSETS = std::string(ORCHARD_SOURCE_DIR) + "/assets";

// The song goes through the same MusicSynth::Read as the real ones. Its name matters: the tests
// look for it as the clip name in the mixer.
std::shared_ptr<const engine::Song> OneBar(const std::string& name) {
  const auto description = nlohmann::json::parse(
      R"({"tempo": 120, "bars": 1, "tracks": [{"wave": "sine", "step": 1, "steps": ["C4", "E4", "G4", "E4"]}]})");
  return engine::MusicSynth::Read(engine::JsonReader(description, "sounds/music/" + name + ".json"), name);
}

class MusicPlayerTest : public FeedbackRig {
 protected:
  MusicPlayerTest() {
    BuildPlayer({{AudioType::Coin, TestClip("Coin", 0.1)}, {AudioType::Whoosh, TestClip("Whoosh", 0.1)}});
    music = &world.CreateObject("MusicPlayer").AddComponent<MusicPlayer>();
    // EMusic::None has no entry here; asking for it means silence.
    music->songs = {{EMusic::Hospital, OneBar("Hospital")}, {EMusic::Operating, OneBar("Operating")}};
  }

  // The music the mixer is playing, by name, without the ones fading out.
  std::vector<std::string> Sounding() {
    std::vector<std::string> names;
    for (const auto& [name, count] : Mixer().PlayCounts())
      if (name == "Hospital" || name == "Operating") names.push_back(name);
    return names;
  }
  // During a crossfade this is 2, the old loop and the new one.
  int PlayingVoices() { return Mixer().PlayingCount(); }

  MusicPlayer* music = nullptr;
};

TEST_F(MusicPlayerTest, EachSceneHasItsLoopAndASwitchFadesTheOldOneOut) {
  EXPECT_EQ(PlayingVoices(), 0) << "nothing plays before a scene asks";
  music->Play(EMusic::Hospital);
  EXPECT_EQ(music->Playing(), EMusic::Hospital);
  EXPECT_EQ(PlayingVoices(), 1);
  EXPECT_EQ(Mixer().Played().back().clipName, "Hospital");

  music->Play(EMusic::Hospital);
  // The count would be 2 if the second request had started the loop afresh.
  EXPECT_EQ(Mixer().PlayCounts().at("Hospital"), 1u) << "asking again for the loop that plays keeps it going";

  music->Play(EMusic::Operating);
  EXPECT_EQ(music->Playing(), EMusic::Operating);
  EXPECT_EQ(Mixer().Played().back().clipName, "Operating");
  EXPECT_EQ(PlayingVoices(), 2) << "the hospital loop fades out under the new one";
  RunSeconds(1.0f);
  EXPECT_EQ(PlayingVoices(), 1) << "and is gone after the crossfade";

  // Asking for None ends the loop without a successor. The second that follows leaves time for its
  // fade.
  music->Play(EMusic::None);
  RunSeconds(1.0f);
  EXPECT_EQ(PlayingVoices(), 0);
}

// The player keeps two answers apart: Playing() is what sounds and Wanted() is what the scene last
// asked for. With sound off the first is None while the second still follows the requests.
TEST_F(MusicPlayerTest, TheSoundSwitchSilencesTheMusicAtOnceAndBringsTheWantedLoopBack) {
  music->Play(EMusic::Hospital);
  AudioManager::Instance->SetAudioOn(false);
  EXPECT_EQ(music->Playing(), EMusic::None);
  EXPECT_EQ(PlayingVoices(), 0) << "no fade: off means off";

  music->Play(EMusic::Operating);
  EXPECT_EQ(PlayingVoices(), 0) << "a scene change with sound off plays nothing";
  EXPECT_EQ(music->Wanted(), EMusic::Operating);

  // Operating was asked for while sound was off, so it starts now, not the hospital loop that was
  // cut.
  AudioManager::Instance->SetAudioOn(true);
  EXPECT_EQ(music->Playing(), EMusic::Operating);
  EXPECT_EQ(PlayingVoices(), 1);
  EXPECT_EQ(Mixer().Played().back().clipName, "Operating");
}

TEST_F(MusicPlayerTest, SoundStoredOffByAnEarlierRunKeepsTheFirstSceneQuiet) {
  // The switch is stored after the fixture has built its players, so it counts here only if it is
  // read no earlier than Play.
  Store().SetInt("AudioState", 0);
  music->Play(EMusic::Hospital);
  EXPECT_EQ(PlayingVoices(), 0);
  EXPECT_TRUE(Sounding().empty());
}

TEST_F(MusicPlayerTest, TheSceneSoundsSwitchTheMusicWithTheLevelFlow) {
  engine::Resources::SetRoot(SOURCE_ASSETS);
  // The fixture's player would answer the same events, so it goes before the real one is built.
  // The check on Instance below confirms that the new one took its place.
  world.DestroyImmediate(music->gameObject);
  MusicPlayer& built = content::MusicLibrary::BuildMusicPlayer(world);
  // The root is reset before the first event, so the songs must already have been read while the
  // player was built.
  engine::Resources::SetRoot("");
  ASSERT_EQ(MusicPlayer::Instance.Get(), &built);

  struct Case {
    const char* what;
    // A plain function pointer is enough because the events are static and the lambdas capture
    // nothing.
    void (*raise)();
    EMusic music;
  };
  // The rows build on each other: the stage start finds the operating loop already playing and
  // must leave it, and the last row has to switch back from it.
  const Case cases[] = {
      {"the hospital comes up", [] { LevelManager::OnMetaGameLoaded.Raise(); }, EMusic::Hospital},
      {"a patient is on the table", [] { LevelManager::OnLevelLoadedEvent.Raise(Level{}, 1, false); },
       EMusic::Operating},
      {"a stage starts", [] { LevelManager::OnOperationStart.Raise(EOperationType::Slice); }, EMusic::Operating},
      {"back in the hospital", [] { LevelManager::OnMetaGameLoaded.Raise(); }, EMusic::Hospital},
  };
  for (const Case& c : cases) {
    c.raise();
    EXPECT_EQ(built.Playing(), c.music) << c.what;
  }
}

TEST_F(MusicPlayerTest, AToolComingInWhooshesAndOnlyCoinsComingInChime) {
  // The balance is static and outlives a test, so it is reset here and again at the end.
  MoneyController::ResetCache();
  // The 100 coins are set before the real player exists, so they cannot be heard as coins coming
  // in.
  MoneyController::SetCoins(100);
  engine::Resources::SetRoot(SOURCE_ASSETS);
  world.DestroyImmediate(music->gameObject);
  content::MusicLibrary::BuildMusicPlayer(world);
  engine::Resources::SetRoot("");

  struct Case {
    const char* what;
    void (*act)();
    std::uint64_t whooshes, coins;  // counted from the start
  };
  // The balance runs 100, 150 after the win, 30 after the upgrade, 35 at the end. The upgrade for
  // 120 is affordable only because the win came first, and it must leave the coin count at 1.
  const Case cases[] = {
      {"a stage starts: its tool glides in", [] { LevelManager::OnOperationStart.Raise(EOperationType::Stitch); }, 1,
       0},
      {"the win menu pays", [] { MoneyController::AddCoins(50); }, 1, 1},
      {"an upgrade is bought", [] { ASSERT_TRUE(MoneyController::TrySpendCoins(120)); }, 1, 1},
      {"the next stage", [] { LevelManager::OnOperationStart.Raise(EOperationType::Slice); }, 2, 1},
      {"coins again", [] { MoneyController::AddCoins(5); }, 2, 2},
  };
  for (const Case& c : cases) {
    c.act();
    const auto& counts = Mixer().PlayCounts();
    // A cue that was never played has no entry in the map, and at() would throw for it.
    EXPECT_EQ(counts.contains("Whoosh") ? counts.at("Whoosh") : 0, c.whooshes) << c.what;
    EXPECT_EQ(counts.contains("Coin") ? counts.at("Coin") : 0, c.coins) << c.what;
  }
  MoneyController::ResetCache();
}

// The real loops, as the player hears them under the cues: audible, and far from full scale.
TEST_F(MusicPlayerTest, EveryLoopOfTheGameIsAudibleAndLeavesRoomForTheCues) {
  engine::Resources::SetRoot(SOURCE_ASSETS);
  for (const EMusic track : {EMusic::Hospital, EMusic::Operating}) {
    const auto song = engine::MusicSynth::Read(engine::Resources::Read(content::MusicLibrary::SongPath(track)), "song");
    engine::MusicStream stream(song);
    constexpr int RATE = 12000;
    const int frames = static_cast<int>(song->LengthSeconds() * RATE);
    // Two floats a frame, left and right: a loop of 8 s at 12000 frames a second takes 96,000
    // frames and 192,000 floats.
    std::vector<float> stereo(2 * static_cast<size_t>(frames), 0.0f);
    // Rendering at MUSIC_VOLUME makes the limits below apply to the level the player hears, not to
    // the song at full volume.
    stream.Render(stereo.data(), frames, RATE, MusicPlayer::MUSIC_VOLUME);
    // The sum is kept in double, since adding so many small squares in float would lose precision.
    double sum = 0.0;
    float peak = 0.0f;
    for (const float s : stereo) {
      sum += static_cast<double>(s) * s;
      peak = std::max(peak, std::fabs(s));
    }
    const double rms = std::sqrt(sum / static_cast<double>(stereo.size()));
    // The RMS guards against a loop too quiet to hear. The peak limit of 0.6 keeps 0.4 of full
    // scale for the cues.
    EXPECT_GT(rms, 0.03) << content::MusicLibrary::SongPath(track);
    EXPECT_LT(peak, 0.6f) << content::MusicLibrary::SongPath(track);
    EXPECT_GE(song->LengthSeconds(), 8.0) << "a few bars";
  }
  engine::Resources::SetRoot("");
}

}  // namespace
}  // namespace Orvanta::testing

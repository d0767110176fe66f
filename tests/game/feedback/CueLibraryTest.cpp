/*
 * Checks the cue descriptions and the clips synthesized from them, first against the real asset
 * folder and then against a temporary one with missing or faulty files. Building the sound player
 * reads every description at once but leaves the samples for later: a clip is made when it is
 * first played or by the warm-up after the first frame. A bad description must therefore already
 * fail at the build, with an error that names file and field and leaves no player in the scene.
 * The asset root is shared by the whole program, so the fixtures set it before each test and reset
 * it afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "content/sounds/CueLibrary.h"
#include "engine/audio/ClipWarmUp.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "tests/game/feedback/FeedbackRig.h"
#include "tests/support/TempFolder.h"

namespace Orvanta::testing {
namespace {

namespace fs = std::filesystem;

const std::string SOURCE_ASSETS = std::string(ORCHARD_SOURCE_DIR) + "/assets";

// Root mean square, a measure of average loudness: samples that are all 0.1 give 0.1. The sum is
// kept in double so that many small squares are not lost to rounding.
double Rms(const engine::AudioClip& clip) {
  double sum = 0.0;
  for (const float sample : clip.samples) sum += static_cast<double>(sample) * sample;
  return std::sqrt(sum / static_cast<double>(clip.samples.size()));
}

// Uses the absolute value, so a trough of -0.9 counts as 0.9.
float Peak(const engine::AudioClip& clip) {
  float peak = 0.0f;
  for (const float sample : clip.samples) peak = std::max(peak, std::fabs(sample));
  return peak;
}

class CueLibraryTest : public FeedbackRig {
 protected:
  CueLibraryTest() { engine::Resources::SetRoot(SOURCE_ASSETS); }
  // Also runs for the derived fixture, after its temporary folder is gone, so no later test is
  // left with a root that no longer exists.
  ~CueLibraryTest() override { engine::Resources::SetRoot(""); }
};

// Synthesizes every cue once, as start-up does.
TEST_F(CueLibraryTest, TheSoundPlayerGetsOneAudibleCueForEveryAudioType) {
  const AudioManager& manager = content::CueLibrary::BuildSoundPlayer(world);
  ASSERT_EQ(AudioManager::Instance.Get(), &manager);
  ASSERT_EQ(manager.AudioItems.size(), ALL_AUDIO_TYPES.size());
  std::set<AudioType> seen;
  std::vector<engine::AudioClipPtr> cuttingSounds;
  for (const auto& item : manager.AudioItems) {
    const std::string name = ToString(item->AudioType);
    // A repeated type makes insert report false. With the equal count checked above, no repeats
    // also means no type is missing.
    EXPECT_TRUE(seen.insert(item->AudioType).second) << name << " twice";
    // Stops the test here, since the lines below dereference the clip.
    ASSERT_TRUE(item->AudioClip) << name;
    EXPECT_EQ(item->AudioClip->name, name);
    EXPECT_GT(item->AudioClip->Length(), 0.03) << name;
    EXPECT_LT(Peak(*item->AudioClip), 0.95f) << name << " must not clip";
    EXPECT_GT(Rms(*item->AudioClip), 0.02) << name << " is too quiet to hear";
    if (name.ends_with("Kesme")) cuttingSounds.push_back(item->AudioClip);
  }
  ASSERT_EQ(cuttingSounds.size(), 9u);
  // Compares each pair once, 36 pairs for nine clips. Only sample-for-sample copies fail; sounds
  // that are merely alike pass.
  for (size_t a = 0; a < cuttingSounds.size(); ++a)
    for (size_t b = a + 1; b < cuttingSounds.size(); ++b)
      EXPECT_NE(cuttingSounds[a]->samples, cuttingSounds[b]->samples)
          << cuttingSounds[a]->name << " sounds like " << cuttingSounds[b]->name;

  AudioManager::Instance->PlayAudio(AudioType::StageSuccess, false);
  ASSERT_EQ(Mixer().Played().size(), 1u);
  EXPECT_EQ(Mixer().Played()[0].clipName, "StageSuccess");
}

// Start-up only reads the descriptions; a cue played before the warm-up has made it still plays,
// with the very samples the warm-up would have made.
TEST_F(CueLibraryTest, CuesAreMadeAfterTheFirstFrameOrWhenFirstPlayed) {
  const AudioManager& manager = content::CueLibrary::BuildSoundPlayer(world);
  // IsReady asks without making the clip; reading the samples here would defeat the check.
  for (const auto& item : manager.AudioItems) EXPECT_FALSE(item->AudioClip.IsReady()) << ToString(item->AudioType);

  AudioManager::Instance->PlayAudio(AudioType::SkipButton, false);
  ASSERT_EQ(Mixer().Played().size(), 1u);
  EXPECT_EQ(Mixer().Played()[0].clipName, "SkipButton");
  EXPECT_TRUE(AudioManager::Instance->IsAudioPlaying(AudioType::SkipButton));
  EXPECT_FALSE(AudioManager::Instance->IsAudioPlaying(AudioType::LevelEnd));

  // The step completes the first frame; Finish then makes the remaining clips at once instead of
  // over later frames.
  world.Step();
  world.Service<engine::ClipWarmUp>().Finish();
  for (const auto& item : manager.AudioItems) {
    ASSERT_TRUE(item->AudioClip.IsReady()) << ToString(item->AudioType);
    // Synthesizes the cue a second time and compares every sample, so synthesis must be
    // repeatable: any randomness in it has to give the same values on each run.
    EXPECT_EQ(item->AudioClip->samples, content::CueLibrary::Synthesize(item->AudioType)->samples)
        << ToString(item->AudioType) << " sounds the same whoever made it";
  }
}

TEST_F(CueLibraryTest, TheCueFolderHoldsExactlyOneFilePerAudioType) {
  // Comparing whole sets catches both a type without a file and a stray file without a type.
  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(SOURCE_ASSETS + "/" + content::CueLibrary::CUE_FOLDER))
    files.insert(entry.path().filename().string());
  std::set<std::string> expected;
  for (const AudioType type : ALL_AUDIO_TYPES) expected.insert(ToString(type) + ".json");
  EXPECT_EQ(files, expected);
}

// An asset root of its own with one cue file written by the test.
class BrokenCueTest : public CueLibraryTest {
 protected:
  // The base constructor has already chosen the real assets; this replaces that root. Both members
  // below are initialized before this body runs.
  BrokenCueTest() {
    fs::create_directories(root + "/sounds/cues");
    engine::Resources::SetRoot(root);
  }

  // Replaces a file of the same name. The temporary stream closes at the end of the statement, so
  // the text is on disk before anything reads it.
  void WriteCue(const std::string& name, const std::string& text) {
    std::ofstream(root + "/sounds/cues/" + name + ".json") << text;
  }

  // Must stay declared before root, which is initialized from it.
  const support::TempFolder folder{"cues"};
  const std::string root = folder.String();
};

TEST_F(BrokenCueTest, AMissingOrBadCueNamesItsFileAndField) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    // Empty when the error concerns the file as a whole rather than one field.
    const char* field;
    const char* messagePart;
  };
  const Case cases[] = {
      {"no file", nullptr, "", "file not found"},
      {"not JSON", "{ \"duration\": ", "duration", "parse error"},
      {"no duration", R"({"layers": [{"wave": "sine", "frequency": 440}]})", "duration", "missing"},
      {"misspelt field", R"({"duration": 0.1, "layers": [{"wave": "sine", "frequency": 440, "gian": 1}]})",
       "layers[0].gian", "unknown field"},
      {"bad envelope",
       R"({"duration": 0.1, "layers": [{"wave": "sine", "frequency": 440, "envelope": {"attack": -0.1}}]})",
       "layers[0].envelope.attack", "expected a number from 0 to"},
      {"not an object", "[1, 2]", "", "expected an object"},
  };
  for (const Case& c : cases) {
    // Clears the file of the row before; removing a file that does not exist is no error, so the
    // first row passes too.
    fs::remove(root + "/sounds/cues/SkipButton.json");
    if (c.text) WriteCue("SkipButton", c.text);
    try {
      content::CueLibrary::Synthesize(AudioType::SkipButton);
      // Reached only if Synthesize returned without throwing.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const engine::ContentError& e) {
      EXPECT_EQ(e.File(), "sounds/cues/SkipButton.json") << c.name;
      EXPECT_EQ(e.Field(), c.field) << c.name;
      EXPECT_NE(e.Message().find(c.messagePart), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST_F(BrokenCueTest, ABadDescriptionStopsStartUpThoughNoCueIsMadeYet) {
  // Every type gets a valid file first and then one is overwritten, so the misspelt field is the
  // only possible cause of the error.
  for (const AudioType type : ALL_AUDIO_TYPES)
    WriteCue(ToString(type), R"({"duration": 0.05, "layers": [{"wave": "sine", "frequency": 440}]})");
  WriteCue("StageSuccess", R"({"duration": 0.05, "layers": [{"wave": "sine", "frequency": 440, "gian": 1}]})");
  try {
    content::CueLibrary::BuildSoundPlayer(world);
    ADD_FAILURE() << "no error";
  } catch (const engine::ContentError& e) {
    EXPECT_EQ(e.File(), "sounds/cues/StageSuccess.json");
    EXPECT_EQ(e.Field(), "layers[0].gian");
  }
  EXPECT_EQ(world.Find("AudioManager"), nullptr);
}

TEST_F(BrokenCueTest, BuildingTheSoundPlayerStopsAtTheFirstMissingCue) {
  // Only this cue has a file, so the expected MuzKesme depends on the order in which the cues are
  // read; changing that order changes the file named below.
  WriteCue("DomatesKesme", R"({"duration": 0.05, "layers": [{"wave": "sine", "frequency": 440}]})");
  try {
    content::CueLibrary::BuildSoundPlayer(world);
    ADD_FAILURE() << "no error";
  } catch (const engine::ContentError& e) {
    EXPECT_EQ(e.File(), "sounds/cues/MuzKesme.json");
  }
  EXPECT_FALSE(AudioManager::Instance);
  EXPECT_EQ(world.Find("AudioManager"), nullptr) << "nothing half built is left in the scene";
}

}  // namespace
}  // namespace Orvanta::testing

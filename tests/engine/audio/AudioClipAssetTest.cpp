/*
 * Checks that a clip asset answers alike whether it holds a ready clip or a recipe that makes the
 * clip on first use. The recipes raise a counter owned by the test, so a test can tell how often a
 * clip was really made: for one caller, for many threads at once, or after a first try that threw.
 * The warm-up tests queue such assets in a world and check that the warm-up and direct asking
 * together still run each recipe once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/ClipWarmUp.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

AudioClipPtr Clip(const char* name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->samples.assign(480, 0.1f);
  return clip;
}

// A recipe that counts how often it runs.
AudioClipAsset Counted(std::atomic<int>& runs, const char* name = "made") {
  // The counter is captured by reference, so it must outlive every copy of the asset that may
  // still run the recipe.
  return AudioClipAsset::Deferred([&runs, name] {
    ++runs;
    return Clip(name);
  });
}

TEST(AudioClipAssetTest, AReadyClipAndARecipeAnswerAlike) {
  const AudioClipPtr ready = Clip("ready");
  std::atomic<int> runs = 0;
  const AudioClipAsset asReady = ready;
  const AudioClipAsset deferred = Counted(runs);
  EXPECT_TRUE(asReady.IsReady());
  EXPECT_EQ(asReady.Get(), ready);
  EXPECT_TRUE(asReady == ready);

  ASSERT_TRUE(deferred);
  EXPECT_FALSE(deferred.IsReady());
  EXPECT_FALSE(deferred == ready) << "comparing never makes the clip";
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(deferred->name, "made");
  const AudioClipAsset copy = deferred;
  EXPECT_TRUE(copy.IsReady()) << "copies share the clip";
  EXPECT_TRUE(copy == deferred.Get());
  EXPECT_EQ(runs, 1);

  EXPECT_FALSE(AudioClipAsset());
  EXPECT_EQ(AudioClipAsset().Get(), nullptr);
  EXPECT_FALSE(AudioClipAsset(AudioClipPtr())) << "no clip is no asset";
}

TEST(AudioClipAssetTest, ThreadsAskingAtOnceShareOneMaking) {
  std::atomic<int> runs = 0;
  const AudioClipAsset asset = Counted(runs);
  std::vector<const AudioClip*> seen(8, nullptr);
  std::vector<std::thread> threads;
  // Each thread writes its own element of a vector sized beforehand, so the writes need no lock,
  // and the joins make them visible to the checks below.
  for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = asset.Get().get(); });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(runs, 1);
  for (const AudioClip* clip : seen) EXPECT_EQ(clip, asset.Get().get());
}

TEST(AudioClipAssetTest, ARecipeThatFailsIsTriedAgainAtTheNextAsk) {
  int tries = 0;
  const AudioClipAsset asset = AudioClipAsset::Deferred([&tries] {
    // Throws before there is a clip, so the asset has nothing to keep and must run the recipe
    // again when next asked.
    if (++tries == 1) throw std::runtime_error("disk busy");
    return Clip("second try");
  });
  EXPECT_THROW(asset.Get(), std::runtime_error);
  EXPECT_FALSE(asset.IsReady());
  EXPECT_EQ(asset->name, "second try");
  EXPECT_EQ(tries, 2);
}

TEST(ClipWarmUpTest, QueuedClipsAreMadeFromTheEndOfTheNextFrame) {
  World world;
  std::atomic<int> runs = 0;
  const std::vector<AudioClipAsset> clips = {Counted(runs, "a"), Counted(runs, "b"), Counted(runs, "c")};
  ClipWarmUp& warmUp = world.Service<ClipWarmUp>();
  warmUp.Queue(clips);
  EXPECT_EQ(runs, 0) << "queueing makes nothing";
  EXPECT_EQ(clips[1]->name, "b") << "a clip asked for before its turn is made at once";
  world.Step();
  // One step need not get through the whole queue; without this call the checks below would depend
  // on how far the warm-up had come.
  warmUp.Finish();
  for (const AudioClipAsset& clip : clips) EXPECT_TRUE(clip.IsReady());
  EXPECT_EQ(runs, 3) << "each made once, whoever asked first";
}

TEST(ClipWarmUpTest, AWorldThatGoesMidWarmUpLeavesEveryClipToBeMadeOnceWhenAsked) {
  std::atomic<int> runs = 0;
  std::vector<AudioClipAsset> clips;
  for (int i = 0; i < 5; ++i) clips.push_back(Counted(runs));
  {
    World world;
    world.Service<ClipWarmUp>().Queue(clips);
    world.Step();
  }  // stops and waits for the clip in hand
  // Some clips may have been made before the world went and others not; asking makes the rest, so
  // the count is five either way.
  for (const AudioClipAsset& clip : clips) EXPECT_EQ(clip->name, "made");
  EXPECT_EQ(runs, 5);
}

}  // namespace

/*
 * Checks that audio sources on scene objects follow the world's frame time when no sound device
 * drives them.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

using namespace engine;

namespace {

AudioClipPtr Clip(double seconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = "beep";
  // Uses the clip's own default rate, so the length in seconds holds whatever that rate is.
  c->samples.assign(static_cast<size_t>(seconds * c->sampleRate), 0.1f);
  return c;
}

TEST(AudioSourceTest, HeadlessSourcesFollowFrameTime) {
  World world;
  world.fixedDelta = 0.1f;
  SceneObject& o = world.CreateObject("speaker");
  AudioSource& once = o.AddComponent<AudioSource>();
  AudioSource& looping = o.AddComponent<AudioSource>();
  once.clip = Clip(0.25);
  looping.clip = Clip(0.25);
  looping.loop = true;
  once.Play();
  looping.Play();
  // Two frames of 0.1 s stay inside the 0.25 s clip; the third reaches 0.3 s and ends the source
  // that does not loop.
  world.Run(2);
  EXPECT_TRUE(once.IsPlaying());
  EXPECT_NEAR(once.Time(), 0.2, 1e-3);
  world.Run(1);
  EXPECT_FALSE(once.IsPlaying());
  world.Run(10);
  EXPECT_TRUE(looping.IsPlaying());
  o.SetActive(false);  // a disabled source falls silent
  EXPECT_FALSE(looping.IsPlaying());
}

TEST(AudioSourceTest, StartingAtAFractionOfTheClip) {
  World world;
  AudioSource& s = world.CreateObject("s").AddComponent<AudioSource>();
  s.clip = Clip(1.0);
  // The time is set before Play, which must keep it.
  s.SetTime(0.75);
  s.Play();
  EXPECT_NEAR(s.Time(), 0.75, 1e-3);
}

}  // namespace

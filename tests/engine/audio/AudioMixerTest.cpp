/*
 * Drives the mixer without a sound device along two paths: Mix, which renders interleaved stereo
 * frames and moves the voices on, and Advance, which moves them on by seconds alone. Clips are
 * built in memory at 1000 samples a second, so one frame mixed at that rate is one millisecond and
 * expected values can be worked out by hand. The handles given out by CreateVoice and PlayOneShot
 * are then used to ask whether a voice still plays and where in its clip it stands.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace engine {
namespace {

constexpr int CLIP_RATE = 1000;

AudioClipPtr ConstantClip(const std::string& name, double seconds, float value) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = CLIP_RATE;
  clip->samples.assign(static_cast<size_t>(seconds * CLIP_RATE), value);
  return clip;
}

// Sample i holds i / count / 2 (kept below the limiter's knee), so a mixed value tells where in
// the clip the voice was.
AudioClipPtr RampClip(double seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "ramp";
  clip->sampleRate = CLIP_RATE;
  const size_t count = static_cast<size_t>(seconds * CLIP_RATE);
  // In a clip of 1000 samples, sample 250 holds 0.5 * 250 / 1000 = 0.125.
  for (size_t i = 0; i < count; ++i) clip->samples.push_back(0.5f * static_cast<float>(i) / count);
  return clip;
}

std::vector<float> MixFrames(AudioMixer& mixer, int frames, int sampleRate) {
  // Filled with a value that no mix here gives, so a frame left unwritten shows up instead of
  // passing for silence. Frame i has its left sample at 2 * i and its right one at 2 * i + 1.
  std::vector<float> out(2 * static_cast<size_t>(frames), -7.0f);
  mixer.Mix(out.data(), frames, sampleRate);
  return out;
}

TEST(AudioClip, LengthIsSamplesOverRate) {
  EXPECT_DOUBLE_EQ(ConstantClip("c", 0.25, 0.0f)->Length(), 0.25);
  EXPECT_DOUBLE_EQ(AudioClip{}.Length(), 0.0);
}

TEST(AudioMixer, ThreeOverlappingCuesPlayOnThreeVoices) {
  AudioMixer mixer;
  const AudioVoiceHandle a = mixer.PlayOneShot(ConstantClip("a", 0.3, 0.1f));
  const AudioVoiceHandle b = mixer.PlayOneShot(ConstantClip("b", 0.5, 0.2f));
  const AudioVoiceHandle c = mixer.PlayOneShot(ConstantClip("c", 0.7, 0.3f));
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  EXPECT_EQ(mixer.PlayingCount(), 3);

  const std::vector<float> out = MixFrames(mixer, 10, 1000);
  // The voices add up: 0.1 + 0.2 + 0.3 = 0.6, the same on both sides.
  EXPECT_NEAR(out[0], 0.6f, 1e-6f);
  EXPECT_NEAR(out[1], 0.6f, 1e-6f);

  // The ten mixed frames already took 0.01 s, so this puts all three voices at 0.31 s, past the
  // end of a. The next step brings them to 0.51 s, past the end of b but not of c.
  mixer.Advance(0.3);
  EXPECT_FALSE(mixer.IsPlaying(a));
  EXPECT_TRUE(mixer.IsPlaying(b));
  mixer.Advance(0.2);
  EXPECT_EQ(mixer.PlayingCount(), 1);
  EXPECT_TRUE(mixer.IsPlaying(c));

  ASSERT_EQ(mixer.Played().size(), 3u);
  EXPECT_EQ(mixer.Played()[0].clipName, "a");
  EXPECT_EQ(mixer.Played()[2].clipName, "c");
  EXPECT_LT(mixer.Played()[0].sequence, mixer.Played()[2].sequence);
}

TEST(AudioMixer, ALongRunKeepsTheLatestPlays) {
  AudioMixer mixer;
  const auto clip = ConstantClip("cue", 0.01, 0.1f);
  // Each cue of 0.01 s ends within the 0.02 s step that follows it. Sequence numbers start at 1,
  // so five plays more than are kept push out 1 to 5 and leave 6 as the oldest.
  for (size_t i = 0; i < AudioMixer::RECORDS_KEPT + 5; ++i) {
    mixer.PlayOneShot(clip);
    mixer.Advance(0.02);
  }
  ASSERT_EQ(mixer.Played().size(), AudioMixer::RECORDS_KEPT);
  EXPECT_EQ(mixer.Played().front().sequence, 6u);
  EXPECT_EQ(mixer.Played().back().sequence, AudioMixer::RECORDS_KEPT + 5);
}

TEST(AudioMixer, FinishedVoiceIsNotPlayingAndPlaysAgain) {
  AudioMixer mixer;
  const AudioVoiceHandle voice = mixer.CreateVoice();
  mixer.SetClip(voice, ConstantClip("cue", 0.5, 0.5f));
  mixer.Play(voice);
  mixer.Advance(0.6);
  EXPECT_FALSE(mixer.IsPlaying(voice));
  // A voice that ran out goes back to the start of its clip, so its time is 0 and not the clip's
  // length, and the next Play needs no SetTime.
  EXPECT_DOUBLE_EQ(mixer.Time(voice), 0.0);

  mixer.Play(voice);
  mixer.Advance(0.25);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  EXPECT_NEAR(mixer.Time(voice), 0.25, 1e-9);
}

TEST(AudioMixer, FinishedOneShotIsRecycledAndItsOldHandleGoesStale) {
  AudioMixer mixer;
  const AudioVoiceHandle first = mixer.PlayOneShot(ConstantClip("first", 0.1, 0.5f));
  mixer.Advance(0.2);
  const AudioVoiceHandle second = mixer.PlayOneShot(ConstantClip("second", 1.0, 0.5f));
  // The new sound took over the finished voice's place, so both handles have the same index. The
  // index alone therefore cannot tell whether a handle is still valid, and Stop with the old one
  // must leave the new sound alone.
  EXPECT_EQ(second.index, first.index);

  mixer.Stop(first);
  EXPECT_FALSE(mixer.IsPlaying(first));
  EXPECT_TRUE(mixer.IsPlaying(second));
}

TEST(AudioMixer, LoopingVoiceStaysBusyUntilStopped) {
  AudioMixer mixer;
  const AudioVoiceHandle voice = mixer.CreateVoice();
  mixer.SetClip(voice, ConstantClip("loop", 0.5, 0.5f));
  mixer.SetLoop(voice, true);
  mixer.Play(voice);
  // Each step is exactly one clip length, so the voice lands right on the wrap point every time;
  // the 0.1 s after that must then read as 0.1.
  for (int i = 0; i < 10; ++i) mixer.Advance(0.5);
  mixer.Advance(0.1);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  EXPECT_NEAR(mixer.Time(voice), 0.1, 1e-9);

  mixer.Stop(voice);
  EXPECT_FALSE(mixer.IsPlaying(voice));
  EXPECT_DOUBLE_EQ(mixer.Time(voice), 0.0);
}

TEST(AudioMixer, StartsAtAFractionOfTheClip) {
  struct Case {
    double fraction;
    double advance;
    bool playingAfter;
  };
  const Case cases[] = {
      {0.0, 0.9, true}, {0.25, 0.7, true}, {0.25, 0.8, false}, {0.5, 0.4, true}, {0.9, 0.11, false},
  };
  const AudioClipPtr ramp = RampClip(1.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fraction " << c.fraction << ", advance " << c.advance);
    AudioMixer mixer;
    const AudioVoiceHandle voice = mixer.CreateVoice();
    mixer.SetClip(voice, ramp);
    // Play starts from the time set here and does not rewind to zero.
    mixer.SetTime(voice, c.fraction * ramp->Length());
    mixer.Play(voice);
    const std::vector<float> out = MixFrames(mixer, 1, CLIP_RATE);
    // The first mixed frame shows the starting place: a fraction of 0.25 reads the ramp at 0.5 *
    // 0.25 = 0.125.
    EXPECT_NEAR(out[0], 0.5 * c.fraction, 1e-3);
    // The mixed frame already used up a millisecond, so it is taken off here. From 0.25, advancing
    // 0.7 ends at 0.95 s and still plays, while 0.8 would reach 1.05 s and has ended.
    mixer.Advance(c.advance - 0.001);
    EXPECT_EQ(mixer.IsPlaying(voice), c.playingAfter);
  }
}

TEST(AudioMixer, MixAndAdvanceReachTheSameState) {
  struct Setup {
    double clipSeconds;
    bool loop;
    float pitch;
    double startTime;
  };
  const Setup setups[] = {
      {0.4, true, 1.5f, 0.0},   // wraps several times
      {0.5, false, 1.0f, 0.0},  // ends part-way
      {2.0, false, 0.5f, 0.3},  // still going
      {0.3, false, 2.0f, 0.1},  // ends early
  };
  AudioMixer mixed;
  AudioMixer advanced;
  std::vector<AudioVoiceHandle> handles;
  for (const Setup& s : setups) {
    const AudioClipPtr clip = ConstantClip("clip", s.clipSeconds, 0.1f);
    for (AudioMixer* mixer : {&mixed, &advanced}) {
      const AudioVoiceHandle voice = mixer->CreateVoice();
      mixer->SetClip(voice, clip);
      mixer->SetLoop(voice, s.loop);
      mixer->SetPitch(voice, s.pitch);
      mixer->SetTime(voice, s.startTime);
      mixer->Play(voice);
      // Only the first mixer's handles are kept, yet they are used on both below. That works
      // because both mixers create their voices in the same order and give out equal handles, so
      // the calls in this loop must stay the same for both.
      if (mixer == &mixed) handles.push_back(voice);
    }
  }

  std::vector<float> block(2 * 480);
  // 75 blocks of 480 frames at 48000 a second make 0.75 s, the same as the two Advance calls. The
  // looping voice covers 0.75 * 1.5 = 1.125 s of its 0.4 s clip, so it wraps twice and stands at
  // 0.325 s.
  for (int i = 0; i < 75; ++i) mixed.Mix(block.data(), 480, 48000);
  advanced.Advance(0.5);
  advanced.Advance(0.25);

  for (size_t i = 0; i < handles.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "voice " << i);
    EXPECT_EQ(mixed.IsPlaying(handles[i]), advanced.IsPlaying(handles[i]));
    EXPECT_NEAR(mixed.Time(handles[i]), advanced.Time(handles[i]), 1e-9);
  }
  EXPECT_TRUE(mixed.IsPlaying(handles[0]));
  EXPECT_FALSE(mixed.IsPlaying(handles[1]));
  EXPECT_NEAR(mixed.Time(handles[2]), 0.3 + 0.75 * 0.5, 1e-9);
}

TEST(AudioMixer, PitchScalesPlaybackSpeed) {
  AudioMixer mixer;
  const AudioVoiceHandle voice = mixer.CreateVoice();
  mixer.SetClip(voice, ConstantClip("cue", 1.0, 0.5f));
  mixer.SetPitch(voice, 2.0f);
  mixer.Play(voice);
  mixer.Advance(0.25);
  EXPECT_NEAR(mixer.Time(voice), 0.5, 1e-9);
  // At double speed this adds 0.52 s to the 0.5 s already played, which is past the end of the
  // one-second clip.
  mixer.Advance(0.26);
  EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(AudioMixer, MasterVolumeAndMute) {
  AudioMixer mixer;
  const AudioVoiceHandle voice = mixer.PlayOneShot(ConstantClip("cue", 1.0, 0.5f), 0.8f);
  mixer.SetMasterVolume(0.5f);
  // Sample value, the sound's own volume and master volume multiply: 0.5 * 0.8 * 0.5 = 0.2.
  EXPECT_NEAR(MixFrames(mixer, 1, CLIP_RATE)[0], 0.2f, 1e-6f);

  mixer.SetMuted(true);
  const double before = mixer.Time(voice);
  // 100 frames at 1000 a second take 0.1 s; out[199] is the right sample of the last frame.
  const std::vector<float> out = MixFrames(mixer, 100, CLIP_RATE);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[199], 0.0f);
  EXPECT_NEAR(mixer.Time(voice), before + 0.1, 1e-9);  // a muted voice keeps its place
}

TEST(AudioMixer, LoudSumIsLimitedBelowFullScale) {
  AudioMixer mixer;
  for (int i = 0; i < 4; ++i) mixer.PlayOneShot(ConstantClip("loud", 1.0, 0.9f));
  // The plain sum would be 4 * 0.9 = 3.6. The limiter must bring it under 1 and still leave it
  // loud.
  const float value = MixFrames(mixer, 1, CLIP_RATE)[0];
  EXPECT_LT(value, 1.0f);
  EXPECT_GT(value, 0.9f);
}

TEST(AudioMixer, NonLoopingVoiceFallsSilentWithinTheBlockItEnds) {
  AudioMixer mixer;
  mixer.PlayOneShot(ConstantClip("short", 0.005, 0.5f));
  const std::vector<float> out = MixFrames(mixer, 10, CLIP_RATE);
  // The clip has five samples, so frame 3 lies inside it and frame 6 after its end. The rest of
  // the block must be written as zeros, not left as it was.
  EXPECT_NEAR(out[2 * 3], 0.5f, 1e-6f);
  EXPECT_EQ(out[2 * 6], 0.0f);
  EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST(AudioMixer, StaleOrEmptyVoicesAreIgnored) {
  AudioMixer mixer;
  const AudioVoiceHandle voice = mixer.CreateVoice();
  mixer.Play(voice);  // no clip yet
  EXPECT_FALSE(mixer.IsPlaying(voice));
  EXPECT_TRUE(mixer.Played().empty());

  mixer.SetClip(voice, ConstantClip("cue", 1.0, 0.5f));
  mixer.DestroyVoice(voice);
  EXPECT_FALSE(mixer.Exists(voice));
  // Calls with the handle of a destroyed voice do nothing, and so does asking about an empty
  // handle; playing no clip gives back a null handle.
  mixer.Play(voice);
  EXPECT_FALSE(mixer.IsPlaying(voice));
  EXPECT_FALSE(mixer.IsPlaying(AudioVoiceHandle{}));
  EXPECT_TRUE(mixer.PlayOneShot(nullptr).IsNull());
}

TEST(AudioMixer, PauseAllHoldsEveryPlayingVoiceWhereItIsUntilResumed) {
  AudioMixer mixer;
  const AudioVoiceHandle music = mixer.CreateVoice();
  mixer.SetClip(music, ConstantClip("music", 1.0, 0.25f));
  mixer.SetLoop(music, true);
  mixer.Play(music);
  const AudioVoiceHandle cue = mixer.PlayOneShot(ConstantClip("cue", 0.5, 0.25f));
  mixer.Advance(0.2);

  mixer.PauseAll();
  EXPECT_TRUE(mixer.PausedAll());
  EXPECT_TRUE(mixer.IsPlaying(music)) << "held, not stopped";
  EXPECT_EQ(MixFrames(mixer, 10, CLIP_RATE)[0], 0.0f) << "held voices are silent";
  mixer.Advance(5.0);
  EXPECT_NEAR(mixer.Time(music), 0.2, 1e-9) << "and keep their place";
  EXPECT_NEAR(mixer.Time(cue), 0.2, 1e-9);

  const AudioVoiceHandle click = mixer.PlayOneShot(ConstantClip("click", 0.05, 0.5f));
  // The hold falls on the voices that were playing when PauseAll was called, not on the mixer as a
  // whole. The value is the click's 0.5 alone, so the held music and cue add nothing to it.
  EXPECT_NEAR(MixFrames(mixer, 1, CLIP_RATE)[0], 0.5f, 1e-6f) << "a sound started during the pause plays";
  EXPECT_NE(click, cue) << "a held one-shot is not taken for a new sound";

  mixer.Stop(cue);
  mixer.ResumeAll();
  EXPECT_FALSE(mixer.PausedAll());
  EXPECT_FALSE(mixer.IsPlaying(cue)) << "stopped while held stays stopped";
  // Only this 0.1 s counts after the 0.2 s played before the pause; the five seconds advanced
  // during the hold are not caught up.
  mixer.Advance(0.1);
  EXPECT_NEAR(mixer.Time(music), 0.3, 1e-9) << "resumed from where it was held";
}

TEST(AudioMixer, ARunsSummaryCountsEveryKindOfSoundPlayed) {
  AudioMixer mixer;
  EXPECT_EQ(mixer.PlaySummary(), "Sounds played: 0 kinds in 0 plays ()");
  const auto stitch = ConstantClip("Stitch", 0.01, 0.1f);
  for (int i = 0; i < 4; ++i) mixer.PlayOneShot(stitch);
  mixer.PlayOneShot(ConstantClip("Coin", 0.01, 0.1f));
  // Plays are counted by clip name and listed in name order, so Coin comes first although Stitch
  // was played first.
  EXPECT_EQ(mixer.PlaySummary(), "Sounds played: 2 kinds in 5 plays (Coin 1, Stitch 4)");
  mixer.ClearPlayed();
  EXPECT_TRUE(mixer.PlayCounts().empty());
}

}  // namespace
}  // namespace engine

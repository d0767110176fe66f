#pragma once
#include "engine/audio/AudioClip.h"

namespace engine {

// The playback state of one sound: which clip, where in it, how loud and how fast.
// `time` is in clip seconds; pitch 2 plays twice as fast (and an octave up).
struct AudioVoice {
  AudioClipPtr clip;
  bool loop = false;
  double time = 0.0;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool playing = false;

  // Moves the playhead by `seconds` of real time. A voice that does not loop stops at the end of
  // its clip and rewinds to 0; a looping voice wraps.
  void Advance(double seconds);
  // Adds `frames` stereo frames of this voice, scaled by `gain`, into `stereoOut` without changing
  // the voice. Call Advance with the same span afterwards.
  void Render(float* stereoOut, int frames, int sampleRate, float gain) const;
};

}  // namespace engine

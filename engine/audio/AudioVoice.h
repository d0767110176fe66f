#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStream.h"

namespace engine {

// The playback state of one sound: which clip (or stream), where in it, how loud and how fast.
// `time` is in clip seconds; pitch 2 plays twice as fast (and an octave up). A stream keeps its
// own place and ignores time and pitch.
struct AudioVoice {
  AudioClipPtr clip;
  std::shared_ptr<AudioStream> stream;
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
  // Mix's step for one voice: renders (when audible) and advances by the same span.
  void RenderAndAdvance(float* stereoOut, int frames, int sampleRate, float gain, bool audible);
};

}  // namespace engine

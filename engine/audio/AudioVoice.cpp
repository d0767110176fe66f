/*
 * Moves a clip's playhead and adds its mono samples to both stereo channels. Render leaves the
 * time alone, so RenderAndAdvance calls Advance after it with the same span. A stream does both in
 * its own Render.
 */
#include "engine/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A negative pitch counts as 0, which holds the playhead still.
double PlaybackRate(float pitch) { return std::max(0.0, static_cast<double>(pitch)); }

}  // namespace

void AudioVoice::Advance(double seconds) {
  if (!playing) return;
  if (stream) {
    stream->Skip(seconds);
    if (stream->Finished()) playing = false;
    return;
  }
  const double length = clip ? clip->Length() : 0.0;
  if (length <= 0.0) {
    playing = false;
    time = 0.0;
    return;
  }
  time += seconds * PlaybackRate(pitch);
  if (time < length) return;
  if (loop) {
    // The overshoot is kept: 2.5 s in a 2 s clip becomes 0.5.
    time = std::fmod(time, length);
  } else {
    playing = false;
    time = 0.0;
  }
}

void AudioVoice::Render(float* stereoOut, int frames, int sampleRate, float gain) const {
  if (!playing || !clip || clip->samples.empty() || sampleRate <= 0) return;
  const std::vector<float>& samples = clip->samples;
  const size_t count = samples.size();
  const double end = static_cast<double>(count);
  // Clip samples per output frame: pitch 2 with a 24000 Hz clip at 48000 Hz gives 1.
  const double step = PlaybackRate(pitch) * clip->sampleRate / sampleRate;
  const float level = volume * gain;
  double position = time * clip->sampleRate;

  for (int frame = 0; frame < frames; ++frame) {
    if (position >= end) {
      if (!loop) return;
      position = std::fmod(position, end);
    }
    const size_t index = static_cast<size_t>(position);
    const float fraction = static_cast<float>(position - static_cast<double>(index));
    const float current = samples[index];
    // The last sample blends into the first when looping, which joins the ends, and otherwise into
    // silence.
    const float next = index + 1 < count ? samples[index + 1] : (loop ? samples[0] : 0.0f);
    const float value = (current + (next - current) * fraction) * level;
    stereoOut[2 * frame] += value;
    stereoOut[2 * frame + 1] += value;
    position += step;
  }
}

void AudioVoice::RenderAndAdvance(float* stereoOut, int frames, int sampleRate, float gain, bool audible) {
  // An inaudible stream is moved by Advance through Skip; an audible one must not be, or it would
  // move twice.
  if (!stream || !audible) {
    if (audible) Render(stereoOut, frames, sampleRate, gain);
    Advance(static_cast<double>(frames) / sampleRate);
    return;
  }
  stream->Render(stereoOut, frames, sampleRate, volume * gain);
  if (stream->Finished()) playing = false;
}

}  // namespace engine

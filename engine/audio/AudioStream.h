#pragma once
#include <string>

namespace engine {

// A sound made while it plays, for what is too long to keep as a clip (music). The mixer calls
// Render on the sound device's thread and Skip where no device pulls samples; nothing else of a
// stream may change while a voice holds it, apart from what it guards itself.
class AudioStream {
 public:
  virtual ~AudioStream() = default;

  virtual const std::string& Name() const = 0;
  // Adds `frames` stereo frames, scaled by `gain`, into `stereoOut` and moves on by that span.
  virtual void Render(float* stereoOut, int frames, int sampleRate, float gain) = 0;
  // Moves on by `seconds` without producing samples.
  virtual void Skip(double seconds) = 0;
  // True once the stream has nothing more to play; its voice then stops.
  virtual bool Finished() const = 0;
};

}  // namespace engine

#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// How much the renderer spends on a frame, in steps. Low is the path for software GL and slow phones:
// the scene goes straight to the screen (a software rasteriser pays for any full-screen pass as much
// as for the scene itself), with a smaller shadow map read once per pixel and redrawn less often.
// Medium smooths the edges in a pass after the scene; High multisamples and softens the shadows.
enum class ERenderQuality { Low, Medium, High };

struct RenderQualitySettings {
  int samples = 0;             // multisampling of the scene; 0: none
  bool edgeSmoothing = false;  // the post-process anti-aliasing pass, where multisampling is too dear
  int shadowMapSize = 1024;
  bool softShadows = false;  // four filtered shadow lookups instead of one
  // While casters keep moving, the shadow map is redrawn every this many frames (a first move after
  // stillness, and a jump of the light's box, redraw it at once).
  int shadowInterval = 1;
};

RenderQualitySettings SettingsFor(ERenderQuality quality);
std::string ToString(ERenderQuality quality);
// "low", "medium" or "high"; nothing for any other text.
std::optional<ERenderQuality> ParseRenderQuality(std::string_view text);
// The starting guess from the GL renderer's name: software rasterisers start low.
ERenderQuality GuessQuality(std::string_view glRenderer);

// Picks the quality from measured frame times: a long run of slow frames steps down, a long run of
// fast ones steps back up. Windows only; offscreen runs keep their quality so pictures repeat.
class QualityGovernor {
 public:
  static constexpr int WINDOW = 90;        // frames judged together
  static constexpr double SLOW_MS = 22.0;  // median above this: one step down
  static constexpr double FAST_MS = 7.0;   // median below this: one step up
  static constexpr int MAX_CHANGES = 3;    // never flip back and forth for ever

  explicit QualityGovernor(ERenderQuality start) : quality_(start) {}
  // Records one frame's time; true when the quality changed.
  bool Record(double frameMs);
  ERenderQuality Quality() const { return quality_; }

 private:
  ERenderQuality quality_;
  double times_[WINDOW] = {};
  int count_ = 0;
  int changes_ = 0;
};

}  // namespace platform

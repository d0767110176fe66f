#include "platform/RenderQuality.h"

#include <algorithm>
#include <array>

namespace platform {

RenderQualitySettings SettingsFor(ERenderQuality quality) {
  if (quality == ERenderQuality::High) return {4, false, 2048, true, 1};
  return {0, true, 1024, false, 3};
}

std::string ToString(ERenderQuality quality) { return quality == ERenderQuality::High ? "high" : "low"; }

std::optional<ERenderQuality> ParseRenderQuality(std::string_view text) {
  if (text == "low") return ERenderQuality::Low;
  if (text == "high") return ERenderQuality::High;
  return std::nullopt;
}

ERenderQuality GuessQuality(std::string_view glRenderer) {
  constexpr std::array<std::string_view, 4> kSoftware{"llvmpipe", "softpipe", "SwiftShader", "Software"};
  for (std::string_view name : kSoftware)
    if (glRenderer.find(name) != std::string_view::npos) return ERenderQuality::Low;
  return ERenderQuality::High;
}

bool QualityGovernor::Record(double frameMs) {
  times_[count_++] = frameMs;
  if (count_ < WINDOW) return false;
  count_ = 0;
  if (changes_ >= MAX_CHANGES) return false;
  std::nth_element(times_, times_ + WINDOW / 2, times_ + WINDOW);
  const double median = times_[WINDOW / 2];
  const ERenderQuality before = quality_;
  if (quality_ == ERenderQuality::High && median > SLOW_MS) quality_ = ERenderQuality::Low;
  else if (quality_ == ERenderQuality::Low && median < FAST_MS) quality_ = ERenderQuality::High;
  if (quality_ == before) return false;
  ++changes_;
  return true;
}

}  // namespace platform

/*
 * Holds the settings of each render quality in one table and decides which quality to use.
 * GuessQuality picks a level from the renderer's name, and QualityGovernor then moves a level up
 * or down from measured frame times. SettingsFor, ToString and parsing all read the same table.
 */
#include "platform/RenderQuality.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

struct QualityStep {
  ERenderQuality quality;
  std::string_view name;
  RenderQualitySettings settings;
};

// Rows must follow the enum order, because StepOf indexes by the enum value and the governor steps
// through it by one.
constexpr std::array<QualityStep, 3> kSteps{{
    {ERenderQuality::Low, "low", {0, false, 1024, false, 3}},
    {ERenderQuality::Medium, "medium", {0, true, 2048, false, 1}},
    {ERenderQuality::High, "high", {4, false, 2048, true, 1}},
}};

const QualityStep& StepOf(ERenderQuality quality) { return kSteps[static_cast<size_t>(quality)]; }

}  // namespace

RenderQualitySettings SettingsFor(ERenderQuality quality) { return StepOf(quality).settings; }

std::string ToString(ERenderQuality quality) { return std::string(StepOf(quality).name); }

std::optional<ERenderQuality> ParseRenderQuality(std::string_view text) {
  for (const QualityStep& step : kSteps)
    if (text == step.name) return step.quality;
  return std::nullopt;
}

ERenderQuality GuessQuality(std::string_view glRenderer) {
  // A case-sensitive substring search, so a longer name such as "llvmpipe (LLVM)" matches too.
  // Medium is never guessed; it is reached only by stepping or by request.
  constexpr std::array<std::string_view, 4> kSoftware{"llvmpipe", "softpipe", "SwiftShader", "Software"};
  for (std::string_view name : kSoftware)
    if (glRenderer.find(name) != std::string_view::npos) return ERenderQuality::Low;
  return ERenderQuality::High;
}

bool QualityGovernor::Record(double frameMs) {
  times_[count_++] = frameMs;
  if (count_ < WINDOW) return false;
  // Windows do not overlap: each verdict needs 90 new frames.
  count_ = 0;
  if (changes_ >= MAX_CHANGES) return false;
  // The median ignores a few spikes: index 45 of 90 exceeds SLOW_MS only when at least 45 frames
  // do. The reordering does no harm, as the next window overwrites the whole array.
  std::nth_element(times_, times_ + WINDOW / 2, times_ + WINDOW);
  const double median = times_[WINDOW / 2];
  const ERenderQuality before = quality_;
  const int step = static_cast<int>(quality_);
  // A median from 7 to 22 ms changes nothing, and neither does a slow one at Low or a fast one at
  // High.
  if (median > SLOW_MS && step > 0) quality_ = static_cast<ERenderQuality>(step - 1);
  else if (median < FAST_MS && step + 1 < static_cast<int>(kSteps.size()))
    quality_ = static_cast<ERenderQuality>(step + 1);
  if (quality_ == before) return false;
  ++changes_;
  return true;
}

}  // namespace platform

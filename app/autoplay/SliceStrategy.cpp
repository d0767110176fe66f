/*
 * Opens the cuts of a Slice one after another, spreading each stroke over two passes of Play. The
 * first pass presses where the cut has got to and waits; a later one, with the finger down and
 * everything still again, hands the finger the whole drag and the lift at once. The cut that was
 * pressed on is remembered, so a change of cut can end the stroke early. The number of strokes on
 * that cut chooses the path: the guide for the first, a straight line for those after it.
 */
#include "app/autoplay/SliceStrategy.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "app/autoplay/StrokePlanner.h"
#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "game/level/Fruit.h"
#include "game/operations/cutting/ScalpelController.h"
#include "game/operations/cutting/Slice.h"
#include "game/tools/GuideLine.h"
#include "game/tools/ToolManager.h"

namespace app {

using Orvanta::Slice;
using Orvanta::OperationTools::ScalpelController;

void SliceStrategy::Begin() {
  scalpelStill.Reset();
  cameraStill.Reset();
  stroking = false;
  strokeCut = -1;
  strokes = 0;
  cutStrokes = 0;
}

namespace {

// The guide of `cut` as the screen shows it, from the point `from` (0 its start, 1 its end) on.
std::vector<engine::Vec2> GuideFrom(const ScreenReader& screen, const Slice::Sliceable& cut, float from) {
  // Comes back empty without a guide, renderer or mesh, and samples behind the camera are left
  // out, so the caller has to check the number of points.
  std::vector<engine::Vec2> points;
  const Orvanta::GuideLine* line = cut.guideLine.Get();
  const engine::MeshRenderer* strip = line ? line->GetMeshRenderer() : nullptr;
  if (!strip || !strip->mesh) return points;
  const std::vector<engine::Vec3>& positions = strip->mesh->positions;
  const size_t samples = positions.size() / 3;  // three across, the middle one on the line
  for (size_t k = 0; k < samples; ++k) {
    // Samples are placed by their index, not by length: with 5 samples and `from` at 0.5 the
    // fractions are 0, 0.25, 0.5, 0.75 and 1, and the last three are kept. The test for more than
    // one sample avoids dividing by zero.
    if (samples > 1 && static_cast<float>(k) / static_cast<float>(samples - 1) < from) continue;
    if (const std::optional<engine::Vec2> p = screen.ToScreen(strip->transform.TransformPoint(positions[3 * k + 1])))
      points.push_back(*p);
  }
  return points;
}

}  // namespace

void SliceStrategy::Play(BotContext& context, Orvanta::Operation& operation) {
  Slice* slice = dynamic_cast<Slice*>(&operation);
  if (!slice) {
    context.Fail("the Slice stage is played by something that is not a Slice");
    return;
  }
  const Orvanta::ToolManager* tools = Orvanta::ToolManager::instance.Get();
  const ScalpelController* scalpel = tools ? tools->scalpelController.Get() : nullptr;
  const engine::Camera* camera = context.screen.MainCamera();
  if (!scalpel || !camera) {
    context.See(scalpel ? "no main camera" : "no scalpel on the tray");
    return;
  }
  const Slice::Sliceable& cut = slice->CurrentSliceable();
  const int cutIndex = slice->CurrentSliceableIndex();
  const Orvanta::Fruit* fruit = slice->GetOwner();
  const engine::SkinnedMeshRenderer* body = fruit ? fruit->fruitSkinnedMesh.Get() : nullptr;
  // Without a body the cut counts as fully closed, so the travel below is planned for its whole
  // opening.
  const float weight = body ? body->GetBlendShapeWeight(cut.blendShapeIndex) : 0.0f;
  // Both watches are fed before the returns below, so stillness is also measured while the finger
  // is busy.
  const float toolStill = scalpelStill.Update(scalpel->transform.Position(), context.now);
  const float viewStill = cameraStill.Update(camera->transform.Position(), camera->transform.Forward(), context.now);

  char seen[200];
  std::snprintf(seen, sizeof seen, "cut %d of %zu open %.0f, scalpel %s%s, %d strokes, finger %s", cutIndex + 1,
                slice->sliceables.size(), weight, scalpel->IsActive() ? "hovering" : "away",
                scalpel->IsReadyToRay() ? " and cutting" : "", strokes, context.finger.IsDown() ? "down" : "up");
  context.See(seen);

  // The stage moved on under the finger: lift now, a new cut needs a new press.
  if (stroking && context.finger.IsDown() &&
      (cutIndex != strokeCut || !slice->IsStarted() || weight >= Slice::OPEN_WEIGHT)) {
    // Decided before the idle test, because the drag is handed over in one go and would otherwise
    // run on into the next cut.
    context.finger.Abort();
    return;
  }
  if (!context.finger.IsIdle()) return;
  if (!context.finger.IsDown()) stroking = false;
  // This holds for the second pass too: after the press, the blade and the view must come to rest
  // again before the drag is planned.
  if (!slice->IsStarted() || !scalpel->IsActive() || toolStill < SETTLE_SECONDS || viewStill < SETTLE_SECONDS) return;

  // A cut with no axis set is treated as running along Z; Y is the one that fails.
  const Orvanta::EDragAxis axis = cut.axis == Orvanta::EDragAxis::None ? Orvanta::EDragAxis::Z : cut.axis;
  if (axis != Orvanta::EDragAxis::X && axis != Orvanta::EDragAxis::Z) {
    context.Fail("cut " + std::to_string(cutIndex + 1) + " runs along Y, which no drag can open");
    return;
  }
  // Steps are read on the horizontal plane through the point where the blade touches the skin.
  const engine::Vec3 from = slice->CurrentPoint();
  const engine::Vec3 direction =
      axis == Orvanta::EDragAxis::X ? engine::Vec3(1.0f, 0.0f, 0.0f) : engine::Vec3(0.0f, 0.0f, -1.0f);
  // The weight still missing is turned into world units. With 40 missing and a unit of 0.005 the
  // travel is 40 * 0.005 * 1.2 + 0.02 = 0.26. A cut that is partly open gets a shorter drag.
  const float travel = (Slice::OPEN_WEIGHT - weight) * slice->BlendShapeDistanceUnit() * OVERSHOOT + EXTRA_TRAVEL;
  // Planned on both passes: the first uses only its start, for the press, and the second may use
  // the entire line.
  const std::optional<Stroke> stroke = StrokePlanner::Plan(context.screen, from, from + direction * travel);
  if (!stroke) {
    context.Fail("the start of cut " + std::to_string(cutIndex + 1) + " is not on the screen");
    return;
  }
  if (!context.finger.IsDown()) {
    // The drag is planned once the blade is down, from what the screen shows then.
    if (cutIndex != strokeCut) cutStrokes = 0;
    context.finger.Press(stroke->from);
    context.finger.Wait(ScalpelController::DESCENT_TIME + DESCENT_MARGIN);
    stroking = true;
    strokeCut = cutIndex;
    ++strokes;
    ++cutStrokes;
    return;
  }
  const std::vector<engine::Vec2> guide = GuideFrom(context.screen, cut, weight / Slice::FULL_WEIGHT);
  // The count is 1 only during the first stroke on this cut. Fewer than two visible guide points
  // give no direction to trace, so that case takes the straight drag as well.
  if (cutStrokes == 1 && guide.size() >= 2) {
    for (const engine::Vec2& point : guide) context.finger.MoveTo(point);
    const engine::Vec2 last = guide.back() - guide[guide.size() - 2];
    // Carries on in the direction of the last segment: a segment of (3, 4) has length 5 and adds
    // (7.2, 9.6), which is 12 pixels. Two equal end points have no direction and add nothing.
    if (glm::length(last) > 0.0f) context.finger.MoveTo(guide.back() + glm::normalize(last) * PAST_THE_END);
  } else {
    context.finger.MoveTo(stroke->from);
    context.finger.MoveTo(stroke->to);
  }
  // The pauses and the lift follow the moves in order. If the cut is still not open afterwards, a
  // later pass finds the finger up and presses again, with the stroke count at 2 or more.
  context.finger.Wait(0.1f);
  context.finger.Release();
  context.finger.Wait(0.2f);
}

}  // namespace app

/*
 * Turns drag distance into closing weight: OnDrag lowers the wound's blend shape, moves the
 * thread's shape by the same step, and from the resulting progress makes stitches and redraws the
 * running thread. A closed wound either completes the stage or leads through InitNewStitch to the
 * next entry of `stitches`. TakeStitch copies that entry and derives the drag unit and stitch
 * places from it, so it has to run before ShowThread and before a drag is taken. Controller events
 * are added and removed only in HookController.
 */
#include "game/operations/cutting/Stitching.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/Renderer.h"
#include "game/feedback/AudioManager.h"
#include "game/level/Fruit.h"
#include "game/operations/cutting/StitchController.h"
#include "game/operations/cutting/StitchNeedle.h"
#include "game/ui/SwipeTutorial.h"

namespace Orvanta {

namespace {

constexpr const char* OPACITY = "_Opacity";
constexpr float SAME_POINT = 1e-6f;

// The part of `path` that is `fraction` of its length long, ending at an interpolated tip.
std::vector<engine::Vec3> PathPrefix(const std::vector<engine::Vec3>& path, float fraction) {
  if (fraction <= 0.0f || path.size() < 2) return {};
  if (fraction >= 1.0f) return path;
  float total = 0.0f;
  for (size_t i = 1; i < path.size(); ++i) total += glm::distance(path[i - 1], path[i]);
  // For points at 0, 4 and 10 on a line and a fraction of 0.7 the target is 7. The first segment
  // is taken whole, which makes walked 4, and the tip then lies (7 - 4) / 6 = 0.5 of the way along
  // the second.
  const float target = fraction * total;
  std::vector<engine::Vec3> points{path.front()};
  float walked = 0.0f;
  for (size_t i = 1; i < path.size(); ++i) {
    const float segment = glm::distance(path[i - 1], path[i]);
    if (walked + segment >= target) {
      // When all points coincide the total is 0 and the division would be 0 / 0. The result is
      // then the first point alone, which DrawThreadLine treats as no line.
      if (segment > 0.0f) points.push_back(glm::mix(path[i - 1], path[i], (target - walked) / segment));
      break;
    }
    walked += segment;
    points.push_back(path[i]);
  }
  return points;
}

}  // namespace

Operation::SRules Stitching::Rules() const {
  return {.kind = KIND,
          .progressFaceAnimations = {{EFaceAnimName::Fever, 0}, {EFaceAnimName::Pain, 0}, {EFaceAnimName::Angry, 0}}};
}

void Stitching::OnPrepared(Fruit& fruit) {
  if (engine::SkinnedMeshRenderer* body = fruit.fruitSkinnedMesh.Get()) OpenWounds(*body);
}

bool Stitching::OnInitialised(Fruit& fruit) {
  stitchController = StitchController::instance;
  if (!stitchController) engine::Log::Warning("Stitching: no stitch controller in the scene");
  fruitSkinnedMesh = fruit.fruitSkinnedMesh;
  if (stitches.empty()) return false;  // nothing to close
  // A stage played again starts from its first wound, as every wound opens again.
  TakeStitch(0);
  if (engine::SkinnedMeshRenderer* body = fruitSkinnedMesh.Get()) OpenWounds(*body);
  ShowThread();
  needle = StitchNeedle::instance;
  if (StitchNeedle* tool = needle.Get(); tool && currentStitch.endPoint)
    tool->Bring(currentStitch.endPoint->Position());
  return true;
}

std::vector<float> Stitching::StitchPlaces(const Stitch& stitch) {
  const engine::Transform* start = stitch.startPoint.Get();
  const engine::Transform* end = stitch.endPoint.Get();
  const int component = StitchController::AxisComponent(stitch.axis == EDragAxis::None ? EDragAxis::Z : stitch.axis);
  // Without both end points, a usable axis or a measurable span there is no scale to place
  // stitches on, and the single place 1 makes one stitch at the closing.
  const float span = start && end && component >= 0 ? start->Position()[component] - end->Position()[component] : 0.0f;
  if (stitch.threadPath.empty() || std::abs(span) <= SAME_POINT) return {1.0f};
  const engine::MeshRenderer* line = stitch.threadLine.Get();
  std::vector<float> places;
  for (const engine::Vec3& point : stitch.threadPath) {
    // The path is in the line's own space while the end points are read in world space, so each
    // point is converted first. With the start at 2 and the end at -2 the span is 4, and a path
    // point at -1 gives (-1 + 2) / 4 = 0.25: its stitch is made when a quarter is closed.
    const engine::Vec3 world = line ? line->transform.TransformPoint(point) : point;
    places.push_back(std::clamp((world[component] - end->Position()[component]) / span, 0.0f, 1.0f));
  }
  // MakeStitchesUpTo only walks forward, so the places have to ascend. ShowKnot uses the same
  // index, which means the knots have to be listed in closing order.
  std::sort(places.begin(), places.end());
  return places;
}

// The index has to be within `stitches`; it is not checked here. The entry is copied, so the axis
// default below changes currentStitch and leaves the list as it was.
void Stitching::TakeStitch(int index) {
  currentStitchIndex = index;
  currentStitch = stitches[static_cast<size_t>(index)];
  if (currentStitch.axis == EDragAxis::None) currentStitch.axis = EDragAxis::Z;

  const int component = StitchController::AxisComponent(currentStitch.axis);
  const engine::Transform* start = currentStitch.startPoint.Get();
  const engine::Transform* end = currentStitch.endPoint.Get();
  const float span = start && end ? start->Position()[component] - end->Position()[component] : 0.0f;
  strokeDirection = std::abs(span) > SAME_POINT ? (span > 0.0f ? 1.0f : -1.0f) : 0.0f;
  const float speedFactor = currentStitch.speedFactor > 0.0f ? currentStitch.speedFactor : 1.0f;
  // The drag length that takes one point off the weight. A span of 0.5 at speed 1 gives 0.005, so
  // a drag of 0.05 closes 10 points; at speed 2 the unit is 0.0025 and the same drag closes 20.
  blendShapeDistanceUnit = std::abs(span) / OPEN_WEIGHT / speedFactor;
  if (StitchController* controller = stitchController.Get()) controller->Init(currentStitch.axis, strokeDirection);

  stitchMesh = currentStitch.stitchSkinnedMesh;
  if (engine::SkinnedMeshRenderer* thread = stitchMesh.Get()) {
    // With knots the thread mesh is not drawn, yet its blend shape still carries the progress that
    // ThreadProgress reads.
    thread->SetEnabled(currentStitch.knots.empty());
    thread->GetMaterial();  // its own copy, so that each thread fades on its own
  }
  for (const auto& knot : currentStitch.knots) {
    if (!knot) continue;
    // Hidden and back at weight 0, so that a knot grows again when the stage is replayed.
    knot->SetEnabled(false);
    knot->SetBlendShapeWeight(0, 0.0f);
  }
  threadLinePoints.clear();
  stitchPlaces = StitchPlaces(currentStitch);
  stitchesMade = 0;
}

void Stitching::OpenWounds(engine::SkinnedMeshRenderer& body) const {
  // Only the wounds: any other shape of the body is not this stage's to open.
  for (const Stitch& stitch : stitches) body.SetBlendShapeWeight(stitch.blendShapeIndex, OPEN_WEIGHT);
}

void Stitching::ShowThread() {
  engine::SkinnedMeshRenderer* thread = stitchMesh.Get();
  // Without a thread mesh there is no fade to wait for, so the wound takes drags at once.
  if (!thread) {
    OnThreadShown();
    return;
  }
  thread->SetBlendShapeWeight(0, currentStitch.isZeroClose ? OPEN_WEIGHT : 0.0f);
  thread->GetMaterial().SetFloat(OPACITY, 0.0f);
  // OnThreadShown, which turns the drags on, runs only when the fade ends. The callback goes
  // through a Ref and checks it, because the stage may be gone by then.
  threadFade =
      engine::DoFloat(*thread, OPACITY, 1.0f, THREAD_FADE_TIME).OnComplete([self = engine::Ref<Stitching>(this)] {
        if (Stitching* stitching = self.Get()) stitching->OnThreadShown();
      });
}

void Stitching::OnThreadShown() {
  isStarted = true;
  wantsTouches = true;
  wantsDrags = true;
  // If the stage is disabled at this moment nothing is hooked, but the two wishes stay set and
  // OnEnable hooks them later.
  HookController(IsActiveAndEnabled());
  engine::Transform* start = currentStitch.startPoint.Get();
  engine::Transform* end = currentStitch.endPoint.Get();
  if (UI::SwipeTutorial* hint = currentStitch.swipeTutorial.Get(); hint && start && end)
    hint->Enable(true, *start, *end);
}

void Stitching::InitNewStitch() {
  // Has to come before TakeStitch, which replaces currentStitch and with it the line and path
  // drawn here.
  DrawThreadLine(false);  // the finished wound's thread is tied off
  isStarted = false;
  // Only the drags pause until the new thread has faded in. The touch handlers stay hooked, so the
  // patient keeps reacting to the finger between wounds.
  wantsDrags = false;
  HookController(IsActiveAndEnabled());
  TakeStitch(currentStitchIndex + 1);
  if (engine::SkinnedMeshRenderer* body = fruitSkinnedMesh.Get())
    body->SetBlendShapeWeight(currentStitch.blendShapeIndex, OPEN_WEIGHT);
  ShowThread();
  if (StitchNeedle* tool = needle.Get(); tool && tool->IsOut() && currentStitch.endPoint)
    tool->Bring(currentStitch.endPoint->Position());  // on to where the next wound begins
}

void Stitching::OnTouchBegin() { PlayProgressAnimations(); }

void Stitching::OnTouchEnded() { PlayStartAnimations(); }

void Stitching::OnDrag(engine::Vec3 dragDistance) {
  if (!isStarted) return;
  if (UI::SwipeTutorial* hint = currentStitch.swipeTutorial.Get()) hint->Disable();
  engine::SkinnedMeshRenderer* body = fruitSkinnedMesh.Get();
  if (!body) return;
  engine::SkinnedMeshRenderer* thread = stitchMesh.Get();

  // Only the drag along the wound's axis counts, and its sign is dropped below: the stroke
  // direction was given to the controller in TakeStitch and is not tested here.
  const int component = StitchController::AxisComponent(currentStitch.axis);
  // A wound without length closes with the first step.
  const float step =
      blendShapeDistanceUnit > 0.0f ? std::abs(dragDistance[component]) / blendShapeDistanceUnit : OPEN_WEIGHT;
  float w = body->GetBlendShapeWeight(currentStitch.blendShapeIndex) - step;
  float t = thread ? thread->GetBlendShapeWeight(0) : 0.0f;
  t = std::clamp(currentStitch.isZeroClose ? t - step : t + step, 0.0f, OPEN_WEIGHT);
  // A step of 10 on a weight of 12 leaves 2, which is within CLOSED_WEIGHT: the wound goes to 0
  // and the thread jumps to its finished weight instead of stopping short.
  const bool closed = w <= CLOSED_WEIGHT;
  if (w <= 0.0f || closed) {
    w = 0.0f;
    t = FinishedThreadWeight();
  }
  // Both weights have to be written before the calls that follow, since ThreadProgress reads them
  // back from the meshes.
  body->SetBlendShapeWeight(currentStitch.blendShapeIndex, w);
  if (thread) thread->SetBlendShapeWeight(0, t);
  // Stitch places are at most 1, so passing 1 on closing makes every stitch still left.
  MakeStitchesUpTo(closed ? 1.0f : ThreadProgress());
  DrawThreadLine(!closed);
  if (!closed) return;

  if (currentStitchIndex + 1 >= static_cast<int>(stitches.size())) {
    Complete();
  } else {
    InitNewStitch();
  }
}

float Stitching::ThreadProgress() const {
  if (const engine::SkinnedMeshRenderer* thread = stitchMesh.Get()) {
    // Both thread directions come out as a rising 0 to 1: a weight of 25 reads as 0.25, and so
    // does 75 when isZeroClose is set. Without a thread mesh the body's own weight is used, where
    // 75 is also 0.25.
    const float t = thread->GetBlendShapeWeight(0) / OPEN_WEIGHT;
    return currentStitch.isZeroClose ? 1.0f - t : t;
  }
  if (const engine::SkinnedMeshRenderer* body = fruitSkinnedMesh.Get())
    return 1.0f - body->GetBlendShapeWeight(currentStitch.blendShapeIndex) / OPEN_WEIGHT;
  return 0.0f;
}

void Stitching::MakeStitchesUpTo(float progress) {
  // A loop, because one long drag can pass several places. With places 0, 0.5 and 1 and none made
  // yet, a progress of 0.6 makes two stitches at once and leaves the third for the closing.
  while (stitchesMade < static_cast<int>(stitchPlaces.size()) &&
         progress >= stitchPlaces[static_cast<size_t>(stitchesMade)]) {
    ShowKnot(stitchesMade);
    ++stitchesMade;
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayAudio(AudioType::Stitch, false);
    if (StitchNeedle* tool = needle.Get()) tool->Dip();
  }
}

void Stitching::ShowKnot(int index) {
  // A wound may have fewer knots than places, or none; its stitches still count, sound and dip the
  // needle.
  if (index >= static_cast<int>(currentStitch.knots.size())) return;
  engine::SkinnedMeshRenderer* knot = currentStitch.knots[static_cast<size_t>(index)].Get();
  if (!knot) return;
  knot->SetEnabled(true);
  engine::DoBlendShapeWeight(*knot, 0, OPEN_WEIGHT, KNOT_TIME).SetLink(*this);
}

void Stitching::HideStitches(const Stitch& stitch) {
  if (engine::SkinnedMeshRenderer* thread = stitch.stitchSkinnedMesh.Get()) thread->SetEnabled(false);
  if (engine::MeshRenderer* line = stitch.threadLine.Get()) line->SetEnabled(false);
  for (const auto& knot : stitch.knots)
    if (knot) knot->SetEnabled(false);
}

void Stitching::FollowFinger() {
  StitchNeedle* tool = needle.Get();
  const StitchController* controller = stitchController.Get();
  if (!tool || !tool->IsOut() || !controller || !controller->IsReadyToRay() || !controller->HasPointOnPatient()) return;
  // The needle moves first, so that the line drawn next ends at its new eye position. Drawing only
  // in OnDrag would leave the thread behind whenever the finger moves without closing anything.
  tool->Follow(controller->GetClickPosPrevious());
  if (isStarted) DrawThreadLine(true);
}

void Stitching::LateUpdate() {
  if (isInitialized) FollowFinger();
  HideReopenedStitches();
}

void Stitching::HideReopenedStitches() {
  const engine::SkinnedMeshRenderer* body = fruitSkinnedMesh.Get();
  if (!body) return;
  for (size_t i = 0; i < stitches.size(); ++i) {
    // While the stage is initialised only the wounds before the current one are checked, because
    // the current and later ones are meant to be open. Otherwise all of them are.
    if (isInitialized && static_cast<int>(i) >= currentStitchIndex) break;  // still being sewn
    const Stitch& stitch = stitches[i];
    if (body->GetBlendShapeWeight(stitch.blendShapeIndex) > CLOSED_WEIGHT) HideStitches(stitch);
  }
}

void Stitching::DrawThreadLine(bool toNeedle) {
  engine::MeshRenderer* line = currentStitch.threadLine.Get();
  if (!line || !threadMeshBuilder) return;
  std::vector<engine::Vec3> points = PathPrefix(currentStitch.threadPath, ThreadProgress());
  const StitchNeedle* tool = needle.Get();
  // The thread runs on to the needle only after the first stitch, which gives it a point to hang
  // from. The eye is converted into the line's space to match the path points.
  if (toNeedle && tool && tool->IsOut() && stitchesMade > 0 && !points.empty())
    points.push_back(line->transform.InverseTransformPoint(tool->EyePosition()));
  if (points == threadLinePoints) return;  // a resting finger builds nothing
  threadLinePoints = std::move(points);
  if (threadLinePoints.size() < 2) {
    line->SetEnabled(false);
    return;
  }
  auto mesh = std::make_shared<engine::Mesh>(threadMeshBuilder(threadLinePoints));
  mesh->version = (line->mesh ? line->mesh->version : 0) + 1;  // the renderer uploads on a new version
  line->mesh = std::move(mesh);
  line->SetEnabled(true);
}

void Stitching::OnCompleted() {
  // A fade ending after completion would call OnThreadShown and switch touches and drags on again.
  threadFade.Kill();
  if (StitchNeedle* tool = needle.Get()) tool->Return();
  if (StitchController* controller = stitchController.Get()) controller->Disable();
  wantsTouches = false;
  wantsDrags = false;
  HookController(false);
}

void Stitching::HookController(bool enabledNow) {
  StitchController* controller = stitchController.Get();
  if (!controller) {
    // With the controller gone its subscriptions are gone too; clearing the flags lets a later
    // controller be hooked from scratch.
    hookedTouches = hookedDrags = false;
    return;
  }
  const bool touches = wantsTouches && enabledNow;
  const bool drags = wantsDrags && enabledNow;
  // Comparing with what is already hooked makes repeated calls harmless: a handler is neither
  // added twice nor removed when it was not added.
  if (touches != hookedTouches) {
    if (touches) {
      controller->onTouchBegin.Add(this, &Stitching::OnTouchBegin);
      controller->onTouchEnded.Add(this, &Stitching::OnTouchEnded);
    } else {
      controller->onTouchBegin.Remove(this, &Stitching::OnTouchBegin);
      controller->onTouchEnded.Remove(this, &Stitching::OnTouchEnded);
    }
    hookedTouches = touches;
  }
  if (drags != hookedDrags) {
    if (drags) {
      controller->onDrag.Add(this, &Stitching::OnDrag);
    } else {
      controller->onDrag.Remove(this, &Stitching::OnDrag);
    }
    hookedDrags = drags;
  }
}

void Stitching::Start() {
  // Threads wait hidden for their wound; a stage already under way keeps the ones it showed.
  for (size_t i = 0; i < stitches.size(); ++i) {
    if (isInitialized && static_cast<int>(i) <= currentStitchIndex) continue;
    if (engine::SkinnedMeshRenderer* thread = stitches[i].stitchSkinnedMesh.Get())
      thread->GetMaterial().SetFloat(OPACITY, 0.0f);
    HideStitches(stitches[i]);
  }
}

void Stitching::OnEnable() {
  Operation::OnEnable();
  // Adds only what is wanted, so enabling the stage before its first thread has been shown hooks
  // nothing.
  HookController(true);
}

void Stitching::OnDisable() {
  Operation::OnDisable();
  HookController(false);
  // A stage left unfinished (the patient sent home) still gives the needle back.
  if (StitchNeedle* tool = needle.Get(); tool && isInitialized) tool->Return();
}

}  // namespace Orvanta

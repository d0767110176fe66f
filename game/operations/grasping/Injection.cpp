/*
 * Links the syringe to the effects on the patient's injection points. Initialising drops empty
 * points, starts the syringe with the number of points still to do and subscribes to its events;
 * from then on the syringe leads. It tells the stage which point is current and how much is
 * injected, which OnInject passes to that point's effect, and its done event completes the stage.
 * In a level that doesn't play the stage, the points' effects are run straight to 1 instead.
 * Completing and disabling both reset the syringe and drop the subscriptions.
 */
#include "game/operations/grasping/Injection.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/level/Fruit.h"
#include "game/operations/grasping/IInject.h"
#include "game/operations/grasping/SyringeController.h"
#include "game/tools/ToolManager.h"
#include "game/ui/TutorialMenu.h"

namespace Orvanta {

namespace {
const engine::Vec3 DEFAULT_READY(0.0f, 0.8f, -0.15f);  // above the patient, a little toward the camera

void ShowDragHint(bool shown) {
  UI::TutorialMenu* hints = UI::TutorialMenu::instance.Get();
  if (!hints) return;
  if (shown) hints->ShowDragTutorial();
  else hints->HideDragTutorial();
}
}  // namespace

Operation::SRules Injection::Rules() const {
  return {.kind = KIND,
          .progressFaceAnimations = {{EFaceAnimName::Fever, 0}, {EFaceAnimName::Pain, 0}, {EFaceAnimName::Angry, 0}}};
}

void Injection::CheckOperationState(const std::vector<EOperationType>& operationTypes) {
  const bool played = std::find(operationTypes.begin(), operationTypes.end(), KIND) != operationTypes.end();
  ShowPaintable(played);
  if (played) return;
  // A ratio of 1 does more than set the look: through Report it also marks the point finished and
  // disables its colliders.
  for (const engine::Ref<engine::Transform>& point : injectionPoints)
    if (IInject* effect = point ? EffectOf(*point) : nullptr) effect->Inject(1.0f);
}

void Injection::OnPrepared(Fruit& fruit) {
  fruit.CloseFruit();
  ShowPaintable(true);
}

bool Injection::OnInitialised(Fruit&) {
  ShowPaintable(true);
  currentPoint.Reset();
  pointCount = 0;
  isProgressAnimPlaying = false;
  // Empty refs go first, so that a list with nothing else in it counts as empty and the stage is
  // refused.
  std::erase_if(injectionPoints, [](const engine::Ref<engine::Transform>& point) { return !point; });
  if (injectionPoints.empty()) {
    engine::Log::Warning("Injection: " + gameObject.name + " has no injection points");
    return false;
  }
  if (ToolManager* manager = ToolManager::instance.Get()) syringe = manager->syringeController;
  OperationTools::SyringeController* tool = syringe.Get();
  // Without a syringe no event would ever end the stage, so it is completed here even though
  // initialising returns false.
  if (!tool) {
    engine::Log::Error("Injection: there is no syringe on the tray");
    Complete();
    return false;
  }
  // The stage counts as started only when the syringe runs this callback, and the drag hint
  // appears with it.
  tool->Init(injectionColor, PointsToInject(), ReadyPosition(), [self = engine::Ref<Injection>(this)] {
    if (!self || !self->isInitialized) return;
    self->isStarted = true;
    ShowDragHint(true);
  });
  ListenToSyringe();
  return true;
}

// A point without an effect still counts, since nothing can mark it finished: three points, one
// finished and one bare, give 2.
int Injection::PointsToInject() const {
  return static_cast<int>(
      std::count_if(injectionPoints.begin(), injectionPoints.end(), [](const engine::Ref<engine::Transform>& point) {
        const IInject* effect = point ? EffectOf(*point) : nullptr;
        return point && !(effect && effect->IsFinished());
      }));
}

engine::Vec3 Injection::ReadyPosition() const {
  if (const engine::Transform* ready = syringeReady.Get()) return ready->Position();
  return transform.Position() + DEFAULT_READY;
}

IInject* Injection::EffectOf(const engine::Transform& point) { return point.Owner().GetComponent<IInject>(); }

void Injection::ShowPaintable(bool shown) {
  if (engine::SceneObject* paintable = injectionPaintable.Get()) paintable->SetActive(shown);
}

void Injection::ListenToSyringe() {
  OperationTools::SyringeController* tool = syringe.Get();
  // Handlers already registered are kept as they are, so a second call can't make each event
  // arrive twice.
  if (!tool || !toolEvents.Empty()) return;
  toolEvents.Listen(*tool, tool->onReadyToInject, this, &Injection::OnReadyToInject);
  toolEvents.Listen(*tool, tool->onInject, this, &Injection::OnInject);
  toolEvents.Listen(*tool, tool->onDone, this, &Injection::OnDone);
  toolEvents.Listen(*tool, tool->onTouchBegin, this, &Injection::OnTouchBegin);
  toolEvents.Listen(*tool, tool->onTouchEnded, this, &Injection::OnTouchEnded);
}

void Injection::StopListeningToSyringe() { toolEvents.Clear(); }

void Injection::OnReadyToInject(engine::Transform& point) { currentPoint = point; }

void Injection::OnInject(float injectRatio) {
  // The progress animations start once per press: OnTouchEnded clears the flag again.
  if (!isProgressAnimPlaying) {
    PlayProgressAnimations();
    isProgressAnimPlaying = true;
  }
  engine::Transform* point = currentPoint.Get();
  if (!point) return;
  IInject* effect = EffectOf(*point);
  if (effect) effect->Inject(std::min(injectRatio, 1.0f));
  // From 0.99 on the effect is given a full 1, because Report finishes a point only at 1; at 0.98
  // the point stays current. Clearing currentPoint makes later ratios return early until a new
  // point is named, so this one counts once.
  if (injectRatio < FINISHED_RATIO) return;
  if (effect) effect->Inject(1.0f);
  currentPoint.Reset();
  ++pointCount;
}

void Injection::OnDone() {
  if (isInitialized) Complete();
}

void Injection::OnTouchBegin() { ShowDragHint(false); }

void Injection::OnTouchEnded() {
  isProgressAnimPlaying = false;
  PlayStartAnimations();
}

void Injection::OnCompleted() {
  currentPoint.Reset();
  ShowDragHint(false);
  if (OperationTools::SyringeController* tool = syringe.Get()) tool->ResetController();
  StopListeningToSyringe();
}

void Injection::OnDisable() {
  Operation::OnDisable();
  if (!isInitialized) return;
  // The handlers go before the reset, so that no event raised by it can reach a stage that is
  // being disabled.
  StopListeningToSyringe();
  if (OperationTools::SyringeController* tool = syringe.Get()) tool->ResetController();
  isStarted = false;
}

void Injection::OnDestroy() { StopListeningToSyringe(); }

}  // namespace Orvanta

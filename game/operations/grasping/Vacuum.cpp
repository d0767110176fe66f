/*
 * Runs the stage in which hidden worms are brought out of an opened patient and caught one by one
 * with the nozzle. The worms stay inactive until preparation shows them; initialisation then sends
 * the tool to its hover point and listens to its touch events. For each tagged object it meets,
 * the tool calls CheckObject, which starts the slide and the shrink, and the end of the shrink
 * calls Remove. A worm is in both vacuumObjects and sucking while it shrinks, and emptying
 * vacuumObjects during play completes the stage.
 */
#include "game/operations/grasping/Vacuum.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/feedback/AudioManager.h"
#include "game/level/Fruit.h"
#include "game/operations/grasping/VacuumController.h"
#include "game/operations/grasping/Worm.h"
#include "game/tools/ToolManager.h"
#include "game/ui/TutorialMenu.h"

namespace Orvanta {

namespace {

// The wait runs as a routine so that OnTouchBegin can stop it and start it afresh.
engine::Routine CallAfter(float seconds, Vacuum& stage) {
  co_await engine::WaitSeconds{seconds};
  stage.CloseTutorial();
}

const engine::Vec3 DEFAULT_HOVER(0.1f, 0.5f, -0.6f);  // above and in front of the patient

void HideDragHint() {
  if (UI::TutorialMenu* hints = UI::TutorialMenu::instance.Get()) hints->HideDragTutorial();
}

}  // namespace

Operation::SRules Vacuum::Rules() const {
  return {.kind = KIND, .progressFaceAnimations = {{EFaceAnimName::Reckless, 0}}};
}

void Vacuum::CheckOperationState(const std::vector<EOperationType>& operationTypes) {
  // Until the stage begins the worms wait out of sight inside the patient; in a level without the
  // stage they never show.
  (void)operationTypes;
  for (const engine::Ref<engine::SceneObject>& worm : vacuumObjects)
    if (engine::SceneObject* object = worm.Get()) object->SetActive(false);
}

void Vacuum::OnPrepared(Fruit& fruit) {
  OpenPatient(fruit);
  ShowWorms();
}

bool Vacuum::OnInitialised(Fruit& fruit) {
  (void)fruit;
  // Worms that OnPrepared has already brought out are active and get skipped, so this shows just
  // those still hidden.
  ShowWorms();
  sucking.clear();
  // A reference whose object is gone could never be caught, and left in the list it would keep the
  // stage from ever completing.
  std::erase_if(vacuumObjects, [](const engine::Ref<engine::SceneObject>& worm) { return !worm; });
  if (vacuumObjects.empty()) {
    engine::Log::Warning("Vacuum: " + gameObject.name + " has no worms");
    return false;
  }
  if (ToolManager* manager = ToolManager::instance.Get()) vacuum = manager->vacuumController;
  OperationTools::VacuumController* tool = vacuum.Get();
  if (!tool) {
    engine::Log::Error("Vacuum: there is no vacuum on the tray");
    // Without the tool no worm can be caught, so the stage is completed at once instead of waiting
    // for a catch that cannot come.
    Complete();
    return false;
  }
  const engine::Transform* hover = toolHover.Get();
  // Without an authored hover point the offset is added to the stage's own position: a stage at
  // (0, 1, 0) sends the tool to (0.1, 1.5, -0.6).
  const engine::Vec3 hoverPosition = hover ? hover->Position() : transform.Position() + DEFAULT_HOVER;
  // The callback runs after the flight, when the stage may be gone or no longer in play, so it
  // holds a Ref and checks both before it marks the start.
  tool->Init(*this, hoverPosition, [self = engine::Ref<Vacuum>(this)] {
    if (!self || !self->isInitialized) return;
    self->isStarted = true;
    if (UI::TutorialMenu* hints = UI::TutorialMenu::instance.Get()) hints->ShowDragTutorial();
  });
  ListenToVacuum();
  return true;
}

void Vacuum::OpenPatient(Fruit& fruit) {
  // A first stage finds the patient closed: every cut opens, with no stitches in sight.
  if (engine::SkinnedMeshRenderer* body = fruit.fruitSkinnedMesh.Get())
    for (int i = 0; i < body->BlendShapeCount(); ++i) body->SetBlendShapeWeight(i, 100.0f);
  if (engine::SkinnedMeshRenderer* stitches = fruit.stitchesMesh.Get()) {
    stitches->SetBlendShapeWeight(0, 0.0f);
    if (const auto& material = stitches->SharedMaterial()) material->SetFloat("_Opacity", 0.0f);
  }
}

void Vacuum::ShowWorms() {
  for (const engine::Ref<engine::SceneObject>& worm : vacuumObjects) {
    engine::SceneObject* object = worm.Get();
    // The active check also protects the size: a second call during the growth would read the tiny
    // current scale as the full one.
    if (!object || object->ActiveSelf()) continue;
    const engine::Vec3 size = object->transform.LocalScale();
    object->transform.SetLocalScale(size * 0.01f);
    object->SetActive(true);
    engine::DoScale(object->transform, size, APPEAR_TIME);  // they peep out of the cuts
  }
}

void Vacuum::ListenToVacuum() {
  OperationTools::VacuumController* tool = vacuum.Get();
  // A filled subscription set means the handlers are already attached; adding them again would run
  // each one twice per touch.
  if (!tool || !toolEvents.Empty()) return;
  toolEvents.Listen(*tool, tool->onTouchBegin, this, &Vacuum::OnTouchBegin);
  toolEvents.Listen(*tool, tool->onTouchEnded, this, &Vacuum::OnTouchEnded);
}

void Vacuum::StopListeningToVacuum() { toolEvents.Clear(); }

void Vacuum::OnTouchBegin() {
  PlayProgressAnimations();
  // Stopping the earlier wait makes HINT_TIME count from the latest touch.
  StopRoutine(hintCloser);
  hintCloser = StartRoutine(CallAfter(HINT_TIME, *this));
}

void Vacuum::OnTouchEnded() { PlayStartAnimations(); }

void Vacuum::CloseTutorial() { HideDragHint(); }

bool Vacuum::IsLeft(const engine::SceneObject& object) const {
  return std::any_of(vacuumObjects.begin(), vacuumObjects.end(),
                     [&](const engine::Ref<engine::SceneObject>& worm) { return worm.Get() == &object; });
}

bool Vacuum::IsSucking(const engine::SceneObject& object) const {
  return std::any_of(sucking.begin(), sucking.end(),
                     [&](const engine::Ref<engine::SceneObject>& worm) { return worm.Get() == &object; });
}

void Vacuum::CheckObject(engine::SceneObject& object, const std::vector<engine::Ref<engine::Transform>>& path) {
  HideDragHint();
  // A worm already on its way in is not caught again, whichever of its parts touched the nozzle.
  if (!isInitialized || !IsLeft(object) || IsSucking(object)) return;
  // Recorded before the tween starts, so that further contacts are refused until Remove takes the
  // worm out.
  sucking.push_back(&object);
  if (OperationTools::Worm* worm = object.GetComponent<OperationTools::Worm>()) worm->Move(path);
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayAudio(AudioType::VacuumSuction, false);
  // The slide along the tube runs beside this tween, but the end of the shrink decides when the
  // worm is gone.
  engine::DoScale(object.transform, SUCKED_SCALE, SUCK_TIME)
      .OnComplete([self = engine::Ref<Vacuum>(this), worm = engine::Ref<engine::SceneObject>(&object)] {
        if (self && worm) self->Remove(*worm);
      });
}

void Vacuum::Remove(engine::SceneObject& object) {
  std::erase_if(sucking, [&](const engine::Ref<engine::SceneObject>& worm) { return worm.Get() == &object; });
  // Comparing sizes tells a real removal from a call for an unlisted worm: going from 1 to 0 can
  // complete the stage, staying at 0 cannot.
  const size_t before = vacuumObjects.size();
  std::erase_if(vacuumObjects, [&](const engine::Ref<engine::SceneObject>& worm) { return worm.Get() == &object; });
  object.SetActive(false);
  // Only the worm that empties the list completes the stage, and only while it is being played.
  if (before != vacuumObjects.size() && vacuumObjects.empty() && isInitialized) Complete();
}

void Vacuum::OnCompleted() {
  StopRoutine(hintCloser);
  hintCloser = {};
  if (OperationTools::VacuumController* tool = vacuum.Get()) tool->DisableVacuum();
  StopListeningToVacuum();
}

void Vacuum::OnDisable() {
  Operation::OnDisable();
  // A stage that is not in play leaves the tool alone, so disabling it does not send the tool
  // home.
  if (!isInitialized) return;
  StopListeningToVacuum();
  if (OperationTools::VacuumController* tool = vacuum.Get()) tool->DisableVacuum();
  isStarted = false;
}

}  // namespace Orvanta

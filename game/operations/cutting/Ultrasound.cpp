/*
 * Runs the scan stage around targets that the probe fills. OnPrepared closes the patient,
 * OnInitialised passes the targets and the work position to the probe and subscribes to its touch
 * events, and OnCompleted and OnDisable both unsubscribe and send it home. CheckScanTime is the
 * outside call that completes the stage once AllScanned holds.
 */
#include "game/operations/cutting/Ultrasound.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Layers.h"
#include "engine/render/Renderer.h"
#include "game/level/Fruit.h"
#include "game/operations/cutting/UltrasoundController.h"
#include "game/operations/cutting/UltrasoundTimer.h"
#include "game/tools/ToolManager.h"

namespace Orvanta {

int Ultrasound::XRayTargetMask() {
  // A name already given to the layer is kept; the mask depends on the number alone.
  if (engine::Layers::LayerToName(XRAY_TARGET_LAYER).empty())
    engine::Layers::SetName(XRAY_TARGET_LAYER, XRAY_TARGET_LAYER_NAME);
  return engine::Layers::Mask(XRAY_TARGET_LAYER);
}

Operation::SRules Ultrasound::Rules() const {
  return {.kind = KIND, .progressFaceAnimations = {{EFaceAnimName::Reckless, 0}}};
}

bool Ultrasound::AllScanned() const {
  // Missing targets count as scanned, and so does an empty list, which is why OnInitialised
  // rejects an empty list itself.
  return std::none_of(ultrasoundTimers.begin(), ultrasoundTimers.end(),
                      [](const engine::Ref<UltrasoundTimer>& t) { return t && t->FillAmount() < SCANNED_FILL; });
}

void Ultrasound::SetOwners() {
  for (const engine::Ref<UltrasoundTimer>& timer : ultrasoundTimers)
    if (timer) timer->SetOwner(*this);
}

void Ultrasound::OnPrepared(Fruit& fruit) {
  fruit.CloseFruit();
  SetOwners();
  // Every shape goes to 0, so a wound left open on the body is shut for the scan.
  if (engine::SkinnedMeshRenderer* body = fruit.fruitSkinnedMesh.Get())
    for (int i = 0; i < body->BlendShapeCount(); ++i) body->SetBlendShapeWeight(i, 0.0f);
}

bool Ultrasound::OnInitialised(Fruit&) {
  if (ToolManager* manager = ToolManager::instance.Get()) ultrasound = manager->ultrasoundController;
  OperationTools::UltrasoundController* probe = ultrasound.Get();
  if (!probe || ultrasoundTimers.empty()) {
    engine::Log::Error("Ultrasound: " + gameObject.name +
                       (probe ? " has no scan targets" : " has no probe on the tray"));
    // Without a probe or targets no scan could ever finish the stage, so it completes at once.
    Complete();
    return false;
  }
  if (engine::SceneObject* overlay = fruitXrayDark.Get()) overlay->SetActive(true);
  SetOwners();
  const engine::Transform* work = workPoint.Get();
  probe->Init(ultrasoundTimers, work ? work->Position() : OperationTools::UltrasoundController::WORK_POSITION);
  ListenToProbe();
  return true;
}

void Ultrasound::ListenToProbe() {
  OperationTools::UltrasoundController* probe = ultrasound.Get();
  // A second call while already subscribed does nothing, so each touch is handled once.
  if (!probe || !toolEvents.Empty()) return;
  toolEvents.Listen(*probe, probe->onTouchBegin, this, &Ultrasound::OnTouchBegin);
  toolEvents.Listen(*probe, probe->onTouchEnded, this, &Ultrasound::OnTouchEnded);
}

void Ultrasound::StopListeningToProbe() { toolEvents.Clear(); }

void Ultrasound::OnTouchBegin() {
  isStarted = true;
  PlayProgressAnimations();
}

void Ultrasound::OnTouchEnded() { PlayStartAnimations(); }

void Ultrasound::CheckScanTime() {
  // A target can only be looked at while the stage plays; a late look after completion is ignored.
  if (!isInitialized || !AllScanned()) return;
  Complete();
}

void Ultrasound::OnCompleted() {
  StopListeningToProbe();
  // The dark shell would hide the next stage's work on the skin.
  if (engine::SceneObject* overlay = fruitXrayDark.Get()) overlay->SetActive(false);
  if (OperationTools::UltrasoundController* probe = ultrasound.Get()) probe->GoToStart();
}

void Ultrasound::OnDisable() {
  Operation::OnDisable();
  StopListeningToProbe();
  // The probe must not go on scanning for a hidden patient.
  if (isInitialized)
    if (OperationTools::UltrasoundController* probe = ultrasound.Get()) probe->GoToStart();
  isStarted = false;
}

}  // namespace Orvanta

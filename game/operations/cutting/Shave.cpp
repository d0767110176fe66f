/*
 * Links the hair groups to the shaver tool and decides when enough is shaved. OnInitialised hands
 * the shaver this stage and its limit box; the shaver then reports each shown group it touches to
 * CheckHairGroup, which drops it and completes the stage once few are left. Progress is not stored
 * but counted anew from what the groups' handlers show. The shaver's touch events are hooked only
 * while the stage is enabled and wants the tool.
 */
#include "game/operations/cutting/Shave.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "game/level/Fruit.h"
#include "game/operations/cutting/HairHandler.h"
#include "game/operations/cutting/ShaverController.h"
#include "game/tools/ToolManager.h"
#include "game/ui/TutorialMenu.h"

namespace Orvanta {

Operation::SRules Shave::Rules() const {
  return {.kind = KIND, .progressFaceAnimations = {{EFaceAnimName::Reckless, 0}}};
}

void Shave::Awake() {
  // Counting and hiding both go through a HairHandler, so a group without one would count as
  // already gone.
  for (const engine::Ref<engine::SceneObject>& group : hairGroups)
    if (engine::SceneObject* hair = group.Get(); hair && !hair->GetComponent<HairHandler>())
      hair->AddComponent<HairHandler>();
}

void Shave::CheckOperationState(const std::vector<EOperationType>& operationTypes) {
  if (std::find(operationTypes.begin(), operationTypes.end(), KIND) != operationTypes.end()) return;
  for (const engine::Ref<engine::SceneObject>& group : hairGroups)
    if (engine::SceneObject* hair = group.Get())
      if (HairHandler* handler = hair->GetComponent<HairHandler>()) handler->Hide();
  SetCircleShown(false);
}

void Shave::OnPrepared(Fruit& fruit) {
  fruit.CloseFruit();
  SetCircleShown(false);
}

bool Shave::OnInitialised(Fruit& fruit) {
  ToolManager* tools = ToolManager::instance.Get();
  shaver = tools ? tools->shaverController : engine::Ref<OperationTools::ShaverController>();
  // Set before IsDone is asked, since the threshold is a share of this number. With no groups at
  // all 0 >= 0 holds and the stage does not start.
  hairNumber = static_cast<int>(hairGroups.size());
  OperationTools::ShaverController* tool = shaver.Get();
  engine::MeshRenderer* limits = shaveLimitMesh.Get();
  if (!tool || !limits) {
    engine::Log::Warning(std::string("Shave: no ") + (tool ? "limit box" : "shaver") + " for " + fruit.gameObject.name);
    return false;
  }
  if (IsDone()) return false;  // nothing (or almost nothing) grows here
  SetCircleShown(true);
  tool->Init(*this, fruit.transform, *limits, particlePrefab);
  // HookShaver refuses to hook until this is set, so it comes first.
  wantsShaver = true;
  HookShaver(IsActiveAndEnabled());
  isStarted = true;
  return true;
}

int Shave::HairLeft() const {
  return static_cast<int>(std::count_if(hairGroups.begin(), hairGroups.end(), [](const auto& group) {
    const engine::SceneObject* hair = group.Get();
    const HairHandler* handler = hair ? hair->GetComponent<HairHandler>() : nullptr;
    return handler && handler->IsShown();
  }));
}

// With 10 groups the threshold is 1.5: two left is not done, one left is.
bool Shave::IsDone() const { return static_cast<float>(hairNumber) * LEFT_WHEN_DONE >= static_cast<float>(HairLeft()); }

void Shave::CheckHairGroup(engine::SceneObject& hair) {
  const bool ours =
      std::any_of(hairGroups.begin(), hairGroups.end(), [&hair](const auto& group) { return group.Get() == &hair; });
  if (!ours) {
    if (engine::MeshRenderer* renderer = hair.GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(false);
    return;
  }
  if (HairHandler* handler = hair.GetComponent<HairHandler>()) handler->Disable();
  if (!isStarted || !IsDone()) return;
  // The loop meets groups already taken as well, so Disable has to bear a repeated call.
  for (const engine::Ref<engine::SceneObject>& group : hairGroups)
    if (engine::SceneObject* rest = group.Get())
      if (HairHandler* handler = rest->GetComponent<HairHandler>()) handler->Disable();
  Complete();
}

void Shave::OnTouchBegin() { PlayProgressAnimations(); }

void Shave::OnTouchEnded() { PlayStartAnimations(); }

void Shave::OnCompleted() {
  SetCircleShown(false);
  if (OperationTools::ShaverController* tool = shaver.Get()) tool->GoToStart();
  if (UI::TutorialMenu* hints = UI::TutorialMenu::instance.Get()) hints->HideDragTutorial();
  // Cleared so that a later OnEnable does not hook the shaver again.
  wantsShaver = false;
  HookShaver(false);
}

void Shave::SetCircleShown(bool shown) {
  if (engine::SceneObject* circle = shaveAreaCircle.Get()) circle->SetActive(shown);
}

void Shave::HookShaver(bool on) {
  OperationTools::ShaverController* tool = shaver.Get();
  const bool hook = on && wantsShaver && tool;
  // Adding or removing only on a change keeps repeated calls from subscribing the handlers twice.
  if (hook == hookedShaver) return;
  // The shaver is gone and there is nothing to unsubscribe from; only the flag is put right.
  if (!tool) {
    hookedShaver = false;
    return;
  }
  if (hook) {
    tool->onTouchBegin.Add(this, &Shave::OnTouchBegin);
    tool->onTouchEnded.Add(this, &Shave::OnTouchEnded);
  } else {
    tool->onTouchBegin.Remove(this, &Shave::OnTouchBegin);
    tool->onTouchEnded.Remove(this, &Shave::OnTouchEnded);
  }
  hookedShaver = hook;
}

void Shave::OnEnable() {
  Operation::OnEnable();
  // Before OnInitialised this does nothing, as `wantsShaver` is still false.
  HookShaver(true);
}

void Shave::OnDisable() {
  Operation::OnDisable();
  HookShaver(false);
}

}  // namespace Orvanta

/*
 * Runs the wiping stage by comparing the dirt layer's current solid texel count with the count
 * taken at the start. OnInitialised fetches the cotton from the ToolManager, sends it to work,
 * subscribes to its events and takes the baseline. From then on the cotton's move and lift events
 * drive the checks, and completing or disabling the stage sends the cotton back and drops the
 * subscriptions. Apart from that, level loads and stage lists decide whether the dirt is visible.
 */
#include "game/operations/cutting/Clean.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/paint/PaintableSurface.h"
#include "engine/render/Renderer.h"
#include "game/feedback/AudioManager.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/operations/cutting/CotonController.h"
#include "game/tools/ToolManager.h"
#include "game/ui/TutorialMenu.h"

namespace Orvanta {

namespace {
bool HasClean(const std::vector<EOperationType>& stages) {
  return std::find(stages.begin(), stages.end(), Clean::KIND) != stages.end();
}

void ShowDragHint(bool shown) {
  UI::TutorialMenu* hints = UI::TutorialMenu::instance.Get();
  if (!hints) return;
  if (shown) hints->ShowDragTutorial();
  else hints->HideDragTutorial();
}
}  // namespace

Operation::SRules Clean::Rules() const {
  return {.kind = KIND, .progressFaceAnimations = {{EFaceAnimName::Reckless, 0}}};
}

// A missing counter reads as 0, which ReachedThreshold would take for fully wiped; OnInitialised
// turns that case away before any wiping starts.
int Clean::SolidA() const {
  const engine::PaintableSurface* counter = channelCounter.Get();
  return counter ? counter->SolidCount(ALPHA) : 0;
}

void Clean::OnEnable() {
  Operation::OnEnable();
  // The flag keeps the handler from being added twice, and OnDisable removes it only if it was
  // added.
  if (!listensForLevelLoad) LevelManager::OnLevelLoadedEvent.Add(this, &Clean::OnLevelLoaded);
  listensForLevelLoad = true;
}

void Clean::OnDisable() {
  Operation::OnDisable();
  if (listensForLevelLoad) LevelManager::OnLevelLoadedEvent.Remove(this, &Clean::OnLevelLoaded);
  listensForLevelLoad = false;
  StopListeningToCoton();
  // The cotton must not go on wiping for a hidden patient.
  if (isInitialized)
    if (OperationTools::CotonController* cotton = coton.Get()) cotton->GoToStart();
  isStarted = false;
}

void Clean::OnLevelLoaded(const Level& level, int, bool) { ShowDirt(HasClean(level.stages)); }

void Clean::CheckOperationState(const std::vector<EOperationType>& operationTypes) {
  ShowDirt(HasClean(operationTypes));
}

void Clean::ShowDirt(bool shown) {
  if (engine::SceneObject* dirt = paintableObject.Get()) dirt->SetActive(shown);
}

void Clean::OnPrepared(Fruit& fruit) {
  ShowDirt(true);
  // Every blend shape goes back to 0, so the body starts the stage in its base shape.
  if (engine::SkinnedMeshRenderer* body = fruit.fruitSkinnedMesh.Get())
    for (int i = 0; i < body->BlendShapeCount(); ++i) body->SetBlendShapeWeight(i, 0.0f);
}

bool Clean::OnInitialised(Fruit&) {
  if (ToolManager* manager = ToolManager::instance.Get()) coton = manager->cottonController;
  OperationTools::CotonController* cotton = coton.Get();
  if (!cotton || !channelCounter) {
    engine::Log::Error("Clean: " + gameObject.name + (cotton ? " has no dirt layer" : " has no cotton on the tray"));
    // Without a cotton or a dirt layer no wiping could ever finish the stage, so it completes
    // here.
    Complete();
    return false;
  }
  ShowDirt(true);
  const engine::Transform* work = lookAtPoint.Get();
  cotton->Init(normalAxis, work ? work->Position() : cotton->transform.Position());
  ListenToCoton();
  // The baseline for the whole stage. lastSolidA starts equal to it, so the first drop in the
  // count already plays the cue.
  maxSolidA = SolidA();
  lastSolidA = maxSolidA;
  ShowDragHint(true);
  // A layer without dirt leaves nothing to wipe: the stage completes right after its start.
  return maxSolidA > 0;
}

void Clean::ListenToCoton() {
  OperationTools::CotonController* cotton = coton.Get();
  // A non-empty set means the handlers are already attached; adding them again would run each one
  // twice per event.
  if (!cotton || !toolEvents.Empty()) return;
  toolEvents.Listen(*cotton, cotton->onMove, this, &Clean::TryToClean);
  toolEvents.Listen(*cotton, cotton->onTouchBegin, this, &Clean::OnTouchBegin);
  toolEvents.Listen(*cotton, cotton->onTouchEnded, this, &Clean::OnTouchEnded);
}

void Clean::StopListeningToCoton() { toolEvents.Clear(); }

void Clean::OnTouchBegin() {
  isStarted = true;
  PlayProgressAnimations();
}

void Clean::OnTouchEnded() {
  PlayStartAnimations();
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->StopAudio(AudioType::Wipe);
  // The stroke's last dabs land after its last move was read: a lift right after them still counts.
  if (isInitialized && ReachedThreshold(SolidA())) Complete();
}

// With 10000 texels at the start and a threshold of 0.03 the limit is 300: 299 left is enough, 301
// is not. A baseline of 0 is met at once.
bool Clean::ReachedThreshold(int solid) const {
  return static_cast<float>(solid) <= acceptableThresholdPercent * static_cast<float>(maxSolidA);
}

void Clean::TryToClean() {
  if (!isInitialized) return;
  ShowDragHint(false);
  const int solid = SolidA();
  // Compared with the previous move's count, so holding the cotton still or rubbing a bare spot
  // starts no sound.
  if (solid < lastSolidA) PlayWipeCue();
  lastSolidA = solid;
  if (ReachedThreshold(solid)) Complete();
}

void Clean::PlayWipeCue() {
  AudioManager* audio = AudioManager::Instance.Get();
  // Moves arrive every held frame; a cue still playing is left to finish instead of restarting.
  if (audio && !audio->IsAudioPlaying(AudioType::Wipe)) audio->PlayAudio(AudioType::Wipe, false);
}

void Clean::OnCompleted() {
  if (OperationTools::CotonController* cotton = coton.Get()) cotton->GoToStart();
  ShowDirt(false);
  StopListeningToCoton();
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->StopAudio(AudioType::Wipe);
}

}  // namespace Orvanta

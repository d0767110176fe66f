/*
 * Shows one tool on the shelf, either in the disabled material or lit. Initialize has to come
 * first, as it records the materials that Disable replaces and RestoreMaterials puts back.
 * Lighting a tool swaps in its owned skin, shows the glow and restores the materials: ForceEnable
 * does this in one go, while Enable spreads it over a timed close-up with the item's own camera.
 */
#include "game/hospital/toolbox/ToolboxItem.h"

#include <chrono>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/tools/ToolManager.h"
#include "game/utils/TaviCoroutine.h"

namespace Orvanta::Hospital::Toolbox {

namespace {

using Seconds = std::chrono::duration<float>;

void SetLayerBelow(engine::SceneObject& object, int layer) {
  object.layer = layer;
  for (const auto& child : object.Children()) SetLayerBelow(*child, layer);
}

void SetPriority(const engine::Ref<engine::VirtualCamera>& camera, int priority) {
  if (engine::VirtualCamera* c = camera.Get()) c->SetPriority(priority);
}

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void ToolboxItem::Initialize() {
  _allMaterials.clear();
  // Keeps one entry per material slot, in slot order, so that each material can go back to the
  // slot it came from. Skin copies made later are not in this list and are never repainted.
  for (engine::Renderer* renderer : gameObject.GetComponentsInChildren<engine::Renderer>()) {
    std::vector<std::shared_ptr<engine::Material>> slots;
    for (int slot = 0; slot < renderer->MaterialCount(); ++slot) slots.push_back(renderer->SharedMaterial(slot));
    _allMaterials.emplace_back(renderer, std::move(slots));
  }
  _skinObjects.clear();
}

void ToolboxItem::Disable(const std::shared_ptr<engine::Material>& disableMaterial) {
  _isLit = false;
  for (auto& [renderer, slots] : _allMaterials)
    if (engine::Renderer* r = renderer.Get())
      for (int slot = 0; slot < static_cast<int>(slots.size()); ++slot) r->SetSharedMaterial(disableMaterial, slot);
}

void ToolboxItem::RestoreMaterials() {
  for (auto& [renderer, slots] : _allMaterials)
    if (engine::Renderer* r = renderer.Get())
      for (int slot = 0; slot < static_cast<int>(slots.size()); ++slot) r->SetSharedMaterial(slots[slot], slot);
}

engine::SceneObject* ToolboxItem::SkinObject() const {
  return _skinObjects.empty() ? nullptr : _skinObjects.back().Get();
}

void ToolboxItem::ShowOwnedSkin() {
  ToolManager* tools = ToolManager::instance.Get();
  const Tool* skin = tools ? tools->GetOwndItem(ItemType) : nullptr;
  // Without a skin the tool's own model stays in view, which is why both ways of lighting it also
  // restore the materials.
  if (!skin || skin->toolboxPrefab.empty()) return;
  gameObject.SetActive(false);
  // Earlier skins go rather than pile up hidden: a tool can be revealed again and again.
  for (const engine::Ref<engine::SceneObject>& old : _skinObjects)
    if (engine::SceneObject* o = old.Get()) GetWorld().Destroy(*o);
  _skinObjects.clear();
  engine::SceneObject& copy = GetWorld().Instantiate(skin->toolboxPrefab, engine::Vec3(0.0f),
                                                     engine::Quat(1.0f, 0.0f, 0.0f, 0.0f), &gameObject);
  // The copy is first laid exactly over this model as its child, then moved out to the parent,
  // because this object has just been switched off and would keep a child hidden with it.
  copy.transform.SetLocalPosition(engine::Vec3(0.0f));
  copy.transform.SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  copy.transform.SetLocalScale(engine::Vec3(1.0f));
  copy.SetParent(gameObject.Parent(), true);
  // The whole model, not its first level only: the parts of our models sit two levels down.
  SetLayerBelow(copy, TOOLBOX_LAYER);
  copy.SetActive(true);
  _skinObjects.emplace_back(&copy);
}

void ToolboxItem::ShowGlow(bool animate) {
  engine::SceneObject* glow = _gradientObj.Get();
  if (!glow) return;
  glow->SetActive(true);
  if (!animate) {
    glow->transform.SetLocalScale(engine::Vec3(GLOW_SCALE));
    return;
  }
  // Starting from zero lets a glow that is already at full size grow again on a repeated reveal.
  glow->transform.SetLocalScale(engine::Vec3(0.0f));
  engine::DoScale(glow->transform, GLOW_SCALE, GLOW_SECONDS);
}

void ToolboxItem::ForceEnable() {
  ShowOwnedSkin();
  ShowGlow(false);
  RestoreMaterials();
  _isLit = true;
}

void ToolboxItem::Enable(std::function<void()> animCompleted) {
  ShowOwnedSkin();
  auto& timers = Helpers::CoroutineUtils::TaviCoroutine::Instance();
  const engine::Ref<ToolboxItem> self(this);
  // The two inner timers both start when the camera moves in, so GLOW_DELAY and CLOSE_UP_SECONDS
  // count from the same moment and not one after the other. The lambda is mutable because it moves
  // the callback on into the last timer.
  timers.Timer(Seconds(CLOSE_UP_DELAY), [self, done = std::move(animCompleted)]() mutable {
    if (!self) return;
    SetPriority(self->_virtualCamera, CLOSE_UP_PRIORITY);
    auto& later = Helpers::CoroutineUtils::TaviCoroutine::Instance();
    later.Timer(Seconds(GLOW_DELAY), [self] {
      if (!self) return;
      SetShown(self->_particles, true);
      self->ShowGlow(true);
      self->RestoreMaterials();
      // The tool counts as lit only from here, not from the call to Enable.
      self->_isLit = true;
    });
    later.Timer(Seconds(CLOSE_UP_SECONDS), [self, done = std::move(done)] {
      if (self) {
        SetPriority(self->_virtualCamera, RESTING_PRIORITY);
        SetShown(self->_particles, false);
      }
      // Called even if the item has gone during the close-up, because the toolbox waits for it to
      // bring back its button and the hospital interface.
      if (done) done();
    });
  });
}

}  // namespace Orvanta::Hospital::Toolbox

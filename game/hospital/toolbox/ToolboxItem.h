#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/vocabulary/EItem.h"

namespace engine {
class Material;
class Renderer;
class SceneObject;
class VirtualCamera;
}  // namespace engine

namespace Orvanta::Hospital::Toolbox {

// One tool model on the toolbox shelf: greyed out while the tool is locked, lit with the skin in
// use once it is unlocked, at once or with a close-up, a glow and sparkles.
//
// The model is the item's own object; its close-up, glow and sparkles sit beside it under the same
// parent, because a skin's shelf model replaces the item's object (which is then hidden) there.
class ToolboxItem : public engine::Component {
 public:
  static constexpr int TOOLBOX_LAYER = 26;
  static constexpr int CLOSE_UP_PRIORITY = 55;
  static constexpr int RESTING_PRIORITY = 1;
  static constexpr float CLOSE_UP_DELAY = 1.0f;  // seconds into a reveal before the close-up
  static constexpr float GLOW_DELAY = 0.6f;      // seconds into the close-up before the glow
  static constexpr float GLOW_SECONDS = 0.3f;
  static constexpr float CLOSE_UP_SECONDS = 2.5f;
  static constexpr float GLOW_SCALE = 2.0f;

  EItem ItemType = EItem::None;
  engine::Ref<engine::VirtualCamera> _virtualCamera;
  engine::Ref<engine::SceneObject> _gradientObj;
  engine::Ref<engine::SceneObject> _particles;

  // Keeps the authored look of every renderer of the model and its active descendants.
  void Initialize();
  // Every material slot of the model shows `disableMaterial`: the locked look.
  void Disable(const std::shared_ptr<engine::Material>& disableMaterial);
  // Lit at once, with the skin in use.
  void ForceEnable();
  // Lit with the skin in use after a close-up; `animCompleted` is called when the close-up ends.
  void Enable(std::function<void()> animCompleted);

  bool IsLit() const { return _isLit; }
  // The shelf model of the skin in use, when the skin has one (else the item's own model shows).
  engine::SceneObject* SkinObject() const;

 private:
  void ShowOwnedSkin();
  void RestoreMaterials();
  void ShowGlow(bool animate);

  std::vector<std::pair<engine::Ref<engine::Renderer>, std::vector<std::shared_ptr<engine::Material>>>> _allMaterials;
  std::vector<engine::Ref<engine::SceneObject>> _skinObjects;
  bool _isLit = false;
};

}  // namespace Orvanta::Hospital::Toolbox

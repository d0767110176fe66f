#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/SequenceHandle.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace Orvanta::UI {

// Watches the settings store while the game runs. When progress cannot be written it tells the
// player once, with a short notice over whatever is on screen, and keeps trying to save every few
// seconds; the game plays on from memory meanwhile.
//
// Add it on the root of the built "save_notice" screen and bind it to that root.
class SaveNotice : public engine::Component {
 public:
  static constexpr float RETRY_SECONDS = 3.0f;  // real time between attempts to save
  static constexpr float FADE_SECONDS = 0.5f;
  static constexpr float HOLD_SECONDS = 3.0f;

  engine::Ref<engine::Text> notice;

  void Bind(engine::SceneObject& screenRoot);
  bool HasTold() const { return told; }

  void Update() override;
  void OnDestroy() override;

 private:
  void Tell();
  double Now();

  bool told = false;
  double retryAt = -1.0;  // below 0: no attempt planned
  engine::SequenceHandle fade;
};

}  // namespace Orvanta::UI

#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/SequenceHandle.h"

namespace engine {
class MeshRenderer;
}

namespace Orvanta {

// A textured strip over the patient's skin showing where to drag: its texture scrolls along the
// line while active and its brightness ("_fade") pulses without end. The slicing stage fades it
// out through the material float "_Opacity" as the cut opens. Invisible until enabled. Its marks
// (a contrasting track under the dashes, a start marker) show with it, neither scroll nor pulse,
// and stay clear to see until the line itself is fully clear: the way still to go is never lost.
class GuideLine : public engine::Component {
 public:
  static constexpr const char* OPACITY = "_Opacity";
  static constexpr const char* FADE = "_fade";

  engine::Vec2 offsetDir{0.0f, 0.0f};
  engine::Vec2 tiling{1.0f, 1.0f};
  float speed = -1.0f;
  bool isActive = true;
  std::vector<engine::Ref<engine::MeshRenderer>> marks;

  // Shows the line and scrolls its texture along `direction` at `speed` texture lengths per second.
  void Enable(engine::Vec2 direction, float speed);
  void Disable();
  engine::MeshRenderer* GetMeshRenderer() const { return meshRenderer.Get(); }
  // The line's own "_Opacity", 1 opaque to 0 gone.
  void SetOpacity(float opacity);
  float GetOpacity() const;
  engine::Vec2 Offset() const { return offset; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::MeshRenderer* FindRenderer();
  void ShowMarks(bool shown);
  void MatchMarks();

  engine::Vec2 offset{0.0f};
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::SequenceHandle pulse;
};

}  // namespace Orvanta

#pragma once
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A tappable element. A click (press and release over it) raises onClick. Its target graphic is
// tinted by state (normal, pressed, disabled), fading over `colors.fadeDuration`, and while pressed
// the button shrinks to `pressedScale` of its size, growing back on release. Both run in unscaled
// time, so buttons still answer while the game is paused.
class Button : public Selectable {
 public:
  // Feedback every button gives when clicked (the game's click sound), kept in one place. It is
  // told before and after the button's own handlers run, so it can tell whether they gave their own.
  class IClickFeedback {
   public:
    virtual ~IClickFeedback() = default;
    virtual std::uint64_t BeforeClick() = 0;  // a mark handed back to AfterClick
    virtual void AfterClick(std::uint64_t mark) = 0;
  };
  static inline IClickFeedback* clickFeedback = nullptr;

  struct Colors {
    Color normal{1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;
  };

  Event<> onClick;
  Ref<Graphic> targetGraphic;  // defaults to the graphic on the same object
  Colors colors;
  bool pressJuice = true;
  float pressedScale = 0.95f;
  float juiceDuration = 0.08f;  // seconds to shrink fully (and to grow back)
  // The screen's way back: Escape (or a phone's back key) clicks the shown cancel button of the
  // top-most canvas.
  bool cancel = false;

  float JuiceFactor() const { return juice_; }  // 1 at rest, pressedScale when fully pressed
  Color TargetTint() const;                     // the tint the current state fades towards

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerClick() override;

 private:
  void SnapTint(Color tint);
  void AdvanceTint(float dt);
  void AdvanceJuice(float dt);

  Color tintFrom_{1.0f};
  Color tintTo_{1.0f};
  float tintElapsed_ = 0.0f;
  float juice_ = 1.0f;
  Vec3 restScale_{1.0f};
};

}  // namespace engine

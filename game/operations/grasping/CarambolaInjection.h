#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "game/operations/grasping/IInject.h"

namespace engine {
class Renderer;
}

namespace Orvanta {

// A carambola's wilted star tip: the dull patch over it fades as the syringe empties, and the
// tip's plump, shiny ridge swells back out under it.
class CarambolaInjection : public IInject {
 public:
  static constexpr float WILTED_SCALE = 0.35f;  // of the ridge's full size before the injection

  engine::Ref<engine::Renderer> carambolaMeshRenderer;  // the dull patch ("_opacity1" 1 shown .. 0 gone)
  engine::Ref<engine::Transform> swelling;              // optional: the ridge that swells back
  std::vector<std::shared_ptr<engine::Material>> materials;

  void Inject(float injectionRatio) override;
  void OnEnable() override;
  void Start() override { OnEnable(); }  // fields set after it was enabled

 private:
  void Capture();
  engine::Vec3 fullScale{1.0f};
  bool captured = false;
};

}  // namespace Orvanta

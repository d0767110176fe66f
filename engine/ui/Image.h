#pragma once
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/ImageType.h"
#include "engine/ui/Sprite.h"

namespace engine {

struct UiQuad;

// A sprite (or, without one, a plain colour) filling its rect. Sliced keeps the sprite's border at
// its own size while the middle stretches; filled shows only `fillAmount` of it, cut across or
// swept round from `fillOrigin`.
class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  EImageType type = EImageType::Simple;
  bool preserveAspect = false;
  EFillMethod fillMethod = EFillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;

  // The quad this image draws given its pose and the alpha of the groups above it; false when
  // nothing would show.
  bool BuildQuad(const UiNode& node, UiQuad& quad) const;
  void Populate(UiDrawList& list, const UiNode& node) const override;
};

}  // namespace engine

#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAlignment.h"

namespace engine {

class ITextMeasurer;
struct UiText;

// A string drawn inside its rect, wrapped between words when `wrap` is on. An Outline on the same
// object gives it an outline. Font size is in canvas units.
class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 40.0f;
  ETextAlignment alignment = ETextAlignment::MiddleCenter;
  bool bold = false;
  bool wrap = true;

  void BuildText(const UiNode& node, const ITextMeasurer& measurer, UiText& out) const;
  void Populate(UiDrawList& list, const UiNode& node) const override;
};

}  // namespace engine

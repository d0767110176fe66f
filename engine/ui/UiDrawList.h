#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/ITextMeasurer.h"
#include "engine/ui/MonospaceTextMeasurer.h"
#include "engine/ui/UiQuad.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTransition.h"

namespace engine {

class Canvas;
class World;

// Everything the user interface draws this frame, back to front: every enabled canvas in sorting
// order, each in hierarchy order. The renderer walks `Commands()` and draws each item in turn.
class UiDrawList {
 public:
  enum class EKind : std::uint8_t { Quad, Text, Transition };
  struct Command {
    EKind kind;
    std::uint32_t index;  // into Quads(), Texts() or Transitions()
  };

  explicit UiDrawList(const ITextMeasurer* measurer = nullptr) : measurer_(measurer) {}
  void SetMeasurer(const ITextMeasurer* measurer) { measurer_ = measurer; }
  const ITextMeasurer& Measurer() const { return measurer_ ? *measurer_ : fallback_; }

  void Build(const World& world);
  // One canvas alone, in its own root space (for a world-space canvas, its plane).
  void BuildCanvas(const Canvas& canvas);
  void Clear();

  void AddQuad(const UiQuad& quad);
  void AddText(UiText text);
  void AddTransition(const UiTransition& transition);

  const std::vector<Command>& Commands() const { return commands_; }
  const std::vector<UiQuad>& Quads() const { return quads_; }
  const std::vector<UiText>& Texts() const { return texts_; }
  const std::vector<UiTransition>& Transitions() const { return transitions_; }
  Vec2 ScreenSize() const { return screenSize_; }

 private:
  const ITextMeasurer* measurer_;
  MonospaceTextMeasurer fallback_;
  std::vector<Command> commands_;
  std::vector<UiQuad> quads_;
  std::vector<UiText> texts_;
  std::vector<UiTransition> transitions_;
  Vec2 screenSize_{0.0f};
};

}  // namespace engine

/*
 * Collects what the graphics draw into one ordered command list, with the data kept in a separate
 * array for each kind. Build and BuildCanvas clear the list, set the screen size and walk the
 * canvases, and each visited graphic calls back into the Add methods through Populate.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"

namespace engine {

void UiDrawList::Clear() {
  commands_.clear();
  quads_.clear();
  texts_.clear();
  transitions_.clear();
}

void UiDrawList::Build(const World& world) {
  Clear();
  screenSize_ = Vec2(static_cast<float>(world.input.screenWidth), static_cast<float>(world.input.screenHeight));
  for (const Canvas* canvas : Canvas::InDrawOrder(world))
    CanvasWalker::Walk(*canvas, [this](const UiNode& node, const Graphic& graphic) { graphic.Populate(*this, node); });
}

void UiDrawList::BuildCanvas(const Canvas& canvas) {
  Clear();
  screenSize_ = canvas.Size();
  CanvasWalker::Walk(canvas, [this](const UiNode& node, const Graphic& graphic) { graphic.Populate(*this, node); });
}

void UiDrawList::AddQuad(const UiQuad& quad) {
  // The index is the array's size before the push, so the command must be added first. The other
  // Add methods follow the same order.
  commands_.push_back({EKind::Quad, static_cast<std::uint32_t>(quads_.size())});
  quads_.push_back(quad);
}

void UiDrawList::AddText(UiText text) {
  commands_.push_back({EKind::Text, static_cast<std::uint32_t>(texts_.size())});
  texts_.push_back(std::move(text));
}

void UiDrawList::AddTransition(const UiTransition& transition) {
  commands_.push_back({EKind::Transition, static_cast<std::uint32_t>(transitions_.size())});
  transitions_.push_back(transition);
}

}  // namespace engine

#pragma once
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/UiDrawList.h"
#include "platform/gl/GlFont.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/RenderView.h"

namespace platform {

// Draws the user interface over the scene: images (simple, sliced, filled), text with outlines
// from the game font, and full-screen transitions, in the draw list's order.
class UiPainter {
 public:
  explicit UiPainter(GlRenderer& renderer);
  void Draw(engine::World& world);
  // The world-space canvases whose layer the view shows, in the scene just drawn.
  void DrawWorldCanvases(engine::World& world, const RenderView& view);
  const GlFont* Font() const { return font_.get(); }
  const engine::UiDrawList& LastDrawList() const { return list_; }

 private:
  void AddQuad(const engine::UiQuad& q);
  void AddText(const engine::UiText& t);
  void AddTransition(const engine::UiTransition& t, engine::Vec2 screen);
  void Flush();
  void Paint(const engine::UiDrawList& list);
  void Emit(engine::Vec2 p, engine::Vec2 uv, engine::Color c);
  void Batch(const engine::Texture* texture, bool alphaOnly);

  GlRenderer& renderer_;
  std::unique_ptr<GlFont> font_;
  engine::UiDrawList list_;
  engine::UiDrawList worldList_;
  const engine::Mat4* plane_ = nullptr;  // world-space canvases: canvas plane to world
  engine::Mat4 worldViewProj_{1.0f};
  std::vector<QuadVertex> vertices_;
  const engine::Texture* batchTexture_ = nullptr;
  bool batchAlphaOnly_ = false;
  std::shared_ptr<engine::Texture> white_;
};

}  // namespace platform

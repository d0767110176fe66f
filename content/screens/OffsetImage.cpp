/*
 * Draws a sprite or flat colour as a single quad on a rect derived from the node's own. Populate
 * moves and grows a copy of the pose, trims it to its top part, then works out nine-slice borders
 * before adding the quad.
 */
#include "content/screens/OffsetImage.h"

#include <algorithm>

#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiQuad.h"

namespace content {

using namespace engine;

bool OffsetImage::Raycast(const UiNode& /*node*/, Vec2 /*screenPoint*/) const { return false; }

void OffsetImage::Populate(UiDrawList& list, const UiNode& node) const {
  UiQuad quad;
  quad.color = DrawColor(node.alpha);
  if (quad.color.a <= 0.0f) return;
  RectTransform::Pose pose = node.pose;
  Rect& r = pose.rect;
  r.x += offset.x - grow.x;
  r.y += offset.y - grow.y;
  r.width += 2.0f * grow.x;
  r.height += 2.0f * grow.y;
  const float kept = r.height * std::clamp(topFraction, 0.0f, 1.0f);
  // The rect's y points up, so the bottom edge rises by what is cut: at height 100 and fraction
  // 0.42, y grows by 58 and 42 remain.
  r.y += r.height - kept;
  r.height = kept;
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  const Texture* texture = sprite ? sprite->texture.get() : nullptr;
  quad.texture = texture;
  if (texture && texture->width > 0 && texture->height > 0 && sprite->border != Vec4(0.0f)) {
    const Vec4 border = sprite->border / std::max(sprite->pixelsPerUnit, 1e-6f);
    // Borders wider than the rect shrink to fit: 40 + 40 on a width of 60 gives 0.75, so each side
    // takes 30, half the width.
    const float fitX = std::min(1.0f, r.width / std::max(border.x + border.z, 1e-6f));
    const float fitY = std::min(1.0f, r.height / std::max(border.y + border.w, 1e-6f));
    quad.sliceBorder = Vec4(border.x * fitX / r.width, border.y * fitY / r.height, border.z * fitX / r.width,
                            border.w * fitY / r.height);
    const Vec2 size(static_cast<float>(texture->width), static_cast<float>(texture->height));
    quad.uvBorder = Vec4(sprite->border.x / size.x, sprite->border.y / size.y, sprite->border.z / size.x,
                         sprite->border.w / size.y);
  }
  quad.corners = pose.Corners();
  list.AddQuad(quad);
}

}  // namespace content

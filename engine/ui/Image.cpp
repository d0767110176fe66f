/*
 * Reduces an image to one UiQuad for the draw list. BuildQuad settles colour, aspect, fill and
 * borders in the element's local space and maps the resulting rect to screen corners only at the
 * end. Populate adds that quad, after four offset copies of it when the node carries an outline.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/Outline.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiNode.h"

namespace engine {

namespace {
Rect FitAspect(const Rect& r, float aspect) {
  if (aspect <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return r;
  // Too wide for the aspect: the height stays and the width shrinks about the centre. A 200 by 100
  // rect with aspect 1 becomes 100 wide and starts 50 further right.
  if (r.width / r.height > aspect) {
    const float w = r.height * aspect;
    return Rect{r.x + (r.width - w) * 0.5f, r.y, w, r.height};
  }
  const float h = r.width / aspect;
  return Rect{r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

// Cuts the rect and uvs down to the filled part of a horizontal or vertical fill.
void CutLinearFill(EFillMethod method, int origin, float amount, Rect& r, Vec2& uvMin, Vec2& uvMax) {
  const int axis = method == EFillMethod::Horizontal ? 0 : 1;
  float lo = 0.0f;
  float hi = amount;
  // Origin 1 keeps the far end: with x 0, width 200 and amount 0.25, lo is 0.75, so the rect
  // starts at 150 and is 50 wide.
  if (origin == 1) {
    lo = 1.0f - amount;
    hi = 1.0f;
  }
  const float start = axis == 0 ? r.x : r.y;
  const float length = axis == 0 ? r.width : r.height;
  const float newStart = start + length * lo;
  const float newLength = length * (hi - lo);
  if (axis == 0) {
    r.x = newStart;
    r.width = newLength;
  } else {
    r.y = newStart;
    r.height = newLength;
  }
  // The uvs are cut by the same fractions as the rect, so the picture is cropped, not squeezed.
  // Both ends are worked out before either is stored, since each reads the old uvMin.
  const float uvLo = uvMin[axis] + (uvMax[axis] - uvMin[axis]) * lo;
  const float uvHi = uvMin[axis] + (uvMax[axis] - uvMin[axis]) * hi;
  uvMin[axis] = uvLo;
  uvMax[axis] = uvHi;
}
}  // namespace

bool Image::BuildQuad(const UiNode& node, UiQuad& quad) const {
  quad = UiQuad{};
  quad.color = DrawColor(node.alpha);
  if (quad.color.a <= 0.0f) return false;
  const Texture* texture = sprite ? sprite->texture.get() : nullptr;
  quad.texture = texture;
  Rect r = node.pose.rect;
  if (preserveAspect && texture && texture->height > 0)
    r = FitAspect(r, static_cast<float>(texture->width) / static_cast<float>(texture->height));

  if (type == EImageType::Filled) {
    const float amount = Clamp01(fillAmount);
    if (amount <= 0.0f) return false;
    if (fillMethod == EFillMethod::Radial360) {
      // A full circle needs no sweep and is drawn as an ordinary quad.
      quad.radialFill = amount < 1.0f;
      quad.fillAmount = amount;
      quad.fillOrigin = std::clamp(fillOrigin, 0, 3);
      quad.fillClockwise = fillClockwise;
    } else {
      CutLinearFill(fillMethod, std::clamp(fillOrigin, 0, 1), amount, r, quad.uvMin, quad.uvMax);
    }
  } else if (type == EImageType::Sliced && sprite && texture && texture->width > 0 && texture->height > 0 &&
             sprite->border != Vec4(0.0f) && r.width > 0.0f && r.height > 0.0f) {
    const Vec4 border = sprite->border / std::max(sprite->pixelsPerUnit, 1e-6f);  // canvas units
    // Borders wider than the rect shrink together so the corners still meet.
    const float fitX = std::min(1.0f, r.width / std::max(border.x + border.z, 1e-6f));
    // With a height of 30 and border.y and border.w at 20 each, fitY is 0.75 and both shrink to
    // 15.
    const float fitY = std::min(1.0f, r.height / std::max(border.y + border.w, 1e-6f));
    // Stored as fractions of the drawn rect, so 15 of 30 becomes 0.5. uvBorder below uses the
    // unshrunk border as fractions of the texture, so squeezed corners still show their whole
    // artwork.
    quad.sliceBorder = Vec4(border.x * fitX / r.width, border.y * fitY / r.height, border.z * fitX / r.width,
                            border.w * fitY / r.height);
    const Vec2 textureSize(static_cast<float>(texture->width), static_cast<float>(texture->height));
    quad.uvBorder = Vec4(sprite->border.x / textureSize.x, sprite->border.y / textureSize.y,
                         sprite->border.z / textureSize.x, sprite->border.w / textureSize.y);
  }
  RectTransform::Pose pose = node.pose;
  pose.rect = r;
  quad.corners = pose.Corners();
  return true;
}

void Image::Populate(UiDrawList& list, const UiNode& node) const {
  UiQuad quad;
  if (!BuildQuad(node, quad)) return;
  if (node.outline) {
    const Vec2 d = node.outline->effectDistance;
    // Taking only the 2 by 2 part drops the translation: the offsets turn and scale with the
    // element but ignore its position.
    const glm::mat2 linear(node.pose.toScreen);
    UiQuad shadow = quad;
    shadow.color = node.outline->effectColor;
    // The outline fades with the image: effect alpha 0.5 on an image at 0.5 gives 0.25.
    shadow.color.a *= quad.color.a;
    for (const Vec2 sign : {Vec2(1, 1), Vec2(1, -1), Vec2(-1, 1), Vec2(-1, -1)}) {
      const Vec2 offset = linear * (d * sign);
      for (size_t i = 0; i < 4; ++i) shadow.corners[i] = quad.corners[i] + offset;
      list.AddQuad(shadow);
    }
  }
  list.AddQuad(quad);
}

}  // namespace engine

/*
 * Turns a text component into a screen-space UiText: Populate drops empty or fully transparent
 * text, and BuildText lays the string out in canvas units, then carries each line to the screen
 * through the node's pose.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/Outline.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiNode.h"

namespace engine {

void Text::BuildText(const UiNode& node, const ITextMeasurer& measurer, UiText& out) const {
  const RectTransform::Pose& pose = node.pose;
  const Vec2 xAxis(pose.toScreen[0]);
  const Vec2 yAxis(pose.toScreen[1]);
  const float xScale = glm::length(xAxis);
  out.text = text;
  out.corners = pose.Corners();
  out.fontSize = fontSize * glm::length(yAxis);
  out.rotation = std::atan2(xAxis.y, xAxis.x) * RAD2DEG;
  out.color = DrawColor(node.alpha);
  out.alignment = alignment;
  out.bold = bold;
  out.lines.clear();
  for (TextLayout::Line& line : TextLayout::LayOut(text, fontSize, bold, alignment, pose.rect, wrap, measurer))
    out.lines.push_back({std::move(line.text), pose.ToScreen(line.origin), line.width * xScale});
  out.outline = node.outline != nullptr;
  if (node.outline) {
    out.outlineColor = node.outline->effectColor;
    // The outline fades with the text: an effect alpha of 0.5 on text at 0.5 gives 0.25.
    out.outlineColor.a *= out.color.a;
    // The 2 by 2 part leaves out translation, since the distance is a direction and not a
    // position.
    out.outlineDistance = glm::mat2(pose.toScreen) * node.outline->effectDistance;
  }
}

void Text::Populate(UiDrawList& list, const UiNode& node) const {
  if (text.empty()) return;
  UiText out;
  BuildText(node, list.Measurer(), out);
  if (out.color.a <= 0.0f) return;
  list.AddText(std::move(out));
}

}  // namespace engine

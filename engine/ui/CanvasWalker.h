#pragma once
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiRegistry.h"

namespace engine {

// Visits every enabled graphic of a canvas in draw order (parents before children, earlier siblings
// first), computing layout top-down so each pose costs one matrix product. Inactive objects and
// nested canvases (which draw on their own) are skipped with everything below them. An object
// without a rect transform lays its children out in its parent's rect.
class CanvasWalker {
 public:
  template <class F>  // F: void(const UiNode&, Graphic&)
  static void Walk(const Canvas& canvas, F&& visit) {
    const UiRegistry& registry = UiRegistry::Of(canvas.gameObject);
    UiNode node = GroupsAbove(canvas.gameObject);
    node.canvas = &canvas;
    Visit(registry, canvas, canvas.gameObject, canvas.RootPose(), node, visit);
  }

  // Alpha and flags of the enabled canvas groups strictly above `object`.
  static UiNode GroupsAbove(const SceneObject& object);
  static void Apply(const UiRegistry::Entry& entry, UiNode& node) {
    for (const CanvasGroup* g : entry.groups) {
      if (!g->Enabled() || g->IsDestroyed()) continue;
      node.alpha *= g->alpha;
      node.interactable = node.interactable && g->interactable;
      node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
    }
  }

 private:
  template <class F>
  static void Visit(const UiRegistry& registry, const Canvas& canvas, const SceneObject& object,
                    const RectTransform::Pose& parentPose, UiNode node, F& visit) {
    if (!object.ActiveSelf()) return;
    node.object = &object;
    node.outline = nullptr;
    const bool root = &object == &canvas.gameObject;
    if (const UiRegistry::Entry* entry = registry.Find(object)) {
      if (!root && entry->GetCanvas()) return;
      Apply(*entry, node);
      node.outline = entry->EnabledOutline();
      const RectTransform* rect = root ? nullptr : entry->Rect();
      node.pose = rect ? rect->LayOutIn(parentPose) : parentPose;
      for (size_t i = 0; i < entry->graphics.size(); ++i) {
        Graphic& g = *entry->graphics[i];
        if (g.Enabled() && !g.IsDestroyed()) visit(node, g);
      }
    } else {
      node.pose = parentPose;
    }
    for (const auto& child : object.Children()) Visit(registry, canvas, *child, node.pose, node, visit);
  }
};

}  // namespace engine

/*
 * Rebuilds a template tree object by object. Copy creates the root inactive, CopyInto walks down
 * the tree and passes each live component to CopyComponent, and only then does the root take the
 * template's own active flag. Since the settings are copied by hand, a new field on a supported
 * component reaches the copies only when it is added here.
 */
#include "game/ui/UiTemplate.h"

#include "engine/animation/LegacyAnimation.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Orvanta::UI {

namespace {

// Holds the part that Image and Text have in common; each branch below adds its own fields after
// it.
void CopyGraphic(const engine::Graphic& from, engine::Graphic& to) {
  to.color = from.color;
  to.raycastTarget = from.raycastTarget;
}

// The first matching cast wins. A dynamic_cast also accepts derived classes, so a subclass of
// Image would arrive in the copy as a plain Image without its extra fields.
void CopyComponent(const engine::Component& component, engine::SceneObject& copy) {
  if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&component)) {
    engine::RectTransform& to = copy.AddComponent<engine::RectTransform>();
    to.anchorMin = rect->anchorMin;
    to.anchorMax = rect->anchorMax;
    to.pivot = rect->pivot;
    to.anchoredPosition = rect->anchoredPosition;
    to.sizeDelta = rect->sizeDelta;
  } else if (const auto* group = dynamic_cast<const engine::CanvasGroup*>(&component)) {
    engine::CanvasGroup& to = copy.AddComponent<engine::CanvasGroup>();
    to.alpha = group->alpha;
    to.interactable = group->interactable;
    to.blocksRaycasts = group->blocksRaycasts;
  } else if (const auto* image = dynamic_cast<const engine::Image*>(&component)) {
    engine::Image& to = copy.AddComponent<engine::Image>();
    CopyGraphic(*image, to);
    to.sprite = image->sprite;
    to.type = image->type;
    to.preserveAspect = image->preserveAspect;
    to.fillMethod = image->fillMethod;
    to.fillOrigin = image->fillOrigin;
    to.fillAmount = image->fillAmount;
    to.fillClockwise = image->fillClockwise;
  } else if (const auto* text = dynamic_cast<const engine::Text*>(&component)) {
    engine::Text& to = copy.AddComponent<engine::Text>();
    CopyGraphic(*text, to);
    to.text = text->text;
    to.fontSize = text->fontSize;
    to.alignment = text->alignment;
    to.bold = text->bold;
    to.wrap = text->wrap;
  } else if (const auto* outline = dynamic_cast<const engine::Outline*>(&component)) {
    engine::Outline& to = copy.AddComponent<engine::Outline>();
    to.effectColor = outline->effectColor;
    to.effectDistance = outline->effectDistance;
  } else if (const auto* animation = dynamic_cast<const engine::LegacyAnimation*>(&component)) {
    engine::LegacyAnimation& to = copy.AddComponent<engine::LegacyAnimation>();
    to.clip = animation->clip;
    to.playAutomatically = animation->playAutomatically;
    to.ignoreTimeScale = animation->ignoreTimeScale;
  }
}

}  // namespace

engine::SceneObject& UiTemplate::Copy(const engine::SceneObject& original, engine::SceneObject* parent) {
  engine::SceneObject& copy = original.GetWorld().CreateObject(original.name, parent);
  // The root must be inactive before its first component is added, or components could wake with
  // default settings, for example an animation before its clip is set.
  copy.SetActive(false);
  CopyInto(original, copy);
  // A template kept hidden gives a hidden copy, which the caller has to activate.
  copy.SetActive(original.ActiveSelf());
  return copy;
}

void UiTemplate::CopyInto(const engine::SceneObject& original, engine::SceneObject& copy) {
  copy.layer = original.layer;
  copy.tag = original.tag;
  // Position is not set here: it travels only with the RectTransform fields in CopyComponent.
  copy.transform.SetLocalRotation(original.transform.LocalRotation());
  copy.transform.SetLocalScale(original.transform.LocalScale());
  for (const auto& component : original.Components())
    if (!component->IsDestroyed()) CopyComponent(*component, copy);
  for (const auto& child : original.Children()) {
    if (child->IsDestroyed()) continue;
    engine::SceneObject& childCopy = original.GetWorld().CreateObject(child->name, &copy);
    // A child takes its own flag before its components exist; the inactive root above it still
    // keeps the whole branch hidden.
    childCopy.SetActive(child->ActiveSelf());
    CopyInto(*child, childCopy);
  }
}

}  // namespace Orvanta::UI

/*
 * Works out how large a canvas is and how its units map to the screen, and lists the canvases of a
 * world in drawing order. ScaleFactor feeds both Size and RootPose, so the two agree on the canvas
 * size. Canvases register for their whole lifetime, enabled or not, which is why Sorted filters
 * the registry on each call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRegistry.h"

namespace engine {

Canvas::Canvas() { UiRegistry::Of(gameObject).Add(*this); }
Canvas::~Canvas() { UiRegistry::Remove(*this); }

// A screen of 2160x1920 against 1080x1920 has logs of 1 and 0; a match of 0.5 gives 2^0.5, about
// 1.41. Any side of zero or less returns 1, which avoids a division by zero and an undefined
// logarithm.
float Canvas::ComputeScaleFactor(Vec2 screenSize, Vec2 referenceSize, float match) {
  if (referenceSize.x <= 0.0f || referenceSize.y <= 0.0f || screenSize.x <= 0.0f || screenSize.y <= 0.0f) return 1.0f;
  const float logWidth = std::log2(screenSize.x / referenceSize.x);
  const float logHeight = std::log2(screenSize.y / referenceSize.y);
  return std::exp2(LerpUnclamped(logWidth, logHeight, Clamp01(match)));
}

// Lowers the scale until the minimum size fits. A 1920x1080 screen with reference 1080x1920 and
// match 0.5 scales by 1; a minimum height of 1500 cuts that to 1080 / 1500 = 0.72, so the canvas
// becomes about 2667x1500 units.
float Canvas::ComputeScaleFactor(Vec2 screenSize, Vec2 referenceSize, float match, Vec2 minimumSize) {
  float scale = ComputeScaleFactor(screenSize, referenceSize, match);
  if (minimumSize.x > 0.0f && screenSize.x > 0.0f) scale = std::min(scale, screenSize.x / minimumSize.x);
  if (minimumSize.y > 0.0f && screenSize.y > 0.0f) scale = std::min(scale, screenSize.y / minimumSize.y);
  return scale;
}

Vec2 Canvas::ScreenSize() const {
  const Input& input = GetWorld().input;
  return Vec2(static_cast<float>(input.screenWidth), static_cast<float>(input.screenHeight));
}

float Canvas::ScaleFactor() const {
  if (IsWorldSpace()) return 1.0f;
  return ComputeScaleFactor(ScreenSize(), referenceResolution, matchWidthOrHeight, minimumSize);
}

// The division is sound because the scale factor stays above zero even for an empty screen.
Vec2 Canvas::Size() const { return IsWorldSpace() ? referenceResolution : ScreenSize() / ScaleFactor(); }

Mat4 Canvas::PlaneToWorld() const { return transform.LocalToWorldMatrix(); }

RectTransform::Pose Canvas::RootPose() const {
  if (IsWorldSpace()) {
    RectTransform::Pose pose;
    pose.rect = Rect{-referenceResolution.x * 0.5f, -referenceResolution.y * 0.5f, referenceResolution.x,
                     referenceResolution.y};
    return pose;
  }
  const Vec2 screen = ScreenSize();
  const float scale = ScaleFactor();
  const Vec2 size = screen / scale;
  RectTransform::Pose pose;
  // Pivot at the centre, like any other rect; the screen's bottom-left is the rect's bottom-left.
  pose.rect = Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  // glm fills matrices by column, so the last three values are the translation: the canvas origin
  // lands on the screen's centre, and the corner at -size / 2 lands on pixel 0, 0.
  pose.toScreen = glm::mat3(scale, 0.0f, 0.0f, 0.0f, scale, 0.0f, screen.x * 0.5f, screen.y * 0.5f, 1.0f);
  return pose;
}

namespace {
// Where an object sits in the hierarchy: its root's index, then each sibling index down to it.
// Comparing these puts objects in depth-first order, a parent before its children.
std::vector<int> HierarchyPath(const World& world, const SceneObject& object) {
  std::vector<int> path;
  const SceneObject* o = &object;
  for (; o->Parent(); o = o->Parent()) path.push_back(o->transform.GetSiblingIndex());
  const auto& roots = world.Roots();
  // A root is placed by its position in the world's list. The child with sibling index 2 under
  // root 1 gets {1, 2}, which sorts after its parent's {1}. A root that is not in the list gets
  // the list's length and so sorts after the others.
  const auto root = std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == o; });
  path.push_back(static_cast<int>(root - roots.begin()));
  std::reverse(path.begin(), path.end());
  return path;
}
}  // namespace

namespace {
std::vector<Canvas*> Sorted(const World& world, bool worldSpace) {
  const UiRegistry* registry = world.FindService<UiRegistry>();
  if (!registry) return {};
  // Paths are built once per canvas, before sorting, so that comparisons need not climb the
  // hierarchy again.
  std::vector<std::pair<Canvas*, std::vector<int>>> live;
  for (Canvas* c : registry->Canvases())
    if (c->IsActiveAndEnabled() && c->IsWorldSpace() == worldSpace)
      live.emplace_back(c, HierarchyPath(world, c->gameObject));
  std::sort(live.begin(), live.end(), [](const auto& a, const auto& b) {
    if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder < b.first->sortingOrder;
    return a.second < b.second;
  });
  std::vector<Canvas*> canvases;
  canvases.reserve(live.size());
  for (const auto& entry : live) canvases.push_back(entry.first);
  return canvases;
}
}  // namespace

std::vector<Canvas*> Canvas::InDrawOrder(const World& world) { return Sorted(world, false); }
std::vector<Canvas*> Canvas::WorldCanvases(const World& world) { return Sorted(world, true); }

void Canvas::Awake() { GetWorld().Service<EventSystem>(); }

}  // namespace engine

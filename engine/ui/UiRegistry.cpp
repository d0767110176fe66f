/*
 * Keeps, for each scene object, lists of its user-interface components, plus one list of canvases
 * across objects. Add files a component under its gameObject and Remove takes it out again, so the
 * two must be paired or a dangling pointer stays behind.
 */
#include "engine/ui/UiRegistry.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// A component marked destroyed stays listed until its destructor calls Remove, so lookups have to
// step over it.
template <class T>
T* FirstLive(const std::vector<T*>& list) {
  for (T* c : list)
    if (!c->IsDestroyed()) return c;
  return nullptr;
}
}  // namespace

RectTransform* UiRegistry::Entry::Rect() const { return FirstLive(rects); }
Canvas* UiRegistry::Entry::GetCanvas() const { return FirstLive(canvases); }

const Outline* UiRegistry::Entry::EnabledOutline() const {
  for (const Outline* o : outlines)
    if (o->Enabled() && !o->IsDestroyed()) return o;
  return nullptr;
}

UiRegistry& UiRegistry::Of(const SceneObject& object) { return object.GetWorld().Service<UiRegistry>(); }

// Null means that no component is registered for the object. The entry pointer survives later
// insertions, but not the removal of the object's last component.
const UiRegistry::Entry* UiRegistry::Find(const SceneObject& object) const {
  const auto it = entries_.find(&object);
  return it == entries_.end() ? nullptr : &it->second;
}

template <class T>
void UiRegistry::Insert(T& c, std::vector<T*> Entry::*slot) {
  (entries_[&c.gameObject].*slot).push_back(&c);
}

template <class T>
void UiRegistry::Erase(T& c, std::vector<T*> Entry::*slot) {
  // FindService may return null, in which case there is no registry left to update.
  UiRegistry* registry = c.GetWorld().template FindService<UiRegistry>();
  if (!registry) return;
  const auto it = registry->entries_.find(&c.gameObject);
  if (it == registry->entries_.end()) return;
  std::erase(it->second.*slot, &c);
  const Entry& e = it->second;
  // Dropping the entry with its last component keeps the map from holding the address of an object
  // that may be gone.
  if (e.rects.empty() && e.canvases.empty() && e.groups.empty() && e.outlines.empty() && e.graphics.empty())
    registry->entries_.erase(it);
}

void UiRegistry::Add(RectTransform& c) { Insert(c, &Entry::rects); }
void UiRegistry::Add(CanvasGroup& c) { Insert(c, &Entry::groups); }
void UiRegistry::Add(Outline& c) { Insert(c, &Entry::outlines); }
void UiRegistry::Add(Graphic& c) { Insert(c, &Entry::graphics); }
void UiRegistry::Add(Canvas& c) {
  Insert(c, &Entry::canvases);
  canvases_.push_back(&c);
}

void UiRegistry::Remove(RectTransform& c) { Erase(c, &Entry::rects); }
void UiRegistry::Remove(CanvasGroup& c) { Erase(c, &Entry::groups); }
void UiRegistry::Remove(Outline& c) { Erase(c, &Entry::outlines); }
void UiRegistry::Remove(Graphic& c) { Erase(c, &Entry::graphics); }
void UiRegistry::Remove(Canvas& c) {
  Erase(c, &Entry::canvases);
  // Canvases sit in a second list, which Erase does not touch.
  if (UiRegistry* registry = c.GetWorld().FindService<UiRegistry>()) std::erase(registry->canvases_, &c);
}

}  // namespace engine

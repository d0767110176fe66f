/*
 * Holds a scene node's state and the typed component lookups. AddComponent builds a component and
 * hands it to Attach; the lookups walk the components and the links to children or parent. They
 * match with dynamic_cast, so T may also be a base class, and skip components marked as destroyed.
 * Components and children are owned through unique_ptr, while parent_ is a plain back pointer.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Tracked.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

// A named node of the scene: active flag, layer, tag, a transform, components and children.
class SceneObject : public Tracked {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  std::string name;
  int layer = 0;
  std::string tag = "Untagged";
  Transform transform;

  World& GetWorld() const { return world_; }
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  // Reports the request for destruction, which can come while the object is still in memory.
  bool IsDestroyed() const { return destroyRequested_; }
  bool CompareTag(std::string_view t) const { return tag == t; }

  template <class T, class... A>
  T& AddComponent(A&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  SceneObject* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
  SceneObject* FindChild(std::string_view name) const;  // direct child by name
  SceneObject* FindDeep(std::string_view name) const;   // any descendant by name, depth first

  // Reparents under `parent` (nullptr: a scene root), keeping the world pose when asked.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  void SetSiblingIndex(int index);

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  void Attach(std::unique_ptr<Component> c);
  void PropagateActivation(bool nowActive);
  template <class T, class F>
  void VisitComponentsInChildren(bool includeInactive, F&& f) const;

  World& world_;
  bool activeSelf_ = true;
  bool destroyRequested_ = false;
  // Null for a scene root, which sits in the world's own list instead of a parent's children_.
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<SceneObject>> children_;
};

template <class T, class... A>
T& SceneObject::AddComponent(A&&... args) {
  // Opened before the constructor of T runs and closed after Attach, so it also covers the awake
  // and enable calls made there.
  Component::ScopedConstruction scope(*this);
  auto c = std::make_unique<T>(std::forward<A>(args)...);
  // Stays valid after the move below, since only the owning pointer changes hands and the
  // component keeps its address.
  T& ref = *c;
  Attach(std::move(c));
  return ref;
}

template <class T>
T* SceneObject::GetComponent() const {
  // With several matches, the component added first wins.
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
  return out;
}

template <class T, class F>
void SceneObject::VisitComponentsInChildren(bool includeInactive, F&& f) const {
  // Tested again at each node, so an inactive child drops out with its whole subtree even when the
  // walk began at an active object.
  if (!includeInactive && !ActiveInHierarchy()) return;
  // When f returns false, the rest of this object's components and its children are skipped, but
  // the caller's loop still goes on to its siblings.
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed())
      if (!f(t)) return;
  for (const auto& child : children_) child->VisitComponentsInChildren<T>(includeInactive, f);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitComponentsInChildren<T>(includeInactive, [&](T* t) {
    // A sibling branch can call this again after a match, so the first one found is kept.
    if (!found) found = t;
    return false;
  });
  return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  VisitComponentsInChildren<T>(includeInactive, [&](T* t) {
    out.push_back(t);
    return true;
  });
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  // Begins with the object itself and pays no heed to active flags.
  for (const SceneObject* o = this; o; o = o->parent_)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace engine

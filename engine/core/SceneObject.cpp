/*
 * Keeps a tree of scene nodes and tells components when the effective activity of their node
 * changes. A node is active when it and all its ancestors are; SetActive, SetParent and Attach
 * check that state and run the awake, enable and disable calls to match. A node is owned by its
 * parent or, at the root, by the world, and reparenting passes that ownership through Detach and
 * Adopt.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

// Members are built in declaration order, so the Transform gets this object before world_ and
// parent_ are set and must not read them in its constructor.
SceneObject::SceneObject(World& world, std::string objectName)
    : name(std::move(objectName)), transform(*this), world_(world) {}

SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool parentActive = !parent_ || parent_->ActiveInHierarchy();
  // Set before the walk, which reads ActiveInHierarchy again.
  activeSelf_ = active;
  if (parentActive) PropagateActivation(active);
}

// Walks the subtree whose active-in-hierarchy just changed; children inactive by themselves stay out.
void SceneObject::PropagateActivation(bool nowActive) {
  // Indexes are used because awake and enable code may add components and reallocate the vector.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyRequested_) continue;
    if (nowActive) {
      c.RunAwake();
      // Awake may have disabled the component or deactivated the object, so both are read afresh.
      if (c.enabled_ && ActiveInHierarchy()) c.RunEnable();
    } else {
      c.RunDisable();
      world_.routines_.StopAllOf(&c);
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    SceneObject& child = *children_[i];
    if (child.activeSelf_) child.PropagateActivation(nowActive);
  }
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  components_.push_back(std::move(c));
  world_.Register(ref);
  if (ActiveInHierarchy()) {
    ref.RunAwake();
    if (ref.enabled_ && ActiveInHierarchy() && !ref.destroyRequested_) ref.RunEnable();
  }
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
  for (const auto& c : children_)
    if (c->name == childName) return c.get();
  return nullptr;
}

SceneObject* SceneObject::FindDeep(std::string_view childName) const {
  for (const auto& c : children_) {
    if (c->name == childName) return c.get();
    if (SceneObject* found = c->FindDeep(childName)) return found;
  }
  return nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // cannot become a child of its own descendant
  // The world values depend on the old parent, so they are read before the move.
  const Vec3 position = transform.Position();
  const Quat rotation = transform.Rotation();
  const Vec3 scale = transform.LossyScale();
  const bool wasActive = ActiveInHierarchy();

  std::unique_ptr<SceneObject> self = world_.Detach(*this);
  world_.Adopt(std::move(self), parent);

  if (worldPositionStays) {
    transform.SetPosition(position);
    transform.SetRotation(rotation);
    // A world scale of 6 under a parent scale of 2 gives a local scale of 3. A zero parent axis
    // takes the world value as it is, to avoid dividing by zero.
    const Vec3 parentScale = parent ? parent->transform.LossyScale() : Vec3(1.0f);
    transform.SetLocalScale(Vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                                 parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                                 parentScale.z != 0 ? scale.z / parentScale.z : scale.z));
  } else {
    transform.MarkDirty();
  }
  const bool nowActive = ActiveInHierarchy();
  if (activeSelf_ && wasActive != nowActive) PropagateActivation(nowActive);
}

void SceneObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : world_.roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
  if (it == list.end()) return;
  std::unique_ptr<SceneObject> self = std::move(*it);
  list.erase(it);
  // The object is already out of the list here, so among 4 siblings an index of 9 becomes 3, the
  // end, and -1 becomes 0.
  const size_t at = std::min(static_cast<size_t>(std::max(index, 0)), list.size());
  list.insert(list.begin() + static_cast<long>(at), std::move(self));
}

}  // namespace engine

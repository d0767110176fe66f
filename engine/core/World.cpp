/*
 * Owns the object tree and drives it one frame at a time. Step advances the clocks, runs subsystem
 * hooks and component callbacks in a fixed order, and leaves queued destruction and a requested
 * reload to the end. Components sit in a flat registry in creation order; a destroyed one leaves a
 * null slot until RunDestruction compacts the list, so the loops can go by index while callbacks
 * create and destroy objects. Destroy queues, while DestroyImmediate acts at once.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

namespace {
World*& CurrentWorld() {
  static World* current = nullptr;
  return current;
}
}  // namespace

World::World() : previousCurrent_(CurrentWorld()) { CurrentWorld() = this; }

World::~World() {
  // Tear everything down while the world is still whole, so OnDisable and OnDestroy see a valid scene.
  while (!roots_.empty()) DestroyImmediate(*roots_.back());
  // Services go after the objects, whose OnDestroy may still use them.
  services_.clear();
  if (CurrentWorld() == this) CurrentWorld() = previousCurrent_;
}

World* World::Current() { return CurrentWorld(); }

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& ref = *object;
  Adopt(std::move(object), parent);
  return ref;
}

void World::Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent) {
  object->parent_ = parent;
  if (parent) parent->children_.push_back(std::move(object));
  else roots_.push_back(std::move(object));
}

// Gives ownership to the caller. The object has to be in its parent's list, or among the roots
// when it has no parent.
std::unique_ptr<SceneObject> World::Detach(SceneObject& object) {
  auto& list = object.parent_ ? object.parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
  std::unique_ptr<SceneObject> owned = std::move(*it);
  list.erase(it);
  object.parent_ = nullptr;
  return owned;
}

void World::Register(Component& c) {
  c.registryIndex_ = components_.size();
  components_.push_back(&c);
}

void World::Destroy(SceneObject& object) {
  if (object.destroyRequested_) return;
  object.destroyRequested_ = true;
  pendingObjectDestroy_.emplace_back(&object);
}

void World::Destroy(SceneObject& object, float delay) {
  if (delay <= 0.0f) return Destroy(object);
  timedDestroy_.push_back({Ref<SceneObject>(&object), time.time + delay});
}

// Leaves destroyRequested_ unset, because Teardown skips OnDestroy for a component that has it. A
// second queue entry does nothing once the first has destroyed the component.
void World::Destroy(Component& component) {
  if (component.destroyRequested_) return;
  pendingComponentDestroy_.emplace_back(&component);
}

// Disables this object's components, tears down the children, then calls OnDestroy here, so
// children go before their parent. It frees nothing itself; DestroyImmediate does that afterwards.
// `active` carries the ancestors' state, so under an inactive parent no RunDisable is called.
void World::Teardown(SceneObject& object, bool active) {
  const bool objectActive = active && object.activeSelf_;
  for (const auto& c : object.components_) {
    if (objectActive) c->RunDisable();
    routines_.StopAllOf(c.get());
  }
  for (const auto& child : object.children_) Teardown(*child, objectActive);
  for (const auto& c : object.components_) {
    if (c->awoken_ && !c->destroyRequested_) c->OnDestroy();
    c->destroyRequested_ = true;
    if (c->registryIndex_ < components_.size()) components_[c->registryIndex_] = nullptr;
  }
  object.destroyRequested_ = true;
}

void World::DestroyImmediate(SceneObject& object) {
  const bool parentActive = !object.parent_ || object.parent_->ActiveInHierarchy();
  Teardown(object, parentActive);
  std::unique_ptr<SceneObject> owned = Detach(object);
  owned.reset();
}

void World::DestroyImmediate(Component& c) {
  // A component already torn down has a null slot, which stops OnDestroy from running twice.
  if (c.registryIndex_ >= components_.size() || components_[c.registryIndex_] != &c) return;
  if (c.gameObject.ActiveInHierarchy()) c.RunDisable();
  routines_.StopAllOf(&c);
  if (c.awoken_) c.OnDestroy();
  c.destroyRequested_ = true;
  components_[c.registryIndex_] = nullptr;
  auto& list = c.gameObject.components_;
  std::erase_if(list, [&](const auto& p) { return p.get() == &c; });
}

void World::DontDestroyOnLoad(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent_) root = root->parent_;
  // Reload compares survivors with roots, so the topmost ancestor is the one to mark.
  survivors_.emplace_back(root);
}

SceneObject* World::Find(std::string_view name) const {
  for (const auto& root : roots_) {
    if (!root->ActiveInHierarchy()) continue;
    if (root->name == name) return root.get();
    if (SceneObject* o = root->FindDeep(name); o && o->ActiveInHierarchy()) return o;
  }
  return nullptr;
}

static SceneObject* FindTagged(SceneObject& o, std::string_view tag) {
  // The object's own flag is enough: the walk starts at a root and goes no deeper than an inactive
  // object.
  if (!o.ActiveSelf()) return nullptr;
  if (o.tag == tag) return &o;
  for (const auto& c : o.Children())
    if (SceneObject* f = FindTagged(*c, tag)) return f;
  return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& root : roots_)
    if (SceneObject* f = FindTagged(*root, tag)) return f;
  return nullptr;
}

void World::RegisterPrefab(const std::string& name, PrefabBuilder builder) { prefabs_[name] = std::move(builder); }
bool World::HasPrefab(const std::string& name) const { return prefabs_.count(name) != 0; }

SceneObject& World::Instantiate(const std::string& prefab, Vec3 position, Quat rotation, SceneObject* parent) {
  auto it = prefabs_.find(prefab);
  if (it == prefabs_.end()) throw std::runtime_error("Unknown prefab: " + prefab);
  SceneObject& root = it->second(*this);
  // Parented first, because the position and rotation that follow are world values converted
  // through the parent.
  if (parent) root.SetParent(parent, false);
  root.transform.SetPosition(position);
  root.transform.SetRotation(rotation);
  return root;
}

void World::ReloadScene() {
  // Within a frame the reload waits for the end of Step, as the loops are still using the objects.
  if (inFrame_) reloadRequested_ = true;
  else DoReload();
}

void World::DoReload() {
  // Cleared first, so a request made during the rebuild is kept for the next Step.
  reloadRequested_ = false;
  std::vector<SceneObject*> doomed;
  for (const auto& root : roots_) {
    const bool survives = std::any_of(survivors_.begin(), survivors_.end(),
                                      [&](const Ref<SceneObject>& s) { return s.Get() == root.get(); });
    if (!survives) doomed.push_back(root.get());
  }
  for (SceneObject* o : doomed) DestroyImmediate(*o);
  std::erase_if(survivors_, [](const Ref<SceneObject>& s) { return !s; });
  for (auto& [type, s] : services_) s->OnSceneReload();
  if (sceneBuilder) sceneBuilder(*this);
}

void World::ScheduleCall(Component& owner, const std::string& name, float delay, float interval,
                         std::function<void()> call) {
  delayedCalls_.push_back({Ref<Component>(&owner), &owner, name, time.time + std::max(delay, 0.0f), interval,
                           time.frameCount, std::move(call)});
}

void World::CancelCall(const Component& owner, const std::string* name) {
  // Only marks the entries, since a callback may cancel while RunDelayedCalls is looping over
  // them.
  for (DelayedCall& d : delayedCalls_)
    if (d.ownerKey == &owner && (!name || d.name == *name)) d.cancelled = true;
}

bool World::HasCall(const Component& owner, const std::string& name) const {
  return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& d) {
    return !d.cancelled && d.ownerKey == &owner && d.name == name && d.owner;
  });
}

void World::AdvanceClocks(double realDelta) {
  const double dt = useFixedDelta ? fixedDelta : std::max(realDelta, 0.0);
  time.unscaledDeltaTime = static_cast<float>(dt);
  // Clamped first, then scaled: a 0.5 s frame with a maximum of 0.1 and a time scale of 0.5 gives
  // 0.05, while the unscaled delta stays 0.5.
  time.deltaTime = std::min(static_cast<float>(dt), time.maximumDeltaTime) * time.timeScale;
  time.time += time.deltaTime;
  time.unscaledTime += time.unscaledDeltaTime;
  time.realtimeSinceStartup += dt;
  ++time.frameCount;
}

void World::RunStarts(size_t existing) {
  // `existing` is the count from the start of the frame, so components added since then wait for
  // the next Step.
  for (size_t i = 0; i < existing && i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c || c->started_ || !c->IsActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
}

void World::RunUpdates(size_t existing, bool late) {
  for (size_t i = 0; i < existing && i < components_.size(); ++i) {
    Component* c = components_[i];
    // A component enabled after the Start pass gets no Update until its Start has run in a later
    // frame.
    if (!c || !c->started_ || !c->IsActiveAndEnabled()) continue;
    if (late) c->LateUpdate();
    else c->Update();
  }
}

void World::RunDelayedCalls() {
  const size_t count = delayedCalls_.size();
  for (size_t i = 0; i < count; ++i) {
    DelayedCall& d = delayedCalls_[i];
    if (d.cancelled) continue;
    if (!d.owner) {
      d.cancelled = true;
      continue;
    }
    // Even a zero delay waits for the next frame.
    if (d.createdFrame >= time.frameCount || time.time < d.fireAt) continue;
    // Copied, and the entry updated before the call, because the callback may schedule more and
    // move the vector's storage.
    std::function<void()> call = d.call;
    // Steps from the due time, not from now: due at 1.0 with interval 0.1 and run at 1.03, it is
    // next due at 1.1.
    if (d.interval >= 0.0f) d.fireAt += std::max(d.interval, 1e-4f);
    else d.cancelled = true;
    if (call) call();
  }
  std::erase_if(delayedCalls_, [](const DelayedCall& d) { return d.cancelled; });
}

void World::RunDestruction() {
  for (auto& t : timedDestroy_)
    if (t.object && time.time >= t.at) {
      Destroy(*t.object);
      t.object.Reset();
    }
  std::erase_if(timedDestroy_, [](const TimedDestroy& t) { return !t.object; });

  // OnDestroy may queue more, so each batch is moved out and the loop runs until both queues stay
  // empty.
  while (!pendingComponentDestroy_.empty() || !pendingObjectDestroy_.empty()) {
    auto components = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& c : components)
      if (c) DestroyImmediate(*c);
    auto objects = std::move(pendingObjectDestroy_);
    pendingObjectDestroy_.clear();
    for (auto& o : objects)
      if (o) DestroyImmediate(*o);
  }

  if (std::find(components_.begin(), components_.end(), nullptr) != components_.end()) {
    // Slots are squeezed out only here, after the frame's index loops; the stored indices must
    // then be renumbered.
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
  }
}

void World::Step(double realDelta) {
  World* const outer = CurrentWorld();
  CurrentWorld() = this;
  inFrame_ = true;
  AdvanceClocks(realDelta);
  input.BeginFrame();
  const size_t existing = components_.size();

  fixedAccumulator_ += time.deltaTime;
  // From an empty accumulator and a step of 0.02, a delta of 0.05 runs two steps and keeps 0.01. A
  // delta of 0.2 stops at the cap of eight and the 0.04 left is dropped, so slow frames don't pile
  // up work.
  for (int steps = 0; fixedAccumulator_ + 1e-7 >= time.fixedDeltaTime && steps < 8; ++steps) {
    for (size_t i = 0; i < services_.size(); ++i) services_[i].second->OnFixedStep(time.fixedDeltaTime);
    fixedAccumulator_ -= time.fixedDeltaTime;
  }
  if (fixedAccumulator_ > time.fixedDeltaTime) fixedAccumulator_ = 0.0;

  for (size_t i = 0; i < services_.size(); ++i) services_[i].second->OnBeforeUpdate();
  RunStarts(existing);
  RunUpdates(existing, false);
  routines_.RunDue(false);
  RunDelayedCalls();
  for (size_t i = 0; i < services_.size(); ++i) services_[i].second->OnAfterRoutines();
  RunUpdates(existing, true);
  for (size_t i = 0; i < services_.size(); ++i) services_[i].second->OnAfterLateUpdate();
  for (size_t i = 0; i < services_.size(); ++i) services_[i].second->OnRender();
  routines_.RunDue(true);
  RunDestruction();
  inFrame_ = false;
  if (reloadRequested_) DoReload();
  CurrentWorld() = outer ? outer : this;
}

}  // namespace engine

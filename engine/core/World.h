#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

// A service of the world with hooks into the frame (physics, tweens, camera brains, renderer...).
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void OnFixedStep(float /*dt*/) {}
  virtual void OnBeforeUpdate() {}
  virtual void OnAfterRoutines() {}
  virtual void OnAfterLateUpdate() {}
  virtual void OnRender() {}
  virtual void OnSceneReload() {}
};

// Builds a fresh object tree; instantiating a prefab calls it and then places the root.
using PrefabBuilder = std::function<SceneObject&(World&)>;

// One scene and its frame loop:
// input -> fixed steps -> before-update (the UI's event system) -> Start -> Update -> routines and delayed calls ->
// tweens (subsystems)
// -> LateUpdate -> camera brains (subsystems) -> render -> end-of-frame routines -> destruction.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world most recently created and still alive.
  static World* Current();

  Time time;
  Input input;
  bool useFixedDelta = true;
  float fixedDelta = 1.0f / 60.0f;

  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  void Destroy(SceneObject& object, float delay);
  void DestroyImmediate(SceneObject& object);
  void DestroyImmediate(Component& component);
  void DontDestroyOnLoad(SceneObject& object);

  // Runs one frame. `realDelta` is the wall-clock time since the last frame; ignored with a fixed step.
  void Step(double realDelta = 0.0);
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) Step();
  }

  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
  SceneObject* Find(std::string_view name) const;  // first active object with the name, depth first
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  SceneObject* FindWithTag(std::string_view tag) const;

  void RegisterPrefab(const std::string& name, PrefabBuilder builder);
  bool HasPrefab(const std::string& name) const;
  SceneObject& Instantiate(const std::string& prefab, Vec3 position = Vec3(0.0f), Quat rotation = Quat(1, 0, 0, 0),
                           SceneObject* parent = nullptr);

  // Reloading destroys every object not marked to survive, then runs the scene builder again.
  std::function<void(World&)> sceneBuilder;
  void ReloadScene();
  void RequestReloadScene() { reloadRequested_ = true; }

  template <class T>
  T& Service();
  template <class T>
  T* FindService() const;

  RoutineScheduler& Routines() { return routines_; }
  void ScheduleCall(Component& owner, const std::string& name, float delay, float interval, std::function<void()> call);
  void CancelCall(const Component& owner, const std::string* name);
  bool HasCall(const Component& owner, const std::string& name) const;

  bool InFrame() const { return inFrame_; }

 private:
  friend class SceneObject;
  friend class Component;
  void Register(Component& c);
  void AdvanceClocks(double realDelta);
  void RunStarts(size_t existing);
  void RunUpdates(size_t existing, bool late);
  void Teardown(SceneObject& object, bool active);
  void DoReload();
  void RunDelayedCalls();
  void RunDestruction();
  void DestroyTree(SceneObject& object);
  std::unique_ptr<SceneObject> Detach(SceneObject& object);
  void Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent);

  struct DelayedCall {
    Ref<Component> owner;
    const Component* ownerKey;
    std::string name;
    double fireAt;
    float interval;  // < 0: once
    long createdFrame;
    std::function<void()> call;
    bool cancelled = false;
  };
  struct TimedDestroy {
    Ref<SceneObject> object;
    double at;
  };

  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Component*> components_;  // creation order; nullptr once gone
  std::vector<Ref<SceneObject>> pendingObjectDestroy_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  std::vector<TimedDestroy> timedDestroy_;
  std::vector<Ref<SceneObject>> survivors_;
  std::vector<DelayedCall> delayedCalls_;
  std::map<std::string, PrefabBuilder> prefabs_;
  std::vector<std::pair<std::type_index, std::unique_ptr<Subsystem>>> services_;
  RoutineScheduler routines_{time};
  double fixedAccumulator_ = 0.0;
  bool inFrame_ = false;
  bool reloadRequested_ = false;
  World* previousCurrent_ = nullptr;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (const auto& root : roots_)
    if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& root : roots_) {
    auto part = root->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

template <class T>
T& World::Service() {
  if (T* s = FindService<T>()) return *s;
  auto s = std::make_unique<T>(*this);
  T& ref = *s;
  services_.emplace_back(std::type_index(typeid(T)), std::move(s));
  return ref;
}

template <class T>
T* World::FindService() const {
  for (const auto& [type, s] : services_)
    if (type == std::type_index(typeid(T))) return static_cast<T*>(s.get());
  return nullptr;
}

}  // namespace engine

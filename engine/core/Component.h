#pragma once
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/Tracked.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider;

// Behaviour attached to a scene object. Hooks run in the engine's fixed lifecycle order:
// Awake, OnEnable, Start, Update, LateUpdate, OnDisable, OnDestroy.
class Component : public Tracked {
 public:
  Component();
  ~Component() override;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& gameObject;
  Transform& transform;

  World& GetWorld() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyRequested_; }

  // Timed routines run on this component: they stop when its object becomes inactive or it is destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Delayed calls by name, in scaled time; they fire even while the object is inactive.
  void Invoke(const std::string& name, float delay, std::function<void()> call);
  void InvokeRepeating(const std::string& name, float delay, float interval, std::function<void()> call);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

  // Set while SceneObject::AddComponent constructs a component, so that the base can bind its owner.
  struct ScopedConstruction {
    explicit ScopedConstruction(SceneObject& owner);
    ~ScopedConstruction();
    SceneObject* previous;
  };

 private:
  friend class SceneObject;
  friend class World;
  void RunAwake();
  void RunEnable();
  void RunDisable();

  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledHookRan_ = false;
  bool destroyRequested_ = false;
  size_t registryIndex_ = static_cast<size_t>(-1);
};

}  // namespace engine

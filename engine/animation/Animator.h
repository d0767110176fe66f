#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/AnimationClipBinding.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ring.h"

namespace engine {

// Plays an AnimatorController on its object and children. The animation system advances every
// enabled animator once a frame after Update, routines and delayed calls, so whatever those wrote
// to its parameters shows in that frame, and LateUpdate sees the animated pose. Each frame: the
// state plays on, at most one transition fires (any-state transitions first, then the current
// state's, each in the order declared), then the current state's clip is written. A disabled
// animator is frozen: its state and time hold until it is enabled again.
class Animator : public Component {
 public:
  bool ignoreTimeScale = false;

  // Resets the parameters to the controller's defaults and enters its default state.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* Controller() const { return controller_.get(); }

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool GetTrigger(const std::string& name) const { return Value(name) != 0.0f; }
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const { return Value(name); }
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const { return Value(name) != 0.0f; }
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const { return static_cast<int>(Value(name)); }

  // Jumps to a state; it is written from that time at the next evaluation.
  void Play(const std::string& stateName, float normalizedTime = 0.0f);
  const std::string& CurrentStateName() const;  // empty without a controller
  bool IsInState(const std::string& stateName) const { return CurrentStateName() == stateName; }
  float NormalizedTime() const;  // of the current state; keeps growing past 1 while a loop plays

  // Every SetTrigger, ResetTrigger, SetFloat, SetBool and SetInteger call, in order (the oldest
  // are dropped past PARAMETER_LOG_LIMIT).
  const Ring<AnimatorParameterWrite>& ParameterLog() const { return parameterLog_; }
  void ClearParameterLog() { parameterLog_.clear(); }
  static constexpr size_t PARAMETER_LOG_LIMIT = 4096;

  // Resolves the clips' tracks again, after children were added or renamed.
  void Rebind() { bindings_.clear(); }

  // One evaluation; run by the animation system.
  void Advance(float deltaTime);

  void Start() override { started_ = true; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Parameter {
    EAnimatorParameterKind kind;
    float value;
  };

  float Value(const std::string& name) const;
  void Write(EAnimatorParameterKind kind, const std::string& name, float value);
  void Enter(int state, float normalizedTime);
  float StateLength() const;
  float Speed(const AnimatorState& state) const;  // the state's speed times its speed parameter
  const AnimatorTransition* FindTransition() const;
  bool Holds(const AnimatorCondition& condition) const;
  void ApplyCurrentState();
  const AnimationClipBinding& BindingFor(const std::shared_ptr<const AnimationClip>& clip);

  std::shared_ptr<const AnimatorController> controller_;
  std::map<std::string, Parameter> parameters_;
  std::set<std::string> warned_;
  Ring<AnimatorParameterWrite> parameterLog_{PARAMETER_LOG_LIMIT};
  std::map<const AnimationClip*, AnimationClipBinding> bindings_;
  int state_ = -1;
  float stateTime_ = 0.0f;  // seconds played, speed applied
  bool holdTime_ = false;   // entered from outside: the next evaluation writes the entry time
  bool started_ = false;
};

}  // namespace engine

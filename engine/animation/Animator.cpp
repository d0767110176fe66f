/*
 * Runs a state machine whose parameters are all stored as floats, and writes the current state's
 * clip to the object. The setters funnel into Write, which updates parameters_; Advance then adds
 * time, lets FindTransition test the conditions against those values, enters at most one new state
 * and applies its clip. state_ indexes the controller's state list and is -1 while no state is
 * entered, so StateLength, Enter and ApplyCurrentState need a controller and a valid index first.
 * Nothing advances until Start has run.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {

const char* KindName(EAnimatorParameterKind kind) {
  static constexpr const char* NAMES[] = {"float", "int", "bool", "trigger"};
  return NAMES[static_cast<int>(kind)];
}

}  // namespace

// Values written before this call are dropped with the old parameters, so set them after it; the
// parameter log is kept. With a null controller state_ stays -1 and Advance does nothing.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  parameters_.clear();
  warned_.clear();
  bindings_.clear();
  state_ = -1;
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->Parameters()) parameters_[p.name] = {p.kind, p.defaultValue};
  if (!controller_->States().empty()) {
    Enter(controller_->DefaultState(), 0.0f);
    holdTime_ = true;
  }
}

void Animator::SetTrigger(const std::string& name) { Write(EAnimatorParameterKind::Trigger, name, 1.0f); }
void Animator::ResetTrigger(const std::string& name) { Write(EAnimatorParameterKind::Trigger, name, 0.0f); }
void Animator::SetFloat(const std::string& name, float value) { Write(EAnimatorParameterKind::Float, name, value); }
void Animator::SetBool(const std::string& name, bool value) {
  Write(EAnimatorParameterKind::Bool, name, value ? 1.0f : 0.0f);
}
void Animator::SetInteger(const std::string& name, int value) {
  Write(EAnimatorParameterKind::Int, name, static_cast<float>(value));
}

float Animator::Value(const std::string& name) const {
  const auto it = parameters_.find(name);
  return it == parameters_.end() ? 0.0f : it->second.value;
}

// The call is logged before it is checked, so refused writes appear in the log too. warned_ serves
// both warnings, so a name is reported at most once until the next SetController.
void Animator::Write(EAnimatorParameterKind kind, const std::string& name, float value) {
  parameterLog_.push_back({kind, name, value});

  const auto it = parameters_.find(name);
  if (it == parameters_.end()) {
    // Without a controller yet, any name is kept; with one, an undeclared name is most likely a typo.
    if (controller_ && warned_.insert(name).second)
      Log::Warning("Animator on " + gameObject.name + ": no parameter named '" + name + "'");
    // The first write fixes the kind: after SetInteger("x", 3) on an undeclared name,
    // SetFloat("x", 1) is refused and 3 stays.
    parameters_[name] = {kind, value};
    return;
  }
  if (it->second.kind != kind) {
    if (warned_.insert(name).second)
      Log::Warning("Animator on " + gameObject.name + ": '" + name + "' is a " + KindName(it->second.kind) +
                   " parameter, not a " + KindName(kind));
    return;
  }
  it->second.value = value;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
  const int index = controller_ ? controller_->FindState(stateName) : -1;
  if (index < 0) {
    Log::Warning("Animator on " + gameObject.name + ": no state named '" + stateName + "'");
    return;
  }
  Enter(index, normalizedTime);
  holdTime_ = true;
}

const std::string& Animator::CurrentStateName() const {
  static const std::string none;
  return state_ >= 0 ? controller_->States()[static_cast<size_t>(state_)].name : none;
}

float Animator::Speed(const AnimatorState& state) const {
  return state.speedParameter.empty() ? state.speed : state.speed * GetFloat(state.speedParameter);
}

float Animator::StateLength() const {
  const AnimatorState& state = controller_->States()[static_cast<size_t>(state_)];
  // A state without a clip counts as one second long, so exit times still mean something.
  return state.clip && state.clip->length > 0.0f ? state.clip->length : 1.0f;
}

float Animator::NormalizedTime() const {
  if (state_ < 0) return 0.0f;
  const AnimatorState& state = controller_->States()[static_cast<size_t>(state_)];
  if (!state.timeParameter.empty()) return GetFloat(state.timeParameter);
  return stateTime_ / StateLength();
}

void Animator::Enter(int state, float normalizedTime) {
  state_ = state;
  // Needs state_ set first, since StateLength reads it. 0.5 in a 2 second clip gives 1 second.
  stateTime_ = normalizedTime * StateLength();
}

bool Animator::Holds(const AnimatorCondition& condition) const {
  const float value = Value(condition.parameter);
  switch (condition.mode) {
    case EConditionMode::Trigger: return value != 0.0f;
    case EConditionMode::Equals: return value == condition.threshold;
    case EConditionMode::NotEquals: return value != condition.threshold;
    case EConditionMode::Greater: return value > condition.threshold;
    case EConditionMode::Less: return value < condition.threshold;
  }
  return false;
}

const AnimatorTransition* Animator::FindTransition() const {
  // Exit time is compared with unwrapped normalised time, so 2.5 waits for two and a half lengths.
  // An empty condition list counts as fulfilled.
  const auto fires = [&](const AnimatorTransition& t) {
    if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions)
      if (!Holds(c)) return false;
    return true;
  };
  // Without the self check, an any-state transition on a bool that stays true would restart its
  // target every frame.
  for (const AnimatorTransition& t : controller_->Transitions())
    if (t.from == AnimatorTransition::ANY_STATE && (t.to != state_ || t.canTransitionToSelf) && fires(t)) return &t;
  for (const AnimatorTransition& t : controller_->Transitions())
    if (t.from == state_ && fires(t)) return &t;
  return nullptr;
}

const AnimationClipBinding& Animator::BindingFor(const std::shared_ptr<const AnimationClip>& clip) {
  auto it = bindings_.find(clip.get());
  // Built on first use, then reused until Rebind or SetController clears the map.
  if (it == bindings_.end()) it = bindings_.try_emplace(clip.get(), clip, gameObject).first;
  return it->second;
}

void Animator::ApplyCurrentState() {
  const AnimatorState& state = controller_->States()[static_cast<size_t>(state_)];
  if (!state.clip) return;
  // A time parameter of 0.25 samples a 2 second clip at 0.5 seconds.
  const float time = state.timeParameter.empty() ? stateTime_ : GetFloat(state.timeParameter) * state.clip->length;
  const bool mirrored = !state.mirrorParameter.empty() && GetBool(state.mirrorParameter);
  BindingFor(state.clip).Apply(state.clip->LocalTime(time), mirrored);
}

void Animator::Advance(float deltaTime) {
  if (!controller_ || state_ < 0 || !started_) return;
  const AnimatorState& state = controller_->States()[static_cast<size_t>(state_)];
  // The first evaluation after SetController or Play adds no time, so the entry time itself is
  // sampled unless a transition fires first.
  if (!holdTime_ && state.timeParameter.empty()) stateTime_ += deltaTime * Speed(state);
  holdTime_ = false;

  if (const AnimatorTransition* t = FindTransition()) {
    // Only the fired transition's triggers are cleared, directly in the map and so without a log
    // entry; other set triggers keep waiting.
    for (const AnimatorCondition& c : t->conditions)
      if (c.mode == EConditionMode::Trigger)
        if (const auto p = parameters_.find(c.parameter); p != parameters_.end()) p->second.value = 0.0f;
    // holdTime_ stays false here: time 0 is written now, and the next call adds its delta.
    Enter(t->to, 0.0f);
  }
  ApplyCurrentState();
}

void Animator::OnEnable() { GetWorld().Service<AnimationSystem>().Add(*this); }
void Animator::OnDisable() { GetWorld().Service<AnimationSystem>().Remove(*this); }

}  // namespace engine

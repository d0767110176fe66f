/*
 * Builds animator controllers, either from JSON or through the Add methods, and looks up their
 * states and parameters by name. FromJson reads parameters, clips, states, the default state and
 * transitions in that order, since states name clips and parameters, and transitions name states
 * and parameters. State names in transitions become indices and clip names become shared pointers,
 * so neither is searched for while an animator plays. The JSON path rejects duplicate names and
 * mismatched kinds; AddParameter and AddState leave that to their caller.
 */
#include "engine/animation/AnimatorController.h"

#include <map>
#include <stdexcept>

#include "engine/resources/JsonReader.h"

namespace engine {

namespace {

// The order must follow EAnimatorParameterKind, since KindName indexes this table by the enum's
// value.
constexpr Named<EAnimatorParameterKind> PARAMETER_KINDS[] = {{"float", EAnimatorParameterKind::Float},
                                                             {"int", EAnimatorParameterKind::Int},
                                                             {"bool", EAnimatorParameterKind::Bool},
                                                             {"trigger", EAnimatorParameterKind::Trigger}};

// The order must follow EConditionMode, since ReadCondition takes a mode's name from here by index
// for its error message.
constexpr Named<EConditionMode> CONDITION_MODES[] = {{"trigger", EConditionMode::Trigger},
                                                     {"equals", EConditionMode::Equals},
                                                     {"notEquals", EConditionMode::NotEquals},
                                                     {"greater", EConditionMode::Greater},
                                                     {"less", EConditionMode::Less}};

// Which modes each parameter kind allows, in EConditionMode order.
bool ModeFits(EAnimatorParameterKind kind, EConditionMode mode) {
  // Rows follow EAnimatorParameterKind, so a new value in either enum needs its row or column
  // here. Float with Equals reads row 0, column 1: false.
  static constexpr bool FITS[4][5] = {
      /* float   */ {false, false, false, true, true},
      /* int     */ {false, true, true, true, true},
      /* bool    */ {false, true, true, false, false},
      /* trigger */ {true, false, false, false, false},
  };
  return FITS[static_cast<int>(kind)][static_cast<int>(mode)];
}

std::string KindName(EAnimatorParameterKind kind) { return std::string(PARAMETER_KINDS[static_cast<int>(kind)].name); }

void ReadParameter(const JsonReader& r, AnimatorController& controller) {
  const std::string name = r.String("name");
  // FindParameter returns the first match while an Animator keeps the last default it copies, so
  // two parameters of one name would disagree.
  if (controller.FindParameter(name)) r.Fail("name", "duplicate parameter '" + name + "'");
  const EAnimatorParameterKind kind = r.OneOf("type", PARAMETER_KINDS);
  // Every kind is stored as a float: an int default of 3 becomes 3.0, a bool or trigger default of
  // true becomes 1.
  float value = 0.0f;
  switch (kind) {
    case EAnimatorParameterKind::Float: value = r.OptionalFloat("default", 0.0f); break;
    case EAnimatorParameterKind::Int: value = static_cast<float>(r.OptionalInt("default", 0)); break;
    case EAnimatorParameterKind::Bool:
    case EAnimatorParameterKind::Trigger: value = r.OptionalBool("default", false) ? 1.0f : 0.0f; break;
  }
  controller.AddParameter(name, kind, value);
}

AnimatorCondition ReadCondition(const JsonReader& r, const AnimatorController& controller) {
  AnimatorCondition condition;
  condition.parameter = r.String("parameter");
  const AnimatorParameter* parameter = controller.FindParameter(condition.parameter);
  // A missing parameter must stop the read here, because its kind is taken through the pointer
  // next.
  if (!parameter) r.Fail("parameter", "no parameter named '" + condition.parameter + "'");

  const EAnimatorParameterKind kind = parameter->kind;
  // Triggers and bools say what they mean without a mode; numbers need one.
  const EConditionMode mode =
      kind == EAnimatorParameterKind::Trigger ? r.OptionalOneOf("mode", CONDITION_MODES, EConditionMode::Trigger)
      : kind == EAnimatorParameterKind::Bool  ? r.OptionalOneOf("mode", CONDITION_MODES, EConditionMode::Equals)
                                              : r.OneOf("mode", CONDITION_MODES);
  // A mode given in the file can still be wrong for the kind: "greater" on a bool reads row 2,
  // column 3, which is false, and fails.
  if (!ModeFits(kind, mode))
    r.Fail("mode", "'" + std::string(CONDITION_MODES[static_cast<int>(mode)].name) + "' does not apply to the " +
                       KindName(kind) + " parameter '" + condition.parameter + "'");
  condition.mode = mode;

  // Numbers must state a value. A bool may leave it out to mean true, so "notEquals" without a
  // value holds while the bool is false. A trigger has no value to read and its threshold stays 0.
  switch (kind) {
    case EAnimatorParameterKind::Float: condition.threshold = r.Float("value"); break;
    case EAnimatorParameterKind::Int: condition.threshold = static_cast<float>(r.Int("value")); break;
    case EAnimatorParameterKind::Bool: condition.threshold = r.OptionalBool("value", true) ? 1.0f : 0.0f; break;
    case EAnimatorParameterKind::Trigger: break;
  }
  return condition;
}

// Turns a required state name into its index, so the states must have been added before this is
// called.
int RequireState(const JsonReader& r, const std::string& field, const AnimatorController& controller) {
  const std::string name = r.String(field);
  const int index = controller.FindState(name);
  if (index < 0) r.Fail(field, "no state named '" + name + "'");
  return index;
}

// A state's optional reference to a parameter of one kind; empty when left out.
std::string ReadStateParameter(const JsonReader& r, const std::string& field, EAnimatorParameterKind kind,
                               const AnimatorController& controller) {
  const std::string name = r.OptionalString(field, "");
  // Empty is a valid result: Animator tests these names with empty() and then leaves the parameter
  // out of its calculation.
  if (name.empty()) return name;
  const AnimatorParameter* p = controller.FindParameter(name);
  if (!p || p->kind != kind) r.Fail(field, "no " + std::string(KindName(kind)) + " parameter named '" + name + "'");
  return name;
}

}  // namespace

void AnimatorController::AddParameter(std::string name, EAnimatorParameterKind kind, float defaultValue) {
  parameters_.push_back({std::move(name), kind, defaultValue});
}

// The returned reference points into states_, and a later AddState may move the elements. Finish
// setting up one state before adding the next; AddTransition has the same rule.
AnimatorState& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
  states_.push_back({std::move(name), std::move(clip), speed, ""});
  return states_.back();
}

void AnimatorController::SetDefaultState(const std::string& name) {
  const int index = FindState(name);
  if (index < 0) throw std::invalid_argument("No animator state named '" + name + "'");
  defaultState_ = index;
}

AnimatorTransition& AnimatorController::AddTransition(const std::string& from, const std::string& to) {
  AnimatorTransition transition;
  // FindState's -1 for an unknown name equals ANY_STATE. The check below therefore also asks
  // whether `from` was empty, so a misspelt name throws instead of becoming a transition from any
  // state.
  transition.from = from.empty() ? AnimatorTransition::ANY_STATE : FindState(from);
  transition.to = FindState(to);
  if (!from.empty() && transition.from < 0) throw std::invalid_argument("No animator state named '" + from + "'");
  if (transition.to < 0) throw std::invalid_argument("No animator state named '" + to + "'");
  transitions_.push_back(std::move(transition));
  return transitions_.back();
}

// The first match wins. An index stays valid for the controller's lifetime because states are only
// appended.
int AnimatorController::FindState(const std::string& name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

// The pointer leads into parameters_, so do not keep it across an AddParameter call.
const AnimatorParameter* AnimatorController::FindParameter(const std::string& name) const {
  for (const AnimatorParameter& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const JsonReader& reader) {
  auto controller = std::make_shared<AnimatorController>();
  for (const JsonReader& p : reader.OptionalArray("parameters")) ReadParameter(p, *controller);

  // Needed only while reading: states share ownership of their clips, and a clip that no state
  // names is released on return.
  std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
  for (const JsonReader& c : reader.OptionalArray("clips")) {
    auto clip = std::make_shared<const AnimationClip>(AnimationClip::FromJson(c));
    if (clips.count(clip->name)) c.Fail("name", "duplicate clip '" + clip->name + "'");
    // std::move is only a cast, so clip->name can still be read for the key; the pointer is handed
    // over by the assignment itself.
    clips[clip->name] = std::move(clip);
  }

  const std::vector<JsonReader> states = reader.Array("states");
  // defaultState_ starts at 0, which is a valid index only when there is at least one state.
  if (states.empty()) reader.Fail("states", "expected at least one state");
  for (const JsonReader& s : states) {
    const std::string name = s.String("name");
    if (name == ANY_STATE_NAME) s.Fail("name", "'any' is reserved for transitions from any state");
    if (controller->FindState(name) >= 0) s.Fail("name", "duplicate state '" + name + "'");
    std::shared_ptr<const AnimationClip> clip;
    if (s.Has("clip")) {
      const std::string clipName = s.String("clip");
      const auto it = clips.find(clipName);
      if (it == clips.end()) s.Fail("clip", "no clip named '" + clipName + "'");
      clip = it->second;
    }
    AnimatorState& state = controller->AddState(name, clip, s.OptionalFloat("speed", 1.0f));
    state.timeParameter = ReadStateParameter(s, "timeParameter", EAnimatorParameterKind::Float, *controller);
    state.speedParameter = ReadStateParameter(s, "speedParameter", EAnimatorParameterKind::Float, *controller);
    state.mirrorParameter = ReadStateParameter(s, "mirrorParameter", EAnimatorParameterKind::Bool, *controller);
  }
  // Read after the whole list, so it may name any state, not just an earlier one.
  if (reader.Has("defaultState")) controller->defaultState_ = RequireState(reader, "defaultState", *controller);

  for (const JsonReader& t : reader.OptionalArray("transitions")) {
    AnimatorTransition transition;
    // A left-out "from" goes to RequireState and does not mean any state, unlike an empty `from`
    // in AddTransition.
    transition.from = t.OptionalString("from", "") == ANY_STATE_NAME ? AnimatorTransition::ANY_STATE
                                                                     : RequireState(t, "from", *controller);
    transition.to = RequireState(t, "to", *controller);
    for (const JsonReader& c : t.OptionalArray("conditions"))
      transition.conditions.push_back(ReadCondition(c, *controller));
    // The field's presence alone turns the exit time on; the 1.0 fallback is not consulted while
    // hasExitTime is false.
    transition.hasExitTime = t.Has("exitTime");
    transition.exitTime = t.OptionalFloat("exitTime", 1.0f);
    transition.canTransitionToSelf = t.OptionalBool("canTransitionToSelf", false);
    // With neither, the transition would fire at the first evaluation that reaches it, since an
    // empty condition list holds.
    if (transition.conditions.empty() && !transition.hasExitTime) t.Fail("expected conditions or an exit time");
    controller->transitions_.push_back(std::move(transition));
  }
  return controller;
}

}  // namespace engine

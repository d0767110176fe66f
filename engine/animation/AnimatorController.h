#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorParameter.h"
#include "engine/animation/AnimatorState.h"
#include "engine/animation/AnimatorTransition.h"

namespace engine {

class JsonReader;

// States, their clips, parameters and the transitions between states; shared by every animator
// that uses it. The first state added is the default one until another is chosen.
class AnimatorController {
 public:
  void AddParameter(std::string name, EAnimatorParameterKind kind, float defaultValue = 0.0f);
  AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr, float speed = 1.0f);
  void SetDefaultState(const std::string& name);
  // `from` empty: from any state. Throws std::invalid_argument for an unknown state.
  AnimatorTransition& AddTransition(const std::string& from, const std::string& to);

  int FindState(const std::string& name) const;  // -1 when missing
  const AnimatorParameter* FindParameter(const std::string& name) const;
  int DefaultState() const { return defaultState_; }
  const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
  const std::vector<AnimatorState>& States() const { return states_; }
  const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }

  // {"parameters": [{"name", "type": "float" | "int" | "bool" | "trigger", "default"}],
  //  "clips": [clip, ...]  (see AnimationClip::FromJson),
  //  "states": [{"name", "clip" (a clip's name), "speed", "timeParameter", "speedParameter" (float),
  //              "mirrorParameter" (bool)}],
  //  "defaultState" (optional: the first state),
  //  "transitions": [{"from": state or "any", "to", "exitTime", "canTransitionToSelf",
  //                   "conditions": [{"parameter", "mode", "value"}]}]}
  // Modes: "trigger" (the default for triggers), "equals" (the default for bools, value true when
  // left out), "notEquals", "greater", "less". Throws ContentError naming the file and the field.
  static std::shared_ptr<AnimatorController> FromJson(const JsonReader& reader);

  static constexpr const char* ANY_STATE_NAME = "any";

 private:
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  int defaultState_ = 0;
};

}  // namespace engine

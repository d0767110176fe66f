#pragma once
#include <string>
#include <vector>

namespace engine {

// Trigger: the trigger is set (and the transition consumes it). Equals / NotEquals: bools (as 0
// or 1) and ints. Greater / Less: ints and floats.
enum class EConditionMode { Trigger, Equals, NotEquals, Greater, Less };

struct AnimatorCondition {
  std::string parameter;
  EConditionMode mode = EConditionMode::Trigger;
  float threshold = 0.0f;
};

// Fires when every condition holds and, with an exit time, once the source state has played that
// far (normalised time; 1 = the clip's end). Transitions take effect at once, without a cross-fade.
struct AnimatorTransition {
  static constexpr int ANY_STATE = -1;

  int from = ANY_STATE;  // a state index
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;
  bool canTransitionToSelf = false;  // for any-state transitions: may restart the current state
};

}  // namespace engine

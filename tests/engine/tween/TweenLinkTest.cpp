/*
 * Checks that a tween tied to a component by SetLink ends when that component or its object is
 * destroyed, and plays on when the object is only deactivated. Each case builds a tween, lets it
 * run, applies one fate to the owner, steps again and looks at the handle, the log and the
 * manager.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TweenWorld.h"

namespace {

using TweenLinkTest = TweenWorld;

// Has no behaviour of its own; it only gives the tweens something to be linked to.
class Maker : public Component {};

enum class EOwnerFate { Destroyed, ComponentDestroyed, Deactivated };

// Endless tweens linked to a maker: gone once the maker is, without callbacks; a maker that is
// only hidden keeps them playing.
TEST_F(TweenLinkTest, ALinkedTweenEndsWithItsOwner) {
  struct Case {
    const char* name;
    std::function<TweenHandle(Maker&)> make;
    EOwnerFate fate;
    bool playsOn;
  };
  const auto endlessSequence = [this](Maker& maker) -> TweenHandle {
    return NewSequence()
        .Append(Linear(a, 1.0f, 0.5f))
        .Append(Linear(a, 0.0f, 0.5f))
        .SetLoops(-1)
        .OnKill(Note("kill"))
        .SetLink(maker);
  };
  const auto endlessValue = [this](Maker& maker) -> TweenHandle {
    return Linear(b, 1.0f, 0.5f).SetLoops(-1, ELoopType::Yoyo).OnKill(Note("kill")).SetLink(maker);
  };
  // A paused sequence does not advance, so this case shows that the link is still checked.
  const auto pausedSequence = [&](Maker& maker) { return endlessSequence(maker).Pause(); };
  const std::vector<Case> cases = {
      {"a sequence, its object destroyed", endlessSequence, EOwnerFate::Destroyed, false},
      {"a sequence, its maker destroyed", endlessSequence, EOwnerFate::ComponentDestroyed, false},
      {"a paused sequence, its object destroyed", pausedSequence, EOwnerFate::Destroyed, false},
      {"a value tween, its object destroyed", endlessValue, EOwnerFate::Destroyed, false},
      {"a sequence, its object hidden", endlessSequence, EOwnerFate::Deactivated, true},
  };
  for (const Case& c : cases) {
    log.clear();
    SceneObject& owner = world.CreateObject("owner");
    Maker& maker = owner.AddComponent<Maker>();
    const TweenHandle tween = c.make(maker);
    world.Run(3);
    if (c.fate == EOwnerFate::Destroyed) world.DestroyImmediate(owner);
    if (c.fate == EOwnerFate::ComponentDestroyed) world.DestroyImmediate(maker);
    if (c.fate == EOwnerFate::Deactivated) owner.SetActive(false);
    world.Run(2);
    EXPECT_EQ(tween.IsActive(), c.playsOn) << c.name;
    // The tweens have an OnKill note, so an empty log proves that the link ended them silently.
    EXPECT_TRUE(log.empty()) << c.name;
    if (!c.playsOn) {
      EXPECT_EQ(Manager().ActiveCount(), 0) << c.name;
    }
    // Ends the tween that outlived its hidden owner, so that it cannot reach the next case.
    // Anything it logs is wiped by the clear at the top of the loop.
    Manager().KillAll();
    world.Run(1);
    if (c.fate == EOwnerFate::Deactivated) world.DestroyImmediate(owner);
  }
}

}  // namespace

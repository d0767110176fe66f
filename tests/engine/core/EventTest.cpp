/*
 * Exercises Event<int> with member functions, free functions and lambdas as handlers. They append
 * to one shared list, so a single comparison checks who was called, in what order and with which
 * value. The tests then change the event, or destroy a listener, from inside a running Raise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Shared by the tests in this file, so each one clears it before raising anything.
std::vector<std::string> calls;

struct Listener {
  std::string id;
  void OnInt(int v) { calls.push_back(id + std::to_string(v)); }
  void Other(int v) { calls.push_back(id + "other" + std::to_string(v)); }
};

class TrackedListener : public Component {
 public:
  void OnInt(int v) { calls.push_back("tracked" + std::to_string(v)); }
};

void FreeHandler(int v) { calls.push_back("free" + std::to_string(v)); }

using Lines = std::vector<std::string>;

TEST(EventTest, AddRemoveAndOrder) {
  calls.clear();
  Event<int> e;
  Listener a{"a"}, b{"b"};
  e.Raise(0);  // no handler: nothing happens
  e.Add(&a, &Listener::OnInt);
  e.Add(&b, &Listener::OnInt);
  e.Add(&a, &Listener::OnInt);  // added twice, called twice
  e.Add(&a, &Listener::Other);
  e.Add(&FreeHandler);
  e.Raise(1);
  EXPECT_EQ(calls, (Lines{"a1", "b1", "a1", "aother1", "free1"}));

  calls.clear();
  e.Remove(&a, &Listener::OnInt);  // the most recent equal entry goes
  e.Remove(&FreeHandler);
  e.Remove(&b, &Listener::Other);  // never added: ignored
  e.Raise(2);
  EXPECT_EQ(calls, (Lines{"a2", "b2", "aother2"}));
}

TEST(EventTest, RaiseUsesASnapshot) {
  calls.clear();
  Event<int> e;
  Listener a{"a"}, b{"b"}, c{"c"};
  // The lambda captures this by reference because its own token exists only once Add has returned;
  // by the first Raise it holds the real value.
  EventToken adder = 0;
  adder = e.Add([&](int v) {
    calls.push_back("lambda" + std::to_string(v));
    e.Add(&c, &Listener::OnInt);     // waits for the next raise
    e.Remove(&b, &Listener::OnInt);  // still called in this raise
    e.Remove(adder);
  });
  e.Add(&b, &Listener::OnInt);
  e.Add(&a, &Listener::OnInt);
  e.Raise(1);
  EXPECT_EQ(calls, (Lines{"lambda1", "b1", "a1"}));
  calls.clear();
  e.Raise(2);
  // The lambda and b removed themselves from later raises during the first one, and c was appended
  // behind a.
  EXPECT_EQ(calls, (Lines{"a2", "c2"}));
}

TEST(EventTest, HandlersOfDestroyedObjectsAreSkipped) {
  calls.clear();
  World world;
  Event<int> e;
  SceneObject& o = world.CreateObject("o");
  TrackedListener& t = o.AddComponent<TrackedListener>();
  e.Add(&t, &TrackedListener::OnInt);
  SceneObject* victim = &o;
  e.Add([&](int) { world.DestroyImmediate(*victim); });
  // The same handler again, placed behind the one that destroys its object: the entry is in the
  // snapshot already, yet must be skipped because its component is gone by then.
  e.Add(&t, &TrackedListener::OnInt);
  e.Raise(1);
  EXPECT_EQ(calls, (Lines{"tracked1"}));
}

}  // namespace

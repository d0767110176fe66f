/*
 * Checks the helpers that keep a vector of Refs free of duplicates and of destroyed targets.
 * Objects come from a World, and Names turns the list into strings so that its order and its dead
 * entries can be compared at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::World;

// A dead Ref tests false and must not be followed, so it is listed as "(gone)" instead.
std::vector<std::string> Names(const std::vector<Ref<SceneObject>>& list) {
  std::vector<std::string> names;
  for (const Ref<SceneObject>& ref : list) names.push_back(ref ? ref->name : "(gone)");
  return names;
}

// The lists the engine's systems keep of cameras, brains and animators.
TEST(RefList, HoldsEachTargetOnceAndDropsDestroyedOnesAsItChanges) {
  World world;
  SceneObject& a = world.CreateObject("a");
  SceneObject& b = world.CreateObject("b");
  SceneObject& c = world.CreateObject("c");
  std::vector<Ref<SceneObject>> list;

  engine::AddOnce(list, a);
  engine::AddOnce(list, b);
  engine::AddOnce(list, a);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b"})) << "added twice, held once";

  // Destruction nulls the Ref but leaves its slot in the list; the next AddOnce removes it.
  world.DestroyImmediate(a);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"(gone)", "b"}));
  engine::AddOnce(list, c);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"b", "c"})) << "the destroyed one is dropped on the next change";

  engine::RemoveItem(list, b);
  engine::RemoveItem(list, b);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"c"})) << "removing what is not there changes nothing";
}

}  // namespace

/*
 * Runs a World frame by frame and checks when component hooks fire, how activity and destruction
 * spread through a tree, and how poses, lookups, reloads, prefabs, delayed calls and clocks
 * behave. Probe components write a line to a shared journal from each hook, and the tests compare
 * the whole journal, so both the order and the absence of calls count. Tests clear the journal
 * midway to look at one phase alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

// Shared by the probes of every test in this file, so the fixture empties it in SetUp; otherwise
// lines from an earlier test would show up in the next comparison.
std::vector<std::string> journal;

class Probe : public Component {
 public:
  explicit Probe(std::string id) : id_(std::move(id)) {}
  void Awake() override { journal.push_back(id_ + ".Awake"); }
  void OnEnable() override { journal.push_back(id_ + ".OnEnable"); }
  void Start() override { journal.push_back(id_ + ".Start"); }
  void Update() override {
    journal.push_back(id_ + ".Update");
    // The callback runs after the Update line is written, so whatever it triggers appears in the
    // journal after that line.
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { journal.push_back(id_ + ".LateUpdate"); }
  void OnDisable() override { journal.push_back(id_ + ".OnDisable"); }
  void OnDestroy() override { journal.push_back(id_ + ".OnDestroy"); }
  std::function<void()> onUpdate;

 private:
  std::string id_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  World world;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInOrderAndStartWaitsForTheNextFrame) {
  SceneObject& o = world.CreateObject("o");
  o.AddComponent<Probe>("a");
  EXPECT_EQ(journal, (Lines{"a.Awake", "a.OnEnable"}));
  world.Step();
  EXPECT_EQ(journal, (Lines{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentCreatedDuringAFrameStartsNextFrame) {
  SceneObject& o = world.CreateObject("o");
  Probe& a = o.AddComponent<Probe>("a");
  bool added = false;
  a.onUpdate = [&] {
    // The callback runs on each Update, so the flag keeps the second frame from adding another
    // probe.
    if (!added) o.AddComponent<Probe>("b");
    added = true;
  };
  journal.clear();
  world.Step();
  // Awake and OnEnable run inside AddComponent, which puts them between a's Update and LateUpdate.
  // The new component gets no Start, Update or LateUpdate until the next frame, where its Start
  // comes before any Update.
  EXPECT_EQ(journal, (Lines{"a.Start", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
  journal.clear();
  world.Step();
  EXPECT_EQ(journal, (Lines{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationCascadesAndInactiveChildrenStayOut) {
  SceneObject& parent = world.CreateObject("parent");
  SceneObject& child = world.CreateObject("child", &parent);
  SceneObject& hidden = world.CreateObject("hidden", &parent);
  // Deactivated before its probe is added, so that probe gets no Awake until the object is first
  // activated. Switching the parent off and on again does not wake it either, because its own flag
  // is still off.
  hidden.SetActive(false);
  parent.AddComponent<Probe>("p");
  child.AddComponent<Probe>("c");
  hidden.AddComponent<Probe>("h");
  EXPECT_EQ(journal, (Lines{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
  journal.clear();

  parent.SetActive(false);
  EXPECT_EQ(journal, (Lines{"p.OnDisable", "c.OnDisable"}));
  EXPECT_FALSE(child.ActiveInHierarchy());
  // ActiveSelf is the child's own flag and ignores the parent, which is why reactivating the
  // parent brings the child back without a call on the child.
  EXPECT_TRUE(child.ActiveSelf());
  journal.clear();

  parent.SetActive(true);
  EXPECT_EQ(journal, (Lines{"p.OnEnable", "c.OnEnable"}));
  journal.clear();
  hidden.SetActive(true);
  EXPECT_EQ(journal, (Lines{"h.Awake", "h.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
  SceneObject& o = world.CreateObject("o");
  Probe& a = o.AddComponent<Probe>("a");
  // Disabled after Awake but before the first frame, so Start is held back rather than lost: it
  // runs in the first frame after enabling, and Awake is not repeated.
  a.SetEnabled(false);
  world.Step();
  EXPECT_EQ(journal, (Lines{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  journal.clear();
  a.SetEnabled(true);
  world.Step();
  EXPECT_EQ(journal, (Lines{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndRefsTurnNull) {
  SceneObject& o = world.CreateObject("o");
  SceneObject& child = world.CreateObject("child", &o);
  Probe& a = o.AddComponent<Probe>("a");
  child.AddComponent<Probe>("c");
  Ref<SceneObject> ref(&o);
  Ref<Probe> probe(&a);
  Ref<Transform> childTransform(&child.transform);
  world.Step();
  journal.clear();

  // Destroy is called in the middle of Update, yet the frame finishes for both objects. Then
  // OnDisable goes from parent to child and OnDestroy from child to parent, so a parent's
  // OnDestroy runs after its child's.
  a.onUpdate = [&] { world.Destroy(o); };
  world.Step();
  EXPECT_EQ(journal, (Lines{"a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate", "a.OnDisable", "c.OnDisable",
                            "c.OnDestroy", "a.OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(probe);
  EXPECT_FALSE(childTransform);
  EXPECT_TRUE(world.Roots().empty());
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPose) {
  SceneObject& a = world.CreateObject("a");
  SceneObject& b = world.CreateObject("b");
  a.transform.SetPosition(Vec3(1, 2, 3));
  a.transform.SetRotation(Euler(0, 90, 0));
  b.transform.SetPosition(Vec3(5, 0, 0));
  b.transform.SetLocalScale(Vec3(2.0f));
  // Keeping the world pose means recomputing the local one. With the parent at (5, 0, 0) and scale
  // 2, the local position is ((1, 2, 3) - (5, 0, 0)) / 2 = (-2, 1, 1.5). Moving the parent by 1
  // along x then moves the world position to (2, 2, 3).
  a.SetParent(&b);
  EXPECT_NEAR(glm::distance(a.transform.Position(), Vec3(1, 2, 3)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(a.transform.LossyScale(), Vec3(1.0f)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(a.transform.LocalPosition(), Vec3(-2, 1, 1.5f)), 0.0f, 1e-5f);
  b.transform.SetPosition(Vec3(6, 0, 0));
  EXPECT_NEAR(glm::distance(a.transform.Position(), Vec3(2, 2, 3)), 0.0f, 1e-5f);
  a.SetParent(&b, false);  // same parent: nothing changes
  // With false the local values are kept as they are, so without a parent the old local position
  // (-2, 1, 1.5) becomes the world position.
  a.SetParent(nullptr, false);
  EXPECT_NEAR(glm::distance(a.transform.Position(), Vec3(-2, 1, 1.5f)), 0.0f, 1e-5f);
}

TEST_F(LifecycleTest, LookupsByTypeNameAndTag) {
  SceneObject& root = world.CreateObject("root");
  SceneObject& inner = world.CreateObject("inner", &root);
  inner.SetActive(false);
  inner.tag = "MainCamera";
  Probe& p = inner.AddComponent<Probe>("p");
  // Searches skip inactive objects unless true is passed. FindWithTag is called without such a
  // flag and finds the object only once it is active.
  EXPECT_EQ(root.GetComponentInChildren<Probe>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Probe>(true), &p);
  EXPECT_EQ(world.FindObjectOfType<Probe>(), nullptr);
  EXPECT_EQ(world.FindObjectOfType<Probe>(true), &p);
  EXPECT_EQ(world.FindWithTag("MainCamera"), nullptr);
  inner.SetActive(true);
  EXPECT_EQ(world.FindWithTag("MainCamera"), &inner);
  EXPECT_EQ(world.Find("inner"), &inner);
  EXPECT_EQ(root.transform.Find("inner"), &inner.transform);
}

TEST_F(LifecycleTest, ReloadKeepsSurvivorsAndRebuildsTheScene) {
  int builds = 0;
  world.sceneBuilder = [&](World& w) {
    ++builds;
    w.CreateObject("level");
  };
  // Called by hand for the first build; ReloadScene makes the second call, which gives the count
  // of 2.
  world.sceneBuilder(world);
  SceneObject& keeper = world.CreateObject("keeper");
  world.DontDestroyOnLoad(keeper);
  Ref<SceneObject> level(world.Find("level"));
  world.ReloadScene();
  EXPECT_EQ(builds, 2);
  // The Ref followed the old object and turns null, although an object of the same name exists
  // again after the reload.
  EXPECT_FALSE(level);
  EXPECT_NE(world.Find("keeper"), nullptr);
  EXPECT_NE(world.Find("level"), nullptr);
}

TEST_F(LifecycleTest, PrefabsBuildFreshTreesAtAPose) {
  world.RegisterPrefab("Box", [](World& w) -> SceneObject& {
    SceneObject& o = w.CreateObject("Box");
    w.CreateObject("Lid", &o).transform.SetLocalPosition(Vec3(0, 1, 0));
    return o;
  });
  SceneObject& parent = world.CreateObject("table");
  parent.transform.SetPosition(Vec3(10, 0, 0));
  // The pose is in world space even when a parent is given: under a table at x = 10 the box still
  // stands at x = 1. Its lid, one unit up in local space, therefore lands at (1, 1, 0).
  SceneObject& a = world.Instantiate("Box", Vec3(1, 0, 0), Euler(0, 0, 0), &parent);
  SceneObject& b = world.Instantiate("Box");
  EXPECT_NE(&a, &b);
  EXPECT_EQ(a.Parent(), &parent);
  EXPECT_NEAR(glm::distance(a.transform.Position(), Vec3(1, 0, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(a.FindChild("Lid")->transform.Position(), Vec3(1, 1, 0)), 0.0f, 1e-5f);
  EXPECT_THROW(world.Instantiate("Nope"), std::runtime_error);
}

TEST_F(LifecycleTest, DelayedCallsFireWhileInactiveAndDieWithTheirObject) {
  SceneObject& o = world.CreateObject("o");
  Probe& a = o.AddComponent<Probe>("a");
  int fired = 0;
  a.Invoke("Ping", 0.05f, [&] { ++fired; });
  a.Invoke("Later", 1.0f, [&] { fired += 100; });
  EXPECT_TRUE(a.IsInvoking("Ping"));
  // Inactivity does not pause a delayed call: the 0.05 s one is not yet due after two frames and
  // has fired once by the fourth.
  o.SetActive(false);
  world.Run(2);
  EXPECT_EQ(fired, 0);
  world.Run(2);
  EXPECT_EQ(fired, 1);
  a.CancelInvoke("Ping");
  // The pending "Later" call would add 100, so a count that stays at 1 shows that it was dropped
  // with its object.
  world.Destroy(o);
  world.Run(80);
  EXPECT_EQ(fired, 1);
}

TEST(TimeTest, FixedStepAdvancesEveryClockIncludingRealTime) {
  World world;
  world.fixedDelta = 0.05f;
  world.time.timeScale = 0.5f;
  // Four steps of 0.05 s make 0.2 s of unscaled time and, at half speed, 0.1 s of game time with a
  // deltaTime of 0.025. The real-time clock also follows the fixed step, so the result does not
  // depend on how fast the test runs.
  world.Run(4);
  EXPECT_EQ(world.time.frameCount, 4);
  EXPECT_NEAR(world.time.time, 0.1f, 1e-5f);
  EXPECT_NEAR(world.time.unscaledTime, 0.2f, 1e-5f);
  EXPECT_NEAR(world.time.realtimeSinceStartup, 0.2, 1e-6);
  EXPECT_NEAR(world.time.deltaTime, 0.025f, 1e-6f);
}

}  // namespace

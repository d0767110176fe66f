/*
 * Casts the same rays at one posed mesh through the physics world and through a plain loop over
 * its triangles, times both, and separately times a trigger step over many moving colliders. The
 * two ray races share one scene, built on first use and only read afterwards. The main function
 * builds it early, by counting disagreements before the benchmarks start, so its construction
 * stays out of the timings. A reporter notes each run's time by name while printing it, and the
 * ratio of the two races is worked out from those notes at the end.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;

constexpr int RAY_COUNT = 1000;

// A closed sphere of 2 * rings * segments triangles, front faces outward.
void Globe(int rings, int segments, std::vector<Vec3>& positions, std::vector<std::uint32_t>& indices) {
  // Both loops include their upper bound, so the seam column is stored twice and each pole once
  // per column. That makes (rings + 1) * (segments + 1) vertices: 101 * 101 = 10,201 for 100 by
  // 100.
  for (int r = 0; r <= rings; ++r) {
    const float polar = PI * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      const float around = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
      positions.emplace_back(std::sin(polar) * std::cos(around), std::cos(polar), std::sin(polar) * std::sin(around));
    }
  }
  // The row stride is segments + 1 because of the doubled seam column: with 100 segments, at(1, 0)
  // is 101.
  const auto at = [&](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // Two triangles per cell, sharing the diagonal from (r, s + 1) to (r + 1, s). In the first
      // row this one collapses to a line at the pole, and in the last row the other one does, so
      // both count towards the total but can hardly be hit.
      indices.insert(indices.end(), {at(r, s), at(r, s + 1), at(r + 1, s)});
      indices.insert(indices.end(), {at(r, s + 1), at(r + 1, s + 1), at(r + 1, s)});
    }
}

// A 20,000-triangle patient-sized mesh, posed, and 1,000 rays from all around it (about two thirds hit).
struct MeshScene {
  MeshScene() {
    std::vector<Vec3> positions;
    std::vector<std::uint32_t> indices;
    Globe(100, 100, positions, indices);
    SceneObject& body = world.CreateObject("patient");
    // The pose mixes an offset, a rotation and an uneven scale, so collider and loop agree only
    // when both apply the whole transform.
    body.transform.SetPosition({0.5f, 1.0f, -0.5f});
    body.transform.SetRotation(Euler(10, 20, 30));
    body.transform.SetLocalScale({1.2f, 1.5f, 0.9f});
    body.AddComponent<MeshCollider>().SetTriangles(positions, indices);
    // Baked after the pose is set: moving the body later would leave these corners behind, and the
    // loop would then test another mesh than the tree.
    for (const std::uint32_t i : indices) corners.push_back(body.transform.TransformPoint(positions[i]));

    // A fixed seed repeats the same rays on each run, which keeps the hit counters comparable.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
    for (int i = 0; i < RAY_COUNT; ++i) {
      // Starts lie on a sphere of radius 6, well outside the body, whose longest half axis is 1.5.
      // Targets fill a cube of half side 1.6 around its centre, so some rays pass by the mesh.
      const Vec3 from =
          body.transform.Position() + glm::normalize(Vec3(spread(random), spread(random), spread(random))) * 6.0f;
      const Vec3 to = body.transform.Position() + Vec3(spread(random), spread(random), spread(random)) * 1.6f;
      rays.push_back(Ray{from, glm::normalize(to - from)});
    }
  }

  // Finds the nearest hit by testing every triangle; it cannot stop at the first one, since
  // corners are not sorted by distance. The distance is written only when something is hit.
  bool BruteForce(const Ray& ray, float& distance) const {
    const CastQuery query{ray.origin, ray.direction, 100.0f, 0.0f, false};
    bool found = false, touching = false;
    for (size_t t = 0; t < corners.size(); t += 3) {
      CastHit hit;
      // The test on found lets the first hit replace whatever value the caller left in distance.
      if (CastTriangle(query, corners[t], corners[t + 1], corners[t + 2], hit, touching) &&
          (!found || hit.distance < distance)) {
        distance = hit.distance;
        found = true;
      }
    }
    return found;
  }

  // Must stay above physics, which is initialised from it.
  World world;
  PhysicsWorld& physics = world.Service<PhysicsWorld>();
  std::vector<Vec3> corners;  // three per triangle, in the world
  std::vector<Ray> rays;
};

MeshScene& Scene() {
  static MeshScene scene;
  return scene;
}

void RaycastMeshTree(benchmark::State& state) {
  MeshScene& scene = Scene();
  // Reset in each iteration, so the counter shows the hits of one pass over the rays and not their
  // sum.
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const Ray& ray : scene.rays) {
      RaycastHit hit;
      hits += scene.physics.Raycast(ray, 100.0f, Physics::ALL_LAYERS, hit);
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
  // One item is one ray, so the reported rate reads as rays per second.
  state.SetItemsProcessed(state.iterations() * RAY_COUNT);
}
BENCHMARK(RaycastMeshTree)->Unit(benchmark::kMicrosecond);

void RaycastMeshEveryTriangle(benchmark::State& state) {
  const MeshScene& scene = Scene();
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const Ray& ray : scene.rays) {
      float distance = 0.0f;
      hits += scene.BruteForce(ray, distance);
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
  state.SetItemsProcessed(state.iterations() * RAY_COUNT);
}
BENCHMARK(RaycastMeshEveryTriangle)->Unit(benchmark::kMicrosecond);

// Counts the hooks so the work cannot be skipped.
class HookCounter : public Component {
 public:
  void OnTriggerEnter(Collider&) override { ++count; }
  void OnTriggerStay(Collider&) override { ++count; }
  void OnTriggerExit(Collider&) override { ++count; }
  // Shared by all instances, on boxes and balls alike, and it outlives the world of a single run.
  static inline long count = 0;
};

// 100 trigger boxes on a 10 x 10 grid and 100 kinematic balls circling over them: 200 colliders.
void TriggerStepTwoHundredColliders(benchmark::State& state) {
  World world;
  PhysicsWorld& physics = world.Service<PhysicsWorld>();
  for (int i = 0; i < 100; ++i) {
    SceneObject& cell = world.CreateObject("cell");
    cell.transform.SetPosition({static_cast<float>(i % 10) * 2.0f, 0.0f, static_cast<float>(i / 10) * 2.0f});
    cell.AddComponent<BoxCollider>().isTrigger = true;
    cell.AddComponent<HookCounter>();
  }
  std::vector<Transform*> balls;
  for (int i = 0; i < 100; ++i) {
    SceneObject& ball = world.CreateObject("ball");
    ball.AddComponent<SphereCollider>().SetRadius(0.4f);
    ball.AddComponent<Rigidbody>().isKinematic = true;
    ball.AddComponent<HookCounter>();
    balls.push_back(&ball.transform);
  }
  // The library may call this function several times while it settles on an iteration count, so
  // the total starts again with each new world.
  HookCounter::count = 0;
  long steps = 0;
  for (auto _ : state) {
    // A step advances the balls by 0.05 radians, a full circle in about 126 steps.
    const float phase = 0.05f * static_cast<float>(steps++);
    for (size_t i = 0; i < balls.size(); ++i) {
      // The offset per ball spreads the enters and exits over the steps instead of letting all
      // balls cross an edge together.
      const float angle = phase + 0.37f * static_cast<float>(i);
      const Vec3 center(static_cast<float>(i % 10) * 2.0f, 0.0f, static_cast<float>(i / 10) * 2.0f);
      balls[i]->SetPosition(center + Vec3(std::cos(angle), 0.0f, std::sin(angle)) * 1.5f);
    }
    // Calls the physics step directly, so the time holds the ball moves above and this step but no
    // other world work.
    physics.OnFixedStep(0.02f);
  }
  state.counters["hooks/step"] = static_cast<double>(HookCounter::count) / static_cast<double>(steps);
  state.counters["pairs"] = static_cast<double>(physics.TriggerPairCount());
}
BENCHMARK(TriggerStepTwoHundredColliders)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // Both races report in microseconds, so their quotient needs no conversion. A name reported
    // twice keeps its last time.
    for (const Run& run : runs) realTime[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> realTime;
};

// The tree must find what the plain loop finds, or the race means nothing.
int CountDisagreements() {
  MeshScene& scene = Scene();
  int disagreements = 0;
  for (const Ray& ray : scene.rays) {
    RaycastHit hit;
    float distance = 0.0f;
    const bool tree = scene.physics.Raycast(ray, 100.0f, Physics::ALL_LAYERS, hit);
    const bool loop = scene.BruteForce(ray, distance);
    // Distances are compared only when both sides hit; after a miss there is no distance to
    // compare.
    if (tree != loop || (tree && std::abs(hit.distance - distance) > 1e-4f)) ++disagreements;
  }
  return disagreements;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("tree and loop disagree on %d of %d rays\n", CountDisagreements(), RAY_COUNT);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // A command-line filter can leave either race out, and then no ratio is printed.
  const auto tree = reporter.realTime.find("RaycastMeshTree");
  const auto loop = reporter.realTime.find("RaycastMeshEveryTriangle");
  if (tree != reporter.realTime.end() && loop != reporter.realTime.end() && tree->second > 0.0)
    std::printf("tree is %.0f times faster than testing every triangle\n", loop->second / tree->second);
  benchmark::Shutdown();
  return 0;
}

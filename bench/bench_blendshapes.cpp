// Blend-shape update of a 10,000-vertex body with a patient's usual shapes: the mesh's sparse
// blend against a plain loop over every vertex of every shape. Prints the ratio at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/MeshShaping.h"

namespace {

using content::MeshFactory;
using content::MeshShaping;
using engine::Mesh;
using engine::Vec3;

// One mesh in two forms: its own sparse shapes, and the same deltas spread out by shape and then
// by vertex. Entry s of weights, in percent, belongs to shape s in both.
struct Body {
  Mesh mesh;
  std::vector<float> weights;
  std::vector<std::vector<Vec3>> densePositions, denseNormals;  // every shape over every vertex
};

// Built on the first call and shared from then on, so all the benchmarks blend the same data. They
// call it before their timed loops, which keeps the building out of the results.
const Body& TheBody() {
  static const Body body = [] {
    Body b;
    b.mesh = MeshFactory::Sphere(0.5f, 100, 99);  // 10,100 vertices
    const Vec3 mouth(0, -0.1f, -0.49f);
    // The order of these calls fixes the shape indices that the weights below rely on: the mouth
    // shapes take 0 to 2, the inner ones 3 to 5, the slit 6 and the swelling 7. The weights thus
    // turn on Smile at 60, Open and InnerOpen at 35 and Slit at 100.
    for (const char* name : {"Smile", "Frown", "Open"}) MeshShaping::AddSwelling(b.mesh, name, mouth, 0.12f, 0.03f);
    for (const char* name : {"InnerSmile", "InnerFrown", "InnerOpen"})
      MeshShaping::AddSwelling(b.mesh, name, mouth, 0.08f, -0.02f);
    MeshShaping::AddSlit(b.mesh, "Slit", Vec3(-0.2f, 0.1f, -0.45f), Vec3(0.2f, 0.1f, -0.45f), 0.03f, 0.02f);
    MeshShaping::AddSwelling(b.mesh, "Swelling", Vec3(0.3f, 0.3f, -0.3f), 0.1f, 0.04f);
    // A talking face with an open wound: three shapes on, the rest at rest.
    b.weights = {60.0f, 0.0f, 35.0f, 0.0f, 0.0f, 35.0f, 100.0f, 0.0f};

    const std::size_t n = b.mesh.VertexCount();
    for (int s = 0; s < b.mesh.BlendShapeCount(); ++s) {
      const engine::BlendShape& shape = b.mesh.GetBlendShape(s);
      // Vertices a shape does not touch keep a zero delta, so the dense loop can add every entry
      // without a test.
      std::vector<Vec3> dp(n, Vec3(0.0f)), dn(n, Vec3(0.0f));
      for (std::size_t k = 0; k < shape.vertices.size(); ++k) {
        // The sparse arrays run in parallel: if vertices is {7, 9}, then deltaPositions[1] belongs
        // to vertex 9.
        dp[shape.vertices[k]] = shape.deltaPositions[k];
        // A shape may come without normal deltas; its dense normals then stay zero.
        if (!shape.deltaNormals.empty()) dn[shape.vertices[k]] = shape.deltaNormals[k];
      }
      b.densePositions.push_back(std::move(dp));
      b.denseNormals.push_back(std::move(dn));
    }
    return b;
  }();
  return body;
}

// The baseline: copies the rest pose, adds each shape's weighted deltas to every vertex, then
// renormalizes. Needs as many normals as positions and a weight for each shape. The output vectors
// keep their capacity between calls, so passes after the first need not allocate.
void DenseBlend(const Body& body, bool skipZeroWeights, std::vector<Vec3>& positions, std::vector<Vec3>& normals) {
  positions.assign(body.mesh.positions.begin(), body.mesh.positions.end());
  normals.assign(body.mesh.normals.begin(), body.mesh.normals.end());
  const std::size_t n = positions.size();
  for (std::size_t s = 0; s < body.densePositions.size(); ++s) {
    // With the body's weights this drops four of the eight shapes, cutting the vertex visits from
    // 80,800 to 40,400.
    if (skipZeroWeights && body.weights[s] == 0.0f) continue;
    // Weights are percentages: 35 adds 0.35 of the delta.
    const float k = body.weights[s] * 0.01f;
    const Vec3* dp = body.densePositions[s].data();
    const Vec3* dn = body.denseNormals[s].data();
    for (std::size_t v = 0; v < n; ++v) {
      positions[v] += dp[v] * k;
      normals[v] += dn[v] * k;
    }
  }
  // Added deltas change a normal's length, so each is brought back to unit length once all shapes
  // are in.
  for (Vec3& normal : normals) normal = glm::normalize(normal);
}

void BM_SparseBlend(benchmark::State& state) {
  const Body& body = TheBody();
  std::vector<Vec3> positions, normals;
  for (auto _ : state) {
    body.mesh.Blend(body.weights, positions, normals);
    benchmark::DoNotOptimize(positions.data());
    benchmark::DoNotOptimize(normals.data());
    // Together with DoNotOptimize this makes the compiler really write the results, which nothing
    // reads afterwards.
    benchmark::ClobberMemory();
  }
  // Counted after the timed loop. Set against shapes times vertices, storedDeltas shows how much
  // of the dense work the sparse form leaves out.
  std::size_t touched = 0;
  for (int s = 0; s < body.mesh.BlendShapeCount(); ++s) touched += body.mesh.GetBlendShape(s).vertices.size();
  state.counters["vertices"] = static_cast<double>(body.mesh.VertexCount());
  state.counters["shapes"] = static_cast<double>(body.mesh.BlendShapeCount());
  state.counters["storedDeltas"] = static_cast<double>(touched);
}
BENCHMARK(BM_SparseBlend);

void BM_DenseBlendEveryShape(benchmark::State& state) {
  const Body& body = TheBody();
  std::vector<Vec3> positions, normals;
  for (auto _ : state) {
    DenseBlend(body, false, positions, normals);
    benchmark::DoNotOptimize(positions.data());
    benchmark::DoNotOptimize(normals.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DenseBlendEveryShape);

// Separates the two savings: this loop skips resting shapes as well, so what the sparse blend
// still gains over it does not come from skipping them.
void BM_DenseBlendActiveShapes(benchmark::State& state) {
  const Body& body = TheBody();
  std::vector<Vec3> positions, normals;
  for (auto _ : state) {
    DenseBlend(body, true, positions, normals);
    benchmark::DoNotOptimize(positions.data());
    benchmark::DoNotOptimize(normals.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DenseBlendActiveShapes);

// Keeps the per-run times so the ratio can be printed once everything has run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    // The base class does the console printing, so without this call the usual table would be
    // missing.
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> nanoseconds;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto& t = reporter.nanoseconds;
  const auto sparse = t.find("BM_SparseBlend");
  // A filter on the command line can leave the sparse benchmark out; with nothing to divide by, no
  // ratio is printed.
  if (sparse == t.end() || sparse->second <= 0.0) return 0;
  for (const char* dense : {"BM_DenseBlendEveryShape", "BM_DenseBlendActiveShapes"}) {
    const auto it = t.find(dense);
    // Above 1 the sparse blend is faster: 900 ns against 100 ns prints 9.0x.
    if (it != t.end()) std::printf("%s / BM_SparseBlend = %.1fx\n", dense, it->second / sparse->second);
  }
  return 0;
}

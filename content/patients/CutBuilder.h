#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/patients/PatientDescriptor.h"
#include "content/patients/SurfaceProjector.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace content {

// The cuts of a body: for each, a blend shape "Cut<i>" of the body that opens a slit along the cut,
// a flesh-coloured strip under the skin that the opening slit lays bare, a guide line laid over
// the cut and the stitches that close it. Cut paths are found on the skin as seen from the front.
class CutBuilder {
 public:
  struct Sample {
    engine::Vec3 point;
    engine::Vec3 normal;
    engine::Vec3 along;   // unit, from the cut's start towards its end, on the skin
    engine::Vec3 across;  // unit, to the right as seen from outside when `along` points up
    float distance;       // from the start, along the straight line
  };

  CutBuilder(const SurfaceProjector& skin, std::vector<PatientDescriptor::Cut> cuts);

  // The skin with one blend shape per cut (index i opens cut i), followed by the flesh strips,
  // each of which opens with its cut. The skin's own vertices and triangles come first.
  engine::Mesh OpenableBody(engine::Mesh skin, engine::Color flesh) const;
  // The dashed guide over the cut, the darker track under the dashes that shows it on any skin, and
  // the ring that marks where the stroke starts.
  engine::Mesh GuideLine(int cut) const;
  engine::Mesh GuideTrack(int cut) const;
  engine::Mesh GuideStart(int cut) const;
  // Crossed stitches over the cut; blend shape 0 ("Progress") grows them from nothing (0) to
  // finished (100). The base shape has every stitch shrunk to its centre.
  engine::Mesh Thread(int cut, int stitches, engine::Color color) const;
  // The stitches' centres, from the cut's end to its start: the way a wound is closed.
  std::vector<engine::Vec3> ThreadPath(int cut, int stitches) const;
  static std::shared_ptr<engine::Texture> GuideTexture();

  const std::vector<Sample>& Path(int cut) const { return paths_[static_cast<std::size_t>(cut)]; }
  engine::Vec3 Start(int cut) const { return Path(cut).front().point; }
  engine::Vec3 End(int cut) const { return Path(cut).back().point; }
  int StitchCount(int cut, int requested) const;
  static std::string ShapeName(int cut) { return "Cut" + std::to_string(cut); }

 private:
  Sample At(int cut, float t) const;
  // A strip laid on the skin along the cut, `across` giving each column's offset (in half widths)
  // and colour.
  engine::Mesh SkinStrip(int cut, float halfWidth, float height, float dash,
                         const std::vector<std::pair<float, engine::Color>>& across) const;
  engine::Mesh FleshStrip(int cut, const engine::Mesh& skin, int shape, engine::Color flesh) const;

  const SurfaceProjector& skin_;
  std::vector<PatientDescriptor::Cut> cuts_;
  std::vector<std::vector<Sample>> paths_;
};

}  // namespace content

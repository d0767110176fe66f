#include "content/tools/VacuumTool.h"

#include <array>
#include <string>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/SceneParts.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tweens.h"
#include "game/operations/grasping/VacuumController.h"

namespace content {

namespace {

using engine::Vec3;

// The tube's points in the model, from the nozzle's mouth up into the body.
constexpr std::array<float, 4> TUBE_HEIGHTS = {0.0f, 0.08f, 0.17f, 0.26f};

// A ring of soft bubbles round the nozzle's mouth, turning while it sucks.
void BuildSwirl(engine::SceneObject& particle) {
  engine::SceneObject& ring = SceneParts::Child(particle, "Swirl");
  auto material = SceneParts::Transparent("VacuumSwirl", engine::Color(0.8f, 0.95f, 1.0f, 0.55f));
  for (int i = 0; i < 6; ++i) {
    const float angle = engine::PI * 2.0f * static_cast<float>(i) / 6.0f;
    engine::SceneObject& bubble = SceneParts::Child(ring, "Bubble" + std::to_string(i),
                                                    Vec3(std::cos(angle) * 0.045f, -0.01f, std::sin(angle) * 0.045f));
    SceneParts::AddMesh(bubble, MeshFactory::Sphere(0.008f, 10, 6), material);
  }
  engine::DoLocalRotate(ring.transform, Vec3(0.0f, 360.0f, 0.0f), 0.6f)
      .SetEase(engine::EEase::Linear)
      .SetLoops(-1, engine::ELoopType::Incremental);
}

}  // namespace

void VacuumTool::Attach(engine::SceneObject& tool) {
  engine::Rigidbody& body = tool.AddComponent<engine::Rigidbody>();
  body.isKinematic = true;
  body.useGravity = false;
  engine::SphereCollider& nozzle = tool.AddComponent<engine::SphereCollider>();
  nozzle.isTrigger = true;
  nozzle.SetRadius(NOZZLE_REACH);
  Orvanta::OperationTools::VacuumController& controller =
      tool.AddComponent<Orvanta::OperationTools::VacuumController>();
  controller.colliderTransform = tool.transform;
  // The body leans up and to the right of the nozzle, so the nozzle's mouth stays in sight.
  controller.workRotation = engine::FromToRotation(Vec3(0.0f, 1.0f, 0.0f), glm::normalize(Vec3(0.55f, 0.8f, -0.25f)));
  engine::SceneObject* model = tool.FindChild("Model");
  engine::SceneObject& holder = model ? *model : tool;
  for (size_t i = 0; i < TUBE_HEIGHTS.size(); ++i)
    controller.path.push_back(
        SceneParts::Child(holder, "Tube" + std::to_string(i), Vec3(0.0f, TUBE_HEIGHTS[i], 0.0f)).transform);
  if (engine::SceneObject* particle = holder.FindChild("VacuumParticle")) {
    BuildSwirl(*particle);
    controller.vacuumParticle = particle;
  }
}

}  // namespace content

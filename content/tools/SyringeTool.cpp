/*
 * Adds a trigger sphere, a kinematic body and the controller to an already built syringe, finding
 * its parts by the names "Model" and "plunger".
 */
#include "content/tools/SyringeTool.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "game/operations/grasping/SyringeController.h"

namespace content {

void SyringeTool::Attach(engine::SceneObject& tool) {
  engine::Rigidbody& body = tool.AddComponent<engine::Rigidbody>();
  // Kinematic, so forces and collisions do not push the tool about.
  body.isKinematic = true;
  body.useGravity = false;
  engine::SphereCollider& needle = tool.AddComponent<engine::SphereCollider>();
  needle.isTrigger = true;
  needle.SetRadius(NEEDLE_REACH);
  auto& controller = tool.AddComponent<Orvanta::OperationTools::SyringeController>();
  controller.workRotation = engine::Euler(LEAN, 0.0f, 0.0f);
  // Either part may be absent; the matching controller field is then simply not assigned.
  if (engine::SceneObject* model = tool.FindChild("Model")) {
    controller.syringeModelTransform = model->transform;
    if (engine::SceneObject* plunger = model->FindDeep("plunger"))
      controller.skinnedMesh = plunger->GetComponent<engine::SkinnedMeshRenderer>();
  }
}

}  // namespace content

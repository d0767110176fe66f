#include "platform/gl/RenderView.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderSettings.h"

namespace platform {

bool MainView(engine::World& world, int width, int height, RenderView& view, engine::Color& clear) {
  clear = world.Service<engine::RenderSettings>().clearColor;
  // Cameras that clear the whole screen composite by depth: the deepest enabled one is what shows.
  engine::Camera* camera = nullptr;
  for (engine::Camera* c : world.FindObjectsOfType<engine::Camera>())
    if (c->IsActiveAndEnabled() && (!camera || c->depth > camera->depth)) camera = c;
  if (!camera) return false;
  clear = camera->clearColor;
  view.view = camera->ViewMatrix();
  view.projection = camera->ProjectionMatrix();
  view.position = camera->transform.Position();
  view.forward = camera->transform.Forward();
  view.cullingMask = camera->cullingMask;
  view.width = width;
  view.height = height;
  return true;
}

}  // namespace platform

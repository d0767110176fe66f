/*
 * Copies a camera's matrices, pose, layer mask and shadow switch into the plain RenderView the
 * renderer draws from. The size comes from the caller and does not alter the projection here.
 */
#include "platform/gl/RenderView.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderSettings.h"

namespace platform {

RenderView ViewOf(const engine::Camera& camera, int width, int height) {
  RenderView view;
  view.view = camera.ViewMatrix();
  view.projection = camera.ProjectionMatrix();
  view.position = camera.transform.Position();
  view.forward = camera.transform.Forward();
  view.cullingMask = camera.cullingMask;
  view.shadows = camera.renderShadows;
  view.width = width;
  view.height = height;
  return view;
}

bool MainView(engine::World& world, int width, int height, RenderView& view, engine::Color& clear) {
  // Set first so that the caller has a clear colour even without a camera; view then stays
  // untouched.
  clear = world.Service<engine::RenderSettings>().clearColor;
  // Cameras that clear the whole screen composite by depth: the deepest enabled one is what shows.
  const engine::Camera* camera = engine::Camera::ScreenCamera(world);
  if (!camera) return false;
  clear = camera->clearColor;
  view = ViewOf(*camera, width, height);
  return true;
}

}  // namespace platform

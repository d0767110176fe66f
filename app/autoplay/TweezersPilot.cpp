/*
 * Drives the tweezers' finger in two stages: Play turns the tweezers' mode into a screen point,
 * and Steer turns that point into a press, a move, a pause or a lift. Two results are kept apart
 * on the way. With nothing to steer for, the finger lifts quietly, while a goal that has no
 * reachable screen point is a failure. The aim is worked out afresh on each call, so it follows
 * both the camera and the tweezers.
 */
#include "app/autoplay/TweezersPilot.h"

#include <cstdio>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/level/WasteTray.h"
#include "game/operations/grasping/TweezersController.h"

namespace app {

using Orvanta::OperationTools::TweezersController;

void TweezersPilot::Reset() { pressed = false; }

void TweezersPilot::Play(BotContext& context, const TweezersController& tweezers,
                         const std::vector<engine::Ref<engine::Transform>>& removables) {
  using EUseType = TweezersController::EUseType;
  const EUseType mode = tweezers.GetUseType();
  std::optional<engine::Vec2> aim;
  std::string what = "the tweezers";
  bool steering = true;
  switch (mode) {
    case EUseType::RemoveObject:
    case EUseType::Baby: {
      const engine::Transform* object = nullptr;
      for (const engine::Ref<engine::Transform>& entry : removables)
        if ((object = entry.Get())) break;
      // True for an empty list as well as for one whose entries are all gone; either way the
      // finger lifts and no failure is reported.
      if (!object) {
        steering = false;
        break;
      }
      what = "the object " + object->Owner().name;
      if (mode == EUseType::Baby) {
        aim = FingerForTipOver(context, tweezers, object->Position());
      } else if (const std::optional<engine::Vec3> over = PlanePointOver(context, tweezers, object->Position())) {
        aim = FingerFor(context, tweezers, *over);
      }
      break;
    }
    case EUseType::DropObject:
    case EUseType::BigWormDrop:
      what = "the waste tray";
      // The finger itself goes to a point slightly above the tray, without the finger offset or
      // the edge margin that FingerFor applies. Without a tray the aim stays empty, which Steer
      // reports as out of reach.
      if (const Orvanta::WasteTray* tray = Orvanta::WasteTray::instance.Get())
        aim = context.screen.ToScreen(tray->transform.Position() + engine::Vec3(0.0f, 0.08f, 0.0f));
      break;
    case EUseType::PlaceObjectDrop: {
      const engine::Transform* spot = nullptr;
      for (const engine::Ref<engine::Transform>& entry : *tweezers.PlacementPositions())
        if ((spot = entry.Get())) break;
      if (!spot) {
        steering = false;
        break;
      }
      what = "the spot " + spot->Owner().name;
      const engine::Vec3 p = spot->Position();
      // The spot's own height is replaced by the tweezers', because FingerFor expects a point on
      // their plane.
      aim = FingerFor(context, tweezers, engine::Vec3(p.x, tweezers.transform.Position().y, p.z));
      break;
    }
    default: steering = false;
  }
  char seen[160];
  std::snprintf(seen, sizeof seen, "tweezers mode %d, %s, finger %s", static_cast<int>(mode), what.c_str(),
                context.finger.IsDown() ? "down" : "up");
  context.See(seen);
  Steer(context, aim, !steering, what);
}

std::optional<engine::Vec3> TweezersPilot::PlanePointOver(const BotContext& context, const TweezersController& tweezers,
                                                          engine::Vec3 target) {
  const engine::Camera* camera = context.screen.MainCamera();
  if (!camera) return std::nullopt;
  const engine::Vec3 eye = camera->transform.Position();
  const float height = tweezers.transform.Position().y;
  const float drop = target.y - eye.y;
  // A line of sight that is almost level would not cross the horizontal plane, and the division
  // below would blow up.
  if (std::abs(drop) < 1e-4f) return std::nullopt;
  // The share of the way from the eye to the target at which the plane is met. With the eye at
  // 2.0, the target at 0.5 and the plane at 1.0, it is -1.0 / -1.5, or two thirds. Zero or less
  // means the plane is not in front of the eye on this line; more than 1 is accepted and lies
  // beyond the target.
  const float t = (height - eye.y) / drop;
  if (t <= 0.0f) return std::nullopt;
  return eye + (target - eye) * t;
}

std::optional<engine::Vec2> TweezersPilot::FingerForTipOver(const BotContext& context,
                                                            const TweezersController& tweezers, engine::Vec3 target) {
  // The tweezers' point shifted by the tip's lead, on their own plane.
  const engine::Vec3 at = tweezers.transform.Position();
  const engine::Transform* tip = tweezers.rayPoint.Get();
  // With the tip 0.05 ahead in x and the target at 0.30, the tweezers are sent to 0.25. Without a
  // tip the lead is zero and the tweezers' own point goes over the target.
  const engine::Vec3 lead = tip ? tip->Position() - at : engine::Vec3(0.0f);
  return FingerFor(context, tweezers, engine::Vec3(target.x - lead.x, at.y, target.z - lead.z));
}

std::optional<engine::Vec2> TweezersPilot::FingerFor(const BotContext& context, const TweezersController& tweezers,
                                                     engine::Vec3 goal) {
  // The tweezers head for the finger's point plus their offset, so the offset is taken off the
  // goal to find the finger.
  const engine::Vec3 finger = goal - tweezers.fingerOffset;
  const std::optional<engine::Vec2> screen = context.screen.ToScreen(finger);
  if (!screen || !context.screen.IsOnScreen(*screen, 4.0f)) return std::nullopt;
  return screen;
}

void TweezersPilot::Steer(BotContext& context, std::optional<engine::Vec2> screen, bool done, const std::string& what) {
  // A press, move or pause under way is left to finish, and the aim of this call is dropped; the
  // next call brings a newer one.
  if (!context.finger.IsIdle()) return;
  // Checked before the empty point, since a finished goal usually comes without one and must not
  // count as a failure.
  if (done) {
    if (context.finger.IsDown()) {
      context.finger.Release();
      context.finger.Wait(0.2f);
    }
    pressed = false;
    return;
  }
  if (!screen) {
    context.Fail(what + " is out of the finger's reach on the screen");
    return;
  }
  if (!context.finger.IsDown()) {
    context.finger.Press(*screen);
    pressed = true;
    return;
  }
  // A difference of up to 3 pixels is left alone and the finger just holds, so small shifts of the
  // view do not cause constant tiny drags.
  if (glm::distance(context.finger.Position(), *screen) > REAIM_PIXELS) {
    context.finger.MoveTo(*screen);
  } else {
    context.finger.Wait(0.05f);
  }
}

}  // namespace app

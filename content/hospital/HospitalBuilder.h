#pragma once
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/resources/JsonReader.h"

namespace content {

// Builds the hospital from assets/hospital.json (looked up as "Hospital"): a root "Hospital"
// carrying the UpgradeController, and below it
//   Sun                     the scene's directional light (the render settings are set too)
//   Room                    floor, walls, "Window" and the wall props ("WallClock", "PendulumClock")
//   OperatingStation        the mat under the table, with "PatientSpawnPoint" on the table's pad
//   HospitalCamera          the hospital's own camera (tagged "MainCamera") and its brain, with the
//                           purchase sparkles "CameraParticles" in front of it
//   HospitalMainCamera      the virtual camera of the hospital view, turned by the HospitalCameraController
//   Upgrades/<Kind>         the places of the upgrade pieces (see PieceBuilder): "Station0" ...
//                           "Station9" and "StationUnused" (Id -1); a place with a model carries its
//                           piece, its entrance and its close-up camera "<Place>Camera"
//   HospitalCanvas          the hospital screen of the screens builder, with an UpgradeButton on
//                           each upgrade button and the NotEnoughCoinPanel on the notice
//
// The descriptor:
//   lighting  {ambient, sunColor, sunIntensity, sunDirection, shadowStrength, shadowDistance, rim}
//   room      {width, back, front, height, floor {light, dark, grout, tile}, wall {upper, stripe,
//             wainscot, wainscotHeight, rail, skirting}, window {position, size}, props [{name, model,
//             position, yaw}]}
//   station   {position, size, color, border}
//   camera    {position, lookAt, fieldOfView, blend, clearColor, sweep {speed, minYaw, maxYaw}}
//   interface {screen, canvas, playButton, settingsButton, notice, upgradeButtons {Station, Decor,
//             Furniture, activeColor, disabledColor}}: node paths in the screen, the buttons' looks
//   pieces    PieceBuilder's descriptor
// Colours are "#rrggbb" (or another hex form) or [r, g, b(, a)]; positions are world units with y up, yaw in degrees.
// The tree is built inactive and switched on at the end, so the controller wakes with its pieces.
// A descriptor that does not fit stops with engine::ContentError naming the file and the field;
// nothing is left in the world.
class HospitalBuilder {
 public:
  static engine::SceneObject& Build(engine::World& world, engine::SceneObject* parent = nullptr);
  static engine::SceneObject& Build(engine::World& world, const engine::JsonReader& descriptor,
                                    engine::SceneObject* parent = nullptr);
};

}  // namespace content

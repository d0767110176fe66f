#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "game/tools/SkinData.h"
#include "game/vocabulary/EItem.h"

namespace engine {
class Camera;
}

namespace Orvanta {
class ToolManager;
}

namespace content {

// Builds the tools the tool manager puts on the tray, from assets/tools/<Kind>.json: per kind the
// tray pose, the display poses and three skins (0 steel and white, 1 candy, 2 gold), each with its
// working model, its popup model and its toolbox model, made of primitive meshes.
//
// Working models keep their working point at the origin (the blade's tip, the jaws' hinge, the
// probe's face) and come out hidden, so that the manager can place them before their controller
// wakes. Popup and toolbox models are shown, centred on their origin.
class ToolBuilder {
 public:
  enum class EModel { Ingame, Popup, Toolbox };

  // What a working model's root gets on top of its meshes: the tool's controller component.
  using ControllerAttacher = std::function<void(engine::SceneObject& root)>;
  using ControllerTable = std::map<Orvanta::EItem, ControllerAttacher>;

  // "Tools/Scalpel/1/Popup"
  static std::string PrefabName(Orvanta::EItem kind, int skin, EModel model);

  // Registers the three prefabs of every skin of every kind the manager creates and returns the
  // manager's skin lists, in EItem order. A kind without an entry in `controllers` gets meshes only.
  static std::vector<Orvanta::SkinData> RegisterSkins(engine::World& world, const ControllerTable& controllers = {});

  // The scene's tool manager: a spawn point on the tray for each kind, the skins, the camera tools
  // aim from. Every kind is on the tray when this returns.
  static Orvanta::ToolManager& BuildToolManager(engine::World& world, engine::Camera* mainCamera,
                                                const ControllerTable& controllers = {});

  // One model of one skin, built now (the prefabs call this).
  static engine::SceneObject& BuildModel(engine::World& world, Orvanta::EItem kind, int skin, EModel model);
};

}  // namespace content

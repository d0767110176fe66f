#pragma once
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/resources/JsonReader.h"

namespace content {

// Builds the hospital's toolbox from assets/toolbox.json (looked up as "Toolbox") and the
// "toolbox" screen, below the hospital's root:
//   Toolbox                 the wall shelf, carrying the ToolboxController
//     ToolboxCamera         the view of the whole shelf
//     Slot<Kind>            one per tool, in the descriptor's order, top row first: "Item" (the
//                           ToolboxItem with the first skin's shelf model), "Glow", "Sparkles" and
//                           "CloseUp" (its virtual camera)
//   ToolShowcase            far below the room: the new-tool popup's display models (named as the
//                           popup titles them) and the camera that draws them into its picture
//   ToolboxCanvas           the screen: "_backButton" and the popup "NewItemUnlockPopup" with
//                           "_getItButton" and "_tapToContinueButton"
// The descriptor:
//   shelf   {position, plinth?, columns, cell [w, h], toolSize, color, back, board}: position is the
//           middle of the shelf's foot against the wall, standing on a plinth that high; a tool's
//           largest side is scaled to toolSize
//   camera  {offset, look?, fieldOfView}: the shelf view, from the middle of the shelf, aimed at the
//           middle moved by look (lower, so the shelf stands above the hospital's play button)
//   closeUp {offset, fieldOfView}: each tool's close-up, from its slot
//   popup   {position, toolSize, cameraOffset, fieldOfView, picture}: the showcase and its picture's pixels
//   tools   [{item, name}]: every tool a level can unlock, each once; BandAid gets a model of its own
// Must run after the tool manager is built (the models are its skins' prefabs). A descriptor that
// does not fit stops with engine::ContentError naming the file and the field.
class ToolboxBuilder {
 public:
  static engine::SceneObject& Build(engine::World& world, engine::SceneObject& hospital);
  static engine::SceneObject& Build(engine::World& world, const engine::JsonReader& descriptor,
                                    engine::SceneObject& hospital);
};

}  // namespace content

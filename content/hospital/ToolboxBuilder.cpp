/*
 * Builds the hospital's toolbox from a descriptor: a shelf with one slot per tool, and a popup
 * that presents a new tool. ReadTools checks the list first, and its order then ties everything
 * together, since tool i stands in cell i and becomes item i of the controller. BuildModel fits
 * the models to size for both shelf and popup. The popup's models stand in a showcase filmed by
 * their own camera into a texture, which an image on the screen displays. The toolbox layer links
 * the two sides, as that camera draws nothing else.
 */
#include "content/hospital/ToolboxBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/SceneParts.h"
#include "content/screens/ScreenBuilder.h"
#include "content/tools/ToolBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/hospital/HospitalCameraController.h"
#include "game/hospital/toolbox/NewItemUnlockPopup.h"
#include "game/hospital/toolbox/ToolboxController.h"
#include "game/hospital/toolbox/ToolboxItem.h"
#include "game/tools/ToolManager.h"

namespace content {

namespace {

using namespace engine;
using Orvanta::EItem;
using Orvanta::Hospital::Toolbox::NewItemUnlockPopup;
using Orvanta::Hospital::Toolbox::ToolboxController;
using Orvanta::Hospital::Toolbox::ToolboxItem;

const Quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);
// The close-ups and the view of the whole toolbox start with this same priority, so none of them
// is preferred over another by what is set here.
constexpr int RESTING_PRIORITY = 1;
const Color LOCKED_TINT(0.42f, 0.4f, 0.53f, 1.0f);

// `item` decides the model and the slot's name; `name` ends up as the name of the tool's object in
// the showcase.
struct ShelfTool {
  EItem item;
  std::string name;
};

// Reads the tools in the order of the descriptor, which is the order they fill the shelf. An
// unknown tool, None, a repeated tool or one without models is reported against its own entry.
std::vector<ShelfTool> ReadTools(const JsonReader& descriptor) {
  std::vector<ShelfTool> tools;
  std::set<EItem> seen;
  for (const JsonReader& entry : descriptor.Array("tools")) {
    const std::optional<EItem> item = Orvanta::ParseItem(entry.String("item"));
    // The lines below dereference `item`, so they rely on Fail not returning.
    if (!item || *item == EItem::None) entry.Fail("item", "expected a tool name");
    // insert gives false in `second` when the tool was already there. Tools have to be unique
    // because slots are named after them and the popup has one field for each.
    if (!seen.insert(*item).second) entry.Fail("item", "a second entry for " + Orvanta::ToString(*item));
    // The band-aid is let through because BuildBandAid makes its model here.
    if (*item != EItem::BandAid && !Orvanta::ToolManager::IsCreatedByManager(*item))
      entry.Fail("item", "no models for " + Orvanta::ToString(*item));
    tools.push_back({*item, entry.String("name")});
  }
  return tools;
}

// The world bounds of the renderers under `root`, or a default Bounds if it has none. Unlike a
// measure of what is visible, it does not ask whether a renderer is active, and BuildModel
// measures before it switches the model on.
Bounds BoundsOf(const SceneObject& root) {
  bool any = false;
  Bounds total;
  for (const Renderer* r : root.GetComponentsInChildren<Renderer>(true)) {
    // The first renderer replaces the total; growing the default Bounds instead would mix its own
    // extent into the result.
    if (!any) total = r->WorldBounds();
    else total.Encapsulate(r->WorldBounds());
    any = true;
  }
  return total;
}

// The patient brings its own band-aid, so the toolbox makes one: a rounded strip with a pad.
SceneObject& BuildBandAid(SceneObject& parent) {
  SceneObject& root = SceneParts::Child(parent, "BandAid");
  // Merged by index: parts[i] is placed by placements[i], so the two lists must change together.
  // The pad's front is at 0.02 + 0.01 = 0.03, ahead of the strip's at 0.0175.
  const std::vector<Mesh> parts = {
      MeshFactory::RoundedBox(Vec3(0.56f, 0.17f, 0.035f), 0.07f, 3, Color(1.0f, 0.78f, 0.62f, 1.0f)),
      MeshFactory::RoundedBox(Vec3(0.19f, 0.13f, 0.02f), 0.03f, 2, Color(1.0f, 0.95f, 0.93f, 1.0f)),
      MeshFactory::Sphere(0.012f, 8, 4, Color(0.9f, 0.6f, 0.48f, 1.0f)),
      MeshFactory::Sphere(0.012f, 8, 4, Color(0.9f, 0.6f, 0.48f, 1.0f)),
  };
  const std::vector<Mat4> placements = {MeshFactory::Trs(Vec3(0.0f)), MeshFactory::Trs(Vec3(0.0f, 0.0f, 0.02f)),
                                        MeshFactory::Trs(Vec3(0.2f, 0.03f, 0.016f)),
                                        MeshFactory::Trs(Vec3(-0.2f, -0.03f, 0.016f))};
  // The slant sits on the child, which leaves the root unturned.
  SceneParts::AddMesh(SceneParts::Child(root, "Model", Vec3(0.0f), AngleAxis(-18.0f, Vec3(0, 0, 1))),
                      MeshFactory::Merge(parts, placements), SceneParts::Toon("BandAid", 0.05f));
  return root;
}

// The first skin's model of a tool (its shelf or popup model), scaled so that its largest side is
// `size`, centred on `holder`.
SceneObject& BuildModel(World& world, SceneObject& holder, EItem item, ToolBuilder::EModel model, float size) {
  // The band-aid has no prefab, so it is built in place; other tools are instantiated from the
  // prefab of skin 0.
  SceneObject& built = item == EItem::BandAid
                           ? BuildBandAid(holder)
                           : world.Instantiate(ToolBuilder::PrefabName(item, 0, model), Vec3(0.0f), IDENTITY, &holder);
  built.transform.SetLocalPosition(Vec3(0.0f));
  const Bounds bounds = BoundsOf(built);
  // The floor of 1e-3 keeps the division below from running into zero when the model has no
  // extent.
  const float largest = std::max({bounds.Size().x, bounds.Size().y, bounds.Size().z, 1e-3f});
  // The scale is set, not multiplied, so the holder must still be at scale 1 when measured. A
  // model 0.5 long with a `size` of 0.3 gets 0.6.
  holder.transform.SetLocalScale(Vec3(size / largest));
  // Measured again because scaling moved the centre. The centre is brought into the holder's space
  // and negated: one found at (0, 0.1, 0) there shifts the model to (0, -0.1, 0), and its middle
  // lands on the holder.
  built.transform.SetLocalPosition(-holder.transform.InverseTransformPoint(BoundsOf(built).center));
  built.SetActive(true);
  return built;
}

// Reaches the children present at the time of the call, so it has to run after the model has been
// built.
void SetLayerBelow(SceneObject& object, int layer) {
  object.layer = layer;
  for (const auto& child : object.Children()) SetLayerBelow(*child, layer);
}

// A virtual camera placed in world space, although it hangs under `parent`. The position comes
// first, because the direction to `lookAt` depends on it.
VirtualCamera& AddView(SceneObject& parent, const std::string& name, Vec3 position, Vec3 lookAt, float fieldOfView) {
  SceneObject& object = SceneParts::Child(parent, name);
  object.transform.SetPosition(position);
  object.transform.LookAt(lookAt);
  VirtualCamera& view = object.AddComponent<VirtualCamera>();
  view.lens = Lens{fieldOfView, 0.05f, 40.0f};
  view.SetPriority(RESTING_PRIORITY);
  return view;
}

// A soft warm disc behind a lit tool, facing the room.
SceneObject& BuildGlow(SceneObject& slot, float radius) {
  Mesh disc = MeshFactory::Disc(radius, 40, 3, Color(1.0f));
  // Opacity falls with the square of the distance to the rim: 0.85 in the middle, about 0.21
  // halfway, 0 at the edge, so the disc shows no outline.
  for (size_t i = 0; i < disc.positions.size(); ++i) {
    const float t = std::clamp(glm::length(disc.positions[i]) / radius, 0.0f, 1.0f);
    disc.colors[i] = Color(1.0f, 0.93f, 0.62f, 0.85f * (1.0f - t) * (1.0f - t));
  }
  SceneObject& glow =
      SceneParts::Child(slot, "Glow", Vec3(0.0f, 0.0f, -0.1f), FromToRotation(Vec3(0, 1, 0), Vec3(0, 0, 1)));
  SceneParts::AddMesh(glow, std::move(disc), SceneParts::Transparent("ToolboxGlow", Color(1.0f)));
  // Starts hidden, like the sparkles; Build hands both to the slot's ToolboxItem.
  glow.SetActive(false);
  return glow;
}

// Gold, pink and white sparkles from a flat box a little below the slot's middle. They keep their
// full colour for 70 percent of their life and then fade out.
SceneObject& BuildSparkles(SceneObject& slot) {
  SceneObject& object = SceneParts::Child(slot, "Sparkles", Vec3(0.0f, -0.1f, 0.05f));
  SceneParts::Sparkles(object,
                       {.rate = 30.0f,
                        .box = Vec3(0.4f, 0.1f, 0.1f),
                        .lifetime = Vec2(0.6f, 1.1f),
                        .speed = Vec2(0.15f, 0.45f),
                        .size = Vec2(0.015f, 0.035f),
                        .colors = {Color(1.0f, 0.85f, 0.35f, 1.0f), Color(1.0f, 0.6f, 0.75f, 1.0f), Color(1.0f)},
                        .fade = {{{0.0f, Color(1.0f)}, {0.7f, Color(1.0f)}, {1.0f, Color(1.0f, 1.0f, 1.0f, 0.0f)}}}});
  object.SetActive(false);
  return object;
}

// A warm burst behind the popup's tool: soft wedges round a bright middle, facing the camera.
Mesh SunRays(float radius) {
  constexpr int WEDGES = 14;
  const Color middle(1.0f, 0.86f, 0.45f, 0.9f), edge(1.0f, 0.9f, 0.6f, 0.0f);
  std::vector<Mesh> parts;
  // The bright middle covers 0.7 of the radius, and its colour runs out to a transparent edge by
  // the distance of the vertex from the centre.
  Mesh glow = MeshFactory::Disc(radius * 0.7f, 40, 3, Color(1.0f));
  for (size_t i = 0; i < glow.positions.size(); ++i)
    glow.colors[i] = Lerp(middle, edge, std::clamp(glm::length(glow.positions[i]) / (radius * 0.7f), 0.0f, 1.0f));
  parts.push_back(std::move(glow));
  Mesh wedges;
  for (int w = 0; w < WEDGES; ++w) {
    // Wedge w is centred on its share of the circle and fills 45 percent of it: with 14 wedges,
    // about 11.6 of 25.7 degrees, leaving gaps between the rays.
    const float a = 2.0f * PI * static_cast<float>(w) / WEDGES, half = PI / WEDGES * 0.45f;
    const auto at = [&](float angle, float r) { return Vec3(std::cos(angle) * r, 0.0f, std::sin(angle) * r); };
    // A wedge brings its own three vertices, so its indices count from here; the fourth wedge uses
    // 9, 11 and 10.
    const std::uint32_t first = static_cast<std::uint32_t>(wedges.positions.size());
    MeshFactory::AddVertex(wedges, Vec3(0.0f), Vec3(0, 1, 0), Vec2(0.5f), Color(1.0f, 0.9f, 0.55f, 0.5f));
    MeshFactory::AddVertex(wedges, at(a - half, radius), Vec3(0, 1, 0), Vec2(0.0f), edge);
    MeshFactory::AddVertex(wedges, at(a + half, radius), Vec3(0, 1, 0), Vec2(1.0f), edge);
    // The far corner goes before the near one so that the triangle winds counter-clockwise seen
    // from +y, in agreement with its normals.
    wedges.indices.insert(wedges.indices.end(), {first, first + 2, first + 1});
  }
  parts.push_back(std::move(wedges));
  const Quat facing = FromToRotation(Vec3(0, 1, 0), Vec3(0, 0, 1));
  // The disc is set 0.01 in front of the wedges, which keeps the two from lying in one plane.
  const std::vector<Mat4> placements = {MeshFactory::Trs(Vec3(0.0f, 0.0f, 0.01f), facing),
                                        MeshFactory::Trs(Vec3(0.0f), facing)};
  return MeshFactory::Merge(parts, placements);
}

struct Shelf {
  SceneObject& root;
  std::vector<Vec3> cells;  // world position of each tool, in the order of the tools
};

// A pink back board with white sides and a lavender board under each row.
Shelf BuildShelf(const JsonReader& shelf, size_t toolCount, SceneObject& hospital) {
  // Checked before use, since the number of rows comes from a division by it.
  const int columns = shelf.Int("columns");
  if (columns < 1) shelf.Fail("columns", "expected 1 or more");
  const Vec2 cell = shelf.Vec2("cell");
  // Written as a negation so that a NaN, which fails both comparisons, is turned down as well.
  if (!(cell.x > 0.0f && cell.y > 0.0f)) shelf.Fail("cell", "expected a width and a height above 0");
  // Rounds up: 9 tools in 4 columns give (9 + 3) / 4 = 3 rows, and no tools give 0.
  const int rows = static_cast<int>((toolCount + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns));
  constexpr float BOARD = 0.035f, FRAME = 0.05f, DEPTH = 0.2f;
  const float width = static_cast<float>(columns) * cell.x + 2.0f * FRAME;
  // A row takes a cell and the board under it; the last BOARD is the top one, and FRAME lets the
  // back rise above it. Three rows of 0.3 come to 3 * 0.335 + 0.035 + 0.05 = 1.09.
  const float height = static_cast<float>(rows) * (cell.y + BOARD) + BOARD + FRAME;

  SceneObject& root = SceneParts::Child(hospital, "Toolbox");
  // Has to be set before the cells are worked out below, as they are turned into world positions
  // through this transform.
  root.transform.SetPosition(shelf.Vec3("position"));
  std::vector<Mesh> parts;
  std::vector<Mat4> placements;
  // Adds a mesh and its place together, which keeps the two lists in step for Merge.
  const auto add = [&](Mesh mesh, Vec3 at) {
    parts.push_back(std::move(mesh));
    placements.push_back(MeshFactory::Trs(at));
  };
  add(MeshFactory::RoundedBox(Vec3(width, height, 0.03f), 0.012f, 2, shelf.Color("back")),
      Vec3(0.0f, height * 0.5f, 0.015f));
  // One board more than there are rows: r = 0 is the floor of the lowest row and r = rows closes
  // the top.
  for (int r = 0; r <= rows; ++r)
    add(MeshFactory::RoundedBox(Vec3(width, BOARD, DEPTH), 0.012f, 2, shelf.Color("board")),
        Vec3(0.0f, BOARD * 0.5f + static_cast<float>(r) * (cell.y + BOARD), DEPTH * 0.5f));
  // An optional base that reaches down from the shelf's origin, so adding one does not move the
  // cells.
  const float plinth = shelf.OptionalFloat("plinth", 0.0f);
  if (plinth > 0.0f)
    add(MeshFactory::RoundedBox(Vec3(width, plinth, DEPTH + 0.04f), 0.02f, 2, shelf.Color("color")),
        Vec3(0.0f, -plinth * 0.5f, DEPTH * 0.5f + 0.02f));
  for (const float side : {-1.0f, 1.0f})
    add(MeshFactory::RoundedBox(Vec3(FRAME, height, DEPTH), 0.018f, 2, shelf.Color("color")),
        Vec3(side * (width - FRAME) * 0.5f, height * 0.5f, DEPTH * 0.5f));
  SceneParts::AddMesh(SceneParts::Child(root, "Shelf"), MeshFactory::Merge(parts, placements),
                      SceneParts::Toon("ToolboxShelf", 0.05f), true);

  std::vector<Vec3> cells;
  for (size_t i = 0; i < toolCount; ++i) {
    // Row 0 is the lowest. With 9 tools in 4 columns, tool 0 gets row 2 and tool 8 gets row 0.
    const int row = rows - 1 - static_cast<int>(i) / columns;  // the first tools on the top row
    // Column 0 lies furthest towards +x: with 4 columns the cells stand at 1.5, 0.5, -0.5 and -1.5
    // cell widths from the middle.
    const int column = static_cast<int>(i) % columns;
    // The room's camera looks along -z: +x is on the left of the picture, where the first tool goes.
    const float x = (static_cast<float>(columns - 1) * 0.5f - static_cast<float>(column)) * cell.x;
    // Half a cell above the top of the row's board, the middle of the free space, since BuildModel
    // centres a tool on its holder.
    const float y = BOARD + static_cast<float>(row) * (cell.y + BOARD) + cell.y * 0.5f;
    cells.push_back(root.transform.TransformPoint(Vec3(x, y, DEPTH * 0.5f)));
  }
  return {root, cells};
}

struct Popup {
  NewItemUnlockPopup& popup;
  SceneObject& screen;
};

// Sets up the showcase with its camera and rays, then the screen, then one hidden model for each
// tool that the popup has a field for. The popup component sits on a node of the screen, while its
// models are in the scene under `hospital`.
Popup BuildPopup(World& world, const JsonReader& layout, const std::vector<ShelfTool>& tools, SceneObject& hospital) {
  SceneObject& showcase = SceneParts::Child(hospital, "ToolShowcase");
  showcase.transform.SetPosition(layout.Vec3("position"));
  const float toolSize = layout.Positive("toolSize");
  const int pixels = layout.Int("picture");
  if (pixels < 16 || pixels > 2048) layout.Fail("picture", "expected 16 to 2048 pixels");

  // Used for both the texture and the camera's clear colour, so the picture has one background
  // from the start.
  const Color backdrop = layout.Color("backdrop");
  auto picture = Texture::RenderTarget("NewToolPicture", pixels, pixels, backdrop);
  SceneObject& eye = SceneParts::Child(showcase, "ShowcaseCamera", layout.Vec3("cameraOffset"));
  eye.transform.LookAt(showcase.transform.Position());
  Camera& camera = eye.AddComponent<Camera>();
  camera.fieldOfView = layout.Positive("fieldOfView");
  camera.nearClipPlane = 0.05f;
  camera.farClipPlane = 10.0f;
  camera.clearColor = backdrop;
  // Limits the camera to the toolbox layer; whatever is to appear in the picture must be put on
  // it, as is done for the rays and the displays below.
  camera.cullingMask = 1u << ToolboxItem::TOOLBOX_LAYER;
  camera.depth = -1;
  camera.targetTexture = picture;
  camera.renderShadows = false;

  SceneObject& rays = SceneParts::Child(showcase, "Rays", Vec3(0.0f, 0.0f, -0.6f));
  SceneParts::AddMesh(rays, SunRays(toolSize * 1.1f), SceneParts::Transparent("NewToolRays", Color(1.0f)));
  SetLayerBelow(rays, ToolboxItem::TOOLBOX_LAYER);

  SceneObject& screen = ScreenBuilder::Build(world, "toolbox", &hospital);
  SceneObject* node = ScreenBuilder::Find(screen, "NewItemUnlockPopup");
  // The component needs this node to live on, so a layout without it stops the build with a
  // ContentError.
  if (!node) throw ContentError("screens/toolbox.json", "children", "no NewItemUnlockPopup node");
  NewItemUnlockPopup& popup = node->AddComponent<NewItemUnlockPopup>();
  popup._title = ScreenBuilder::Find<RectTransform>(*node, "_title");
  popup._unlockedItemName = ScreenBuilder::Find<Text>(*node, "_unlockedItemName");
  popup._tapToContinueButton = ScreenBuilder::Find<Button>(*node, "_tapToContinueButton");
  popup._getItButton = ScreenBuilder::Find<Button>(*node, "_getItButton");
  // Continue is only its words: what shows of it is the label fading in.
  if (Button* tap = popup._tapToContinueButton.Get())
    if (Text* label = ScreenBuilder::Find<Text>(tap->gameObject, "Label")) tap->targetGraphic = label;
  popup._showcase = showcase;
  // The image's sprite wraps the very texture the showcase camera draws into, so it shows the live
  // scene, not a copy.
  if (Image* image = ScreenBuilder::Find<Image>(*node, "Stage/Picture")) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "NewToolPicture";
    sprite->texture = picture;
    image->sprite = sprite;
  }

  // Says which field of the popup holds which tool's model, through pointers to members. A tool
  // missing here still gets its place on the shelf but no model in the popup, so a new tool needs
  // an entry.
  const std::map<EItem, Ref<SceneObject> NewItemUnlockPopup::*> fields = {
      {EItem::BandAid, &NewItemUnlockPopup::_bandAids},  {EItem::Vacuum, &NewItemUnlockPopup::_vacuum},
      {EItem::Scalpel, &NewItemUnlockPopup::_lancet},    {EItem::Coton, &NewItemUnlockPopup::_cotons},
      {EItem::Tweezers, &NewItemUnlockPopup::_tweezers}, {EItem::Scissors, &NewItemUnlockPopup::_scissors},
      {EItem::Shaver, &NewItemUnlockPopup::_shaver},     {EItem::Ultrasound, &NewItemUnlockPopup::_ultrasound},
      {EItem::Syringe, &NewItemUnlockPopup::_syringe},
  };
  for (const ShelfTool& tool : tools) {
    const auto field = fields.find(tool.item);
    if (field == fields.end()) continue;
    SceneObject& display = SceneParts::Child(showcase, tool.name);
    // `display` is fresh and unscaled, as BuildModel requires.
    BuildModel(world, display, tool.item, ToolBuilder::EModel::Popup, toolSize);
    SetLayerBelow(display, ToolboxItem::TOOLBOX_LAYER);
    display.SetActive(false);
    popup.*(field->second) = display;
  }
  // Hidden after the models have been measured and placed. A display is also switched off by
  // itself, so showing a tool takes both the showcase and that tool's display.
  showcase.SetActive(false);
  return {popup, screen};
}

}  // namespace

SceneObject& ToolboxBuilder::Build(World& world, SceneObject& hospital) {
  return Build(world, Resources::Read("Toolbox"), hospital);
}

// Expects `hospital` to hold its upgrade buttons and camera controller already, because they are
// looked up in it at the end. Returns the shelf's root, which carries the controller.
SceneObject& ToolboxBuilder::Build(World& world, const JsonReader& descriptor, SceneObject& hospital) {
  const std::vector<ShelfTool> tools = ReadTools(descriptor);
  const JsonReader shelfLayout = descriptor.Object("shelf");
  const float toolSize = shelfLayout.Positive("toolSize");
  const JsonReader closeUp = descriptor.Object("closeUp");
  const JsonReader view = descriptor.Object("camera");
  Shelf shelf = BuildShelf(shelfLayout, tools.size(), hospital);

  // One tinted material shared by the whole toolbox, handed to the controller once.
  auto locked = SceneParts::Toon("ToolboxLocked", 0.0f);
  locked->SetColor(Material::COLOR, LOCKED_TINT);
  ToolboxController& controller = shelf.root.AddComponent<ToolboxController>();
  controller._disableMaterial = locked;
  for (size_t i = 0; i < tools.size(); ++i) {
    SceneObject& slot = SceneParts::Child(shelf.root, "Slot" + Orvanta::ToString(tools[i].item));
    slot.transform.SetPosition(shelf.cells[i]);
    // The holder takes the scale that fits the model. Glow, sparkles and close-up hang on the slot
    // beside it and so keep their own sizes.
    SceneObject& holder = SceneParts::Child(slot, "Item");
    BuildModel(world, holder, tools[i].item, ToolBuilder::EModel::Toolbox, toolSize);
    SetLayerBelow(holder, ToolboxItem::TOOLBOX_LAYER);
    ToolboxItem& item = holder.AddComponent<ToolboxItem>();
    item.ItemType = tools[i].item;
    item._gradientObj = BuildGlow(slot, toolSize * 0.5f);
    item._particles = BuildSparkles(slot);
    // The offset is the same for every tool and is added to its cell in world space, so the
    // close-ups frame the tools alike.
    item._virtualCamera = AddView(slot, "CloseUp", shelf.cells[i] + closeUp.Vec3("offset"), shelf.cells[i],
                                  closeUp.Positive("fieldOfView"));
    controller._toolboxItems.emplace_back(&item);
  }
  // Halfway between the first and the last cell, which is the centre of the grid when its rows are
  // full. With no tools front() and back() would be invalid, so the shelf's own position stands
  // in.
  const Vec3 middle =
      shelf.cells.empty() ? shelf.root.transform.Position() : (shelf.cells.front() + shelf.cells.back()) * 0.5f;
  // "look" shifts the point aimed at; left out, the camera looks straight at `middle`.
  controller._toolboxCamera = AddView(shelf.root, "ToolboxCamera", middle + view.Vec3("offset"),
                                      middle + view.OptionalVec3("look", Vec3(0.0f)), view.Positive("fieldOfView"));

  const Popup popup = BuildPopup(world, descriptor.Object("popup"), tools, hospital);
  controller._newItemUnlockPopup = popup.popup;
  controller._backButton = ScreenBuilder::Find<Button>(popup.screen, "_backButton");
  controller._upgradeUIPanel = hospital.FindDeep("UpgradeButtons");
  popup.popup._cameraController = hospital.GetComponentInChildren<Orvanta::Hospital::HospitalCameraController>(true);
  return shelf.root;
}

}  // namespace content

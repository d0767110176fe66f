#include "content/hospital/ToolTrolley.h"

#include <algorithm>
#include <vector>

#include "content/hospital/ModelParts.h"
#include "engine/render/Renderer.h"
#include "game/tools/ToolManager.h"

namespace content {

namespace {

using namespace engine;

constexpr unsigned WHITE = 0xF7FBFF, STEEL = 0xE4EEF1, GREY = 0xC9D7DC, MINT = 0x7FD8CF, INK = 0x4A3B63;
constexpr float TRAY_THICKNESS = 0.02f;
constexpr float RIM_WIDTH = 0.018f;
constexpr float WHEEL_RADIUS = 0.045f;
constexpr float LEG_RADIUS = 0.022f;
constexpr float SHELF_HEIGHT = 0.3f;  // above the floor

bool BoundsOf(const SceneObject& object, Bounds& total) {
  bool any = false;
  for (const Renderer* r : object.GetComponentsInChildren<Renderer>()) {
    if (!r->IsActiveAndEnabled()) continue;
    if (!any) total = r->WorldBounds();
    else total.Encapsulate(r->WorldBounds());
    any = true;
  }
  return any;
}

// What lies on the tray, each in world space: the tool manager's tools.
std::vector<Bounds> BoundsOfTheTools() {
  std::vector<Bounds> out;
  Bounds b;
  if (const Orvanta::ToolManager* manager = Orvanta::ToolManager::instance.Get())
    for (const Orvanta::SkinData& data : manager->tools)
      if (const SceneObject* tool = manager->GetTool(data.toolType); tool && BoundsOf(*tool, b)) out.push_back(b);
  return out;
}

// Most tools rest where the set rests; a hose or a cable may hang lower and goes over the rim.
float RestingHeight(const std::vector<Bounds>& tools) {
  std::vector<float> bottoms;
  for (const Bounds& b : tools) bottoms.push_back(b.Min().y);
  std::nth_element(bottoms.begin(), bottoms.begin() + static_cast<long>(bottoms.size() / 2), bottoms.end());
  return bottoms[bottoms.size() / 2];
}

// The tray, its top at `top`, `size` across (x, z), centred on the origin, rim all around.
void Tray(ModelParts& p, Vec2 size, float top) {
  p.Block(Vec3(size.x, TRAY_THICKNESS, size.y), Vec3(0.0f, top - TRAY_THICKNESS * 0.5f, 0.0f), STEEL, 0.008f);
  const float rimY = top + ToolTrolley::RIM_HEIGHT * 0.5f - 0.004f;
  for (const float side : {-0.5f, 0.5f}) {
    p.Block(Vec3(size.x, ToolTrolley::RIM_HEIGHT, RIM_WIDTH), Vec3(0.0f, rimY, side * (size.y - RIM_WIDTH)), GREY,
            0.008f);
    p.Block(Vec3(RIM_WIDTH, ToolTrolley::RIM_HEIGHT, size.y), Vec3(side * (size.x - RIM_WIDTH), rimY, 0.0f), GREY,
            0.008f);
  }
}

// Four legs on wheels from the floor to under the tray, a mint shelf between them.
void Frame(ModelParts& p, Vec2 size, float trayBottom) {
  const Vec2 half = size * 0.5f - Vec2(0.05f);
  const float legBottom = 2.0f * WHEEL_RADIUS;
  for (const float x : {-half.x, half.x})
    for (const float z : {-half.y, half.y}) {
      p.Post(LEG_RADIUS, trayBottom - legBottom, Vec3(x, legBottom, z), WHITE);
      p.Ball(WHEEL_RADIUS, Vec3(x, WHEEL_RADIUS, z), INK);
    }
  p.Block(Vec3(size.x - 0.06f, 0.04f, size.y - 0.06f), Vec3(0.0f, SHELF_HEIGHT, 0.0f), MINT, 0.02f);
}

}  // namespace

SceneObject& ToolTrolley::Build(World&, SceneObject& toolTray, float floorY) {
  const std::vector<Bounds> tools = BoundsOfTheTools();
  Bounds all = Bounds::FromMinMax(toolTray.transform.Position(), toolTray.transform.Position());
  for (size_t i = 0; i < tools.size(); ++i) {
    if (i == 0) all = tools[i];
    else all.Encapsulate(tools[i]);
  }
  const Vec3 min = all.Min(), max = all.Max();
  const Vec2 size(max.x - min.x + 2.0f * MARGIN, max.z - min.z + 2.0f * MARGIN);
  const float resting = tools.empty() ? min.y : RestingHeight(tools);
  const float top = std::max(resting - floorY, SHELF_HEIGHT + 0.1f);

  ModelParts p;
  Tray(p, size, top);
  Frame(p, size, top - TRAY_THICKNESS);
  SceneObject& trolley = SceneParts::Child(toolTray, "ToolTrolley");
  trolley.transform.SetPosition(Vec3((min.x + max.x) * 0.5f, floorY, (min.z + max.z) * 0.5f));
  trolley.transform.SetRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
  p.Into(trolley, "ToolTrolleyBody", 0.45f);
  return trolley;
}

}  // namespace content

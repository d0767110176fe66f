#include "content/level/LevelEndParticles.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/ParticleSystem.h"
#include "engine/ui/SpriteLibrary.h"

namespace content {

namespace {

using namespace engine;

// White shapes with a soft shade and a dark toon outline: the particle's colour tints the white
// and leaves the outline and the highlight to read as drawn.
const char* STAR_SHAPE = R"({"size": 64, "shapes": [
  {"type": "star", "center": [0.5, 0.47], "points": 5, "outer": 0.44, "inner": 0.21,
   "fill": {"type": "linear", "from": [0.5, 0.9], "to": [0.5, 0.1], "colors": ["#ffffff", "#d9d9d9"]}},
  {"type": "ellipse", "center": [0.4, 0.6], "radii": [0.07, 0.035], "rotation": 35, "fill": "#ffffff"},
  {"type": "outline", "width": 0.04, "color": "#5a3a1a"}]})";

const char* HEART_SHAPE = R"({"size": 64, "shapes": [
  {"type": "path", "d": "M 0.5 0.13 C 0.24 0.32 0.07 0.47 0.09 0.64 C 0.11 0.83 0.37 0.92 0.5 0.72 C 0.63 0.92 0.89 0.83 0.91 0.64 C 0.93 0.47 0.76 0.32 0.5 0.13 Z",
   "fill": {"type": "linear", "from": [0.5, 0.9], "to": [0.5, 0.15], "colors": ["#ffffff", "#dcdcdc"]}},
  {"type": "ellipse", "center": [0.29, 0.67], "radii": [0.08, 0.045], "rotation": 45, "fill": "#ffffff"},
  {"type": "outline", "width": 0.04, "color": "#6a1a36"}]})";

std::shared_ptr<Texture> ShapeTexture(const std::string& name, const char* description) {
  SpriteLibrary library;
  return library.Build(name, JsonReader(nlohmann::json::parse(description), name))->texture;
}

// Drawn once and shared by every copy: confetti is copied after every stage.
const std::shared_ptr<Texture>& StarTexture() {
  static const std::shared_ptr<Texture> texture = ShapeTexture("ParticleStar", STAR_SHAPE);
  return texture;
}
const std::shared_ptr<Texture>& HeartTexture() {
  static const std::shared_ptr<Texture> texture = ShapeTexture("ParticleHeart", HEART_SHAPE);
  return texture;
}

// A paper strip, wider than tall, so it flutters as it spins.
std::shared_ptr<Texture> DrawConfettiStrip() {
  constexpr int WIDTH = 16, HEIGHT = 16;
  auto texture = std::make_shared<Texture>(WIDTH, HEIGHT, Color(1.0f, 1.0f, 1.0f, 0.0f));
  texture->name = "ConfettiStrip";
  for (int y = 5; y < HEIGHT - 5; ++y)
    for (int x = 1; x < WIDTH - 1; ++x)
      texture->SetPixel(x, y, y == 5 ? Color(0.85f, 0.85f, 0.85f, 1.0f) : Color(1.0f));
  return texture;
}
const std::shared_ptr<Texture>& ConfettiStrip() {
  static const std::shared_ptr<Texture> texture = DrawConfettiStrip();
  return texture;
}

// Bright in, a little longer at full strength, then gone.
ColorGradient FadeOut(float holdUntil) {
  ColorGradient gradient;
  gradient.keys = {{0.0f, Color(1.0f, 1.0f, 1.0f, 0.0f)},
                   {0.08f, Color(1.0f)},
                   {holdUntil, Color(1.0f)},
                   {1.0f, Color(1.0f, 1.0f, 1.0f, 0.0f)}};
  return gradient;
}

ParticleSystem& AddEmitter(World& world, const std::string& name) {
  SceneObject& object = world.CreateObject(name);
  return object.AddComponent<ParticleSystem>();
}

}  // namespace

SceneObject& LevelEndParticles::BuildStars(World& world) {
  ParticleSystem& stars = AddEmitter(world, "LevelEndStars");
  // A pop of stars round the patient, then a steady twinkle while the win menu is up.
  stars.loop = true;
  stars.duration = 2.0f;
  stars.bursts = {{0.0f, 26}};
  stars.rateOverTime = 9.0f;
  stars.lifetime = Vec2(0.9f, 1.6f);
  stars.speed = Vec2(0.6f, 2.4f);
  stars.size = Vec2(0.1f, 0.22f);
  stars.spin = Vec2(-160.0f, 160.0f);
  stars.gravity = 0.05f;
  stars.drag = 1.4f;
  stars.shape = EParticleShape::Sphere;
  stars.shapeRadius = 0.55f;
  stars.endSizeScale = 0.3f;
  stars.startColors = {Hex(0xFFE04A), Hex(0xFFC21F), Hex(0xFFF3A0), Hex(0xFFFFFF), Hex(0xFFB84D)};
  stars.colorOverLifetime = FadeOut(0.65f);
  stars.blend = EParticleBlend::Alpha;
  stars.texture = StarTexture();
  return stars.gameObject;
}

SceneObject& LevelEndParticles::BuildHearts(World& world) {
  ParticleSystem& hearts = AddEmitter(world, "LevelEndHearts");
  // Hearts bubble up from the table and drift away over the patient's head.
  hearts.loop = true;
  hearts.duration = 2.4f;
  hearts.bursts = {{0.0f, 12}};
  hearts.rateOverTime = 5.0f;
  hearts.lifetime = Vec2(1.4f, 2.2f);
  hearts.speed = Vec2(0.5f, 1.2f);
  hearts.size = Vec2(0.14f, 0.26f);
  hearts.spin = Vec2(-40.0f, 40.0f);
  hearts.gravity = -0.06f;  // they rise
  hearts.drag = 0.6f;
  hearts.shape = EParticleShape::Cone;
  hearts.coneAngle = 35.0f;
  hearts.shapeRadius = 0.45f;
  hearts.endSizeScale = 0.7f;
  hearts.startColors = {Hex(0xFF5C8A), Hex(0xFF85A8), Hex(0xFF3D6E), Hex(0xFFA3C0)};
  hearts.colorOverLifetime = FadeOut(0.7f);
  hearts.texture = HeartTexture();
  return hearts.gameObject;
}

SceneObject& LevelEndParticles::BuildConfetti(World& world) {
  ParticleSystem& confetti = AddEmitter(world, "Confetti");
  // One burst shot up and out, fluttering down; the copy goes once the last strip has landed.
  confetti.loop = false;
  confetti.duration = 0.5f;
  confetti.bursts = {{0.0f, 70}};
  confetti.lifetime = Vec2(1.5f, 2.3f);
  confetti.speed = Vec2(3.0f, 5.2f);
  confetti.size = Vec2(0.08f, 0.14f);
  confetti.spin = Vec2(-480.0f, 480.0f);
  confetti.gravity = 0.32f;
  confetti.drag = 1.9f;
  confetti.shape = EParticleShape::Cone;
  confetti.coneAngle = 42.0f;
  confetti.shapeRadius = 0.15f;
  confetti.startColors = {Hex(0xFF5C8A), Hex(0xFFD23F), Hex(0x3DDC97), Hex(0x4FC3F7), Hex(0xB388FF), Hex(0xFF8A3D)};
  confetti.colorOverLifetime = FadeOut(0.8f);
  confetti.destroyWhenDone = true;
  confetti.texture = ConfettiStrip();
  return confetti.gameObject;
}

void LevelEndParticles::Register(World& world) {
  world.RegisterPrefab(STARS_PREFAB, [](World& w) -> SceneObject& { return BuildStars(w); });
  world.RegisterPrefab(HEARTS_PREFAB, [](World& w) -> SceneObject& { return BuildHearts(w); });
  world.RegisterPrefab(CONFETTI_PREFAB, [](World& w) -> SceneObject& { return BuildConfetti(w); });
}

}  // namespace content

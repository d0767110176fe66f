#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class EParticleShape { Point, Sphere, Hemisphere, Cone, Box };
enum class EParticleBlend { Alpha, Additive };

struct ColorGradient {
  std::vector<std::pair<float, Color>> keys;  // time 0..1, ascending
  Color Evaluate(float t) const;
};

struct Particle {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float startSize = 0.1f;
  float rotation = 0.0f;
  float spin = 0.0f;
  Color startColor{1.0f};
};

// A CPU particle emitter drawn by the renderer as camera-facing quads. It plays when shown; with
// destroyWhenDone a spawned copy removes its object once every particle has died.
class ParticleSystem : public Component {
 public:
  float duration = 1.0f;
  bool loop = false;
  bool playOnEnable = true;
  float startDelay = 0.0f;
  Vec2 lifetime{0.6f, 1.0f};
  Vec2 speed{1.0f, 3.0f};
  Vec2 size{0.08f, 0.16f};
  Vec2 spin{0.0f, 0.0f};  // degrees per second
  float gravity = 0.0f;   // multiples of 9.81 downward
  float drag = 0.0f;
  float rateOverTime = 0.0f;
  struct Burst {
    float time;
    int count;
  };
  std::vector<Burst> bursts;
  EParticleShape shape = EParticleShape::Sphere;
  float shapeRadius = 0.1f;
  float coneAngle = 25.0f;  // degrees around local +y
  Vec3 boxSize{1.0f};
  std::vector<Color> startColors{Color(1.0f)};  // one picked per particle
  ColorGradient colorOverLifetime;              // multiplies the start colour; empty: white
  float endSizeScale = 1.0f;                    // size at the end of life relative to the start
  int maxParticles = 400;
  bool worldSpace = true;
  bool destroyWhenDone = false;
  EParticleBlend blend = EParticleBlend::Alpha;
  std::shared_ptr<Texture> texture;  // null: a soft round dot

  void Play();
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  void Emit(int count);
  void Simulate(float dt);
  bool IsPlaying() const { return playing_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  const std::vector<Particle>& Particles() const { return particles_; }
  float ParticleSize(const Particle& p) const;
  Color ParticleColor(const Particle& p) const;

  void OnEnable() override;
  void Update() override;

 private:
  void Spawn();
  std::vector<Particle> particles_;
  bool playing_ = false;
  float playTime_ = 0.0f;
  float emitCarry_ = 0.0f;
  size_t nextBurst_ = 0;
};

}  // namespace engine

/*
 * Emits particles over time and in bursts, moves them, and works out their size and colour from
 * their age. Play resets the timeline, then each Update calls Simulate, which moves and removes
 * the living particles before it emits new ones through Spawn. Stopping ends emission, but
 * Simulate keeps moving what is already in flight.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

// Keys must ascend in time. Before the first key and after the last the end colours hold, and no
// keys at all means white. With keys at 0 and 0.5, t = 0.25 mixes the two equally.
Color ColorGradient::Evaluate(float t) const {
  if (keys.empty()) return Color(1.0f);
  if (t <= keys.front().first) return keys.front().second;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].first) {
      const float span = keys[i].first - keys[i - 1].first;
      return Lerp(keys[i - 1].second, keys[i].second, span > 0 ? (t - keys[i - 1].first) / span : 1.0f);
    }
  return keys.back().second;
}

void ParticleSystem::OnEnable() {
  if (playOnEnable) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  // A negative start makes the delay run down through the same clock, and nothing is emitted until
  // it reaches zero. Particles already alive are kept.
  playTime_ = -startDelay;
  emitCarry_ = 0.0f;
  nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

static Vec3 RandomUnit() {
  // An even height and an even angle cover the sphere evenly, whereas two even angles would crowd
  // the poles.
  const float z = Random::Range(-1.0f, 1.0f);
  const float a = Random::Range(0.0f, 2.0f * PI);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return Vec3(r * std::cos(a), r * std::sin(a), z);
}

void ParticleSystem::Spawn() {
  // At the limit the request is dropped, not queued for later.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  Vec3 dir(0, 1, 0);
  Vec3 offset(0.0f);
  switch (shape) {
    case EParticleShape::Point: dir = RandomUnit(); break;
    case EParticleShape::Sphere:
      dir = RandomUnit();
      offset = dir * shapeRadius * Random::Value();
      break;
    case EParticleShape::Hemisphere:
      dir = RandomUnit();
      dir.y = std::abs(dir.y);
      offset = dir * shapeRadius * Random::Value();
      break;
    case EParticleShape::Cone: {
      // The square root spreads directions evenly across the cone's cross-section instead of
      // bunching them at the axis. With a 30-degree angle, a draw of 0.25 leans about 16 degrees
      // and a draw of 1 the full 30.
      const float spread = std::tan(coneAngle * DEG2RAD) * std::sqrt(Random::Value());
      const float a = Random::Range(0.0f, 2.0f * PI);
      dir = glm::normalize(Vec3(std::cos(a) * spread, 1.0f, std::sin(a) * spread));
      // Reuses the angle of the direction, so a particle starts on the side it flies towards.
      offset = Vec3(std::cos(a), 0.0f, std::sin(a)) * shapeRadius * Random::Value();
      break;
    }
    case EParticleShape::Box:
      offset = Vec3(Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f)) * boxSize;
      dir = Vec3(0, 1, 0);
      break;
  }
  const float s = Random::Range(speed.x, speed.y);
  // World-space particles are converted once, at birth, so later moves of the emitter do not
  // change them.
  if (worldSpace) {
    p.position = transform.TransformPoint(offset);
    p.velocity = transform.TransformDirection(dir) * s;
  } else {
    p.position = offset;
    p.velocity = dir * s;
  }
  // The minimum keeps age / lifetime from dividing by zero.
  p.lifetime = std::max(0.01f, Random::Range(lifetime.x, lifetime.y));
  p.startSize = Random::Range(size.x, size.y);
  p.rotation = Random::Range(0.0f, 360.0f);
  p.spin = Random::Range(spin.x, spin.y);
  p.startColor = startColors.empty()
                     ? Color(1.0f)
                     : startColors[static_cast<size_t>(Random::Range(0, static_cast<int>(startColors.size())))];
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Simulate(float dt) {
  const Vec3 g(0.0f, -9.81f * gravity, 0.0f);
  // Exponential decay gives the same drag for two half steps as for one whole step.
  const float keep = drag > 0.0f ? std::exp(-drag * dt) : 1.0f;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + g * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  // Removal comes before emission so that expired particles free room under maxParticles.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (playing_) {
    const float before = playTime_;
    playTime_ += dt;
    // Bursts must be sorted by time, since the loop stops at the first one not yet due.
    if (playTime_ >= 0.0f) {
      while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= playTime_) Emit(bursts[nextBurst_++].count);
      // Counts only time after the delay and carries the fraction over: 25 a second with 0.1 s
      // steps gives 2.5, so 2 are emitted now and 3 next time.
      emitCarry_ += rateOverTime * (playTime_ - std::max(before, 0.0f));
      const int n = static_cast<int>(emitCarry_);
      emitCarry_ -= static_cast<float>(n);
      Emit(n);
    }
    if (playTime_ >= duration) {
      if (loop) {
        // Subtracting keeps the overshoot, so 2.03 with a duration of 2 continues from 0.03 and
        // loops do not drift.
        playTime_ -= duration;
        nextBurst_ = 0;
      } else {
        playing_ = false;
      }
    }
  }
}

void ParticleSystem::Update() {
  Simulate(GetWorld().time.deltaTime);
  if (destroyWhenDone && !IsAlive()) GetWorld().Destroy(gameObject);
}

float ParticleSystem::ParticleSize(const Particle& p) const {
  // Scales linearly with age: a start size of 0.4 and an end scale of 0.5 give 0.3 at half life.
  return p.startSize * LerpUnclamped(1.0f, endSizeScale, p.age / p.lifetime);
}

Color ParticleSystem::ParticleColor(const Particle& p) const {
  return p.startColor * colorOverLifetime.Evaluate(p.age / p.lifetime);
}

}  // namespace engine

/*
 * Keeps the tweens in one vector that is walked by index to advance, kill and count them. Slots
 * are removed only at the end of Update, so a killed or released tween leaves its slot behind
 * until then, and every walk skips empty ones.
 */
#include "engine/tween/TweenManager.h"

#include <cassert>

namespace engine {

TweenManager::TweenManager(World& world) : world_(world) {}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Current() {
  World* world = World::Current();
  assert(world && "Tweens need a world");
  return world->Service<TweenManager>();
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
  // Callbacks may create tweens, and push_back can reallocate the vector: the fixed count and the
  // indexes keep this walk valid where iterators would not be.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i)
    if (Tween* tween = tweens_[i].get()) tween->Advance(tween->unscaledTime ? unscaledDelta : scaledDelta);
  std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return !t || !t->IsActive(); });
}

void TweenManager::OnAfterRoutines() { Update(world_.time.deltaTime, world_.time.unscaledDeltaTime); }

int TweenManager::KillTweensOf(const void* target, bool complete) {
  int killed = 0;
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i)
    if (Tween* tween = tweens_[i].get()) killed += tween->KillTweensOf(target, complete);
  return killed;
}

void TweenManager::KillAll(bool complete) {
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i)
    if (Tween* tween = tweens_[i].get()) tween->Kill(complete);
}

int TweenManager::ActiveCount() const {
  int active = 0;
  for (const auto& tween : tweens_)
    if (tween && tween->IsActive()) ++active;
  return active;
}

// Passes ownership to the caller and leaves a null slot, so the indexes of a running Update do not
// shift. Returns null if the tween is not held here.
std::unique_ptr<Tween> TweenManager::Release(Tween& tween) {
  // Newest first: a tween is usually added to a sequence right after it is made.
  for (auto it = tweens_.rbegin(); it != tweens_.rend(); ++it)
    if (it->get() == &tween) return std::move(*it);
  return nullptr;
}

}  // namespace engine

/*
 * Keeps the resolver list and turns the first setter it offers into one guarded by its component's
 * lifetime.
 */
#include "engine/animation/AnimationBindingRegistry.h"

#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {

struct Entry {
  AnimationBindingRegistry::Id id;
  std::shared_ptr<const IAnimationBindingResolver> resolver;
};

// A static inside the function is created on first use, so other files may register during their
// own static initialisation.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

AnimationBindingRegistry::Id AnimationBindingRegistry::Add(std::shared_ptr<const IAnimationBindingResolver> resolver) {
  static Id nextId = 0;
  // Ids start at 1 and are not reused, so an old id cannot remove a later entry.
  Entries().push_back({++nextId, std::move(resolver)});
  return nextId;
}

void AnimationBindingRegistry::Remove(Id id) {
  std::erase_if(Entries(), [id](const Entry& e) { return e.id == id; });
}

AnimationSetter AnimationBindingRegistry::Resolve(SceneObject& target, EAnimatedProperty property,
                                                  const std::string& name) {
  for (const auto& component : target.Components()) {
    if (component->IsDestroyed()) continue;
    for (const Entry& entry : Entries()) {
      AnimationSetter setter = entry.resolver->Resolve(*component, property, name);
      if (!setter) continue;
      return [owner = Ref<Component>(component.get()), setter = std::move(setter)](const Vec4& value) {
        // Checked on each call, because the setter may outlive the component.
        if (owner) setter(value);
      };
    }
  }
  return {};
}

}  // namespace engine

/*
 * Finds a stage kind's icon by name, first among the sprites handed over through Add, then by
 * building it from descriptions read from the icon resource. A sprite added later under the same
 * name therefore wins from the next Get on.
 */
#include "game/ui/StageIconLibrary.h"

#include <functional>
#include <vector>

#include "engine/resources/Resources.h"

namespace Orvanta::UI {

StageIconLibrary::StageIconLibrary(engine::World&) {}

void StageIconLibrary::Add(const std::shared_ptr<engine::Sprite>& sprite) {
  if (sprite && sprite->name.starts_with("Stage/")) drawnElsewhere_[sprite->name] = sprite;
}

std::shared_ptr<engine::Sprite> StageIconLibrary::Get(EOperationType type) {
  const std::string name = IconName(type);
  if (const auto it = drawnElsewhere_.find(name); it != drawnElsewhere_.end()) return it->second;
  if (!descriptionsLoaded_) {
    // Marked before reading, so the resource is read once even when it yields no icons.
    descriptionsLoaded_ = true;
    for (const auto& [icon, description] : engine::Resources::Read(ICONS).Members())
      descriptions_.insert_or_assign(icon, description);
  }
  if (!descriptions_.contains(name)) return nullptr;
  return Draw(name);
}

std::shared_ptr<engine::Sprite> StageIconLibrary::Draw(const std::string& name) {
  return sprites_.GetOrBuild(name, [this](const std::string& n) -> const engine::JsonReader* {
    const auto it = descriptions_.find(n);
    return it == descriptions_.end() ? nullptr : &it->second;
  });
}

}  // namespace Orvanta::UI

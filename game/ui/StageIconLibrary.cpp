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
    descriptionsLoaded_ = true;
    descriptions_ = engine::Resources::LoadJson(ICONS);
  }
  if (!descriptions_.is_object() || !descriptions_.contains(name)) return nullptr;
  return Draw(name);
}

std::shared_ptr<engine::Sprite> StageIconLibrary::Draw(const std::string& name) {
  return sprites_.GetOrBuild(name, [this](const std::string& n) -> const nlohmann::json* {
    return descriptions_.contains(n) ? &descriptions_.at(n) : nullptr;
  });
}

}  // namespace Orvanta::UI

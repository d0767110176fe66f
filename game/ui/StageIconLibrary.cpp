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
  if (sprites_.Has(name)) return sprites_.Get(name);
  // A stage icon draws its tool's icon inside it; the library needs that one first.
  std::vector<std::string> uses;
  const std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& j) {
    if (j.is_object() && j.value("type", "") == "icon" && j.contains("name") && j["name"].is_string())
      uses.push_back(j["name"].get<std::string>());
    if (j.is_structured())
      for (const nlohmann::json& item : j) collect(item);
  };
  const nlohmann::json& description = descriptions_.at(name);
  collect(description);
  for (const std::string& used : uses)
    if (used != name && descriptions_.contains(used)) Draw(used);
  return sprites_.Build(name, description);
}

}  // namespace Orvanta::UI

#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/resources/JsonReader.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/vocabulary/EOperationType.h"

namespace Orvanta::UI {

// The icon of each stage kind ("Stage/Slice" ... in ui/icons.json), drawn the first time it is
// asked for unless a screen has already drawn it: world.Service<StageIconLibrary>().
class StageIconLibrary : public engine::Subsystem {
 public:
  static constexpr const char* ICONS = "ui/icons";

  explicit StageIconLibrary(engine::World& world);

  // Null for a kind without an icon.
  std::shared_ptr<engine::Sprite> Get(EOperationType type);
  // A stage icon drawn elsewhere, known by its name; others are ignored.
  void Add(const std::shared_ptr<engine::Sprite>& sprite);

  static std::string IconName(EOperationType type) { return "Stage/" + ToString(type); }

 private:
  std::shared_ptr<engine::Sprite> Draw(const std::string& name);

  std::map<std::string, engine::JsonReader> descriptions_;  // read the first time an icon is drawn here
  bool descriptionsLoaded_ = false;
  engine::SpriteLibrary sprites_;
  std::map<std::string, std::shared_ptr<engine::Sprite>> drawnElsewhere_;
};

}  // namespace Orvanta::UI

#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/publisher/BannerPosition.h"

namespace engine {

class SceneObject;
class Text;
class World;

// The built-in banner: a strip across the top or bottom of the screen that reads "Banner". It takes
// no taps, so nothing of the game beneath is hidden from the pointer.
class BannerStrip {
 public:
  static constexpr int SORTING_ORDER = 31000;
  static constexpr float HEIGHT = 150.0f;  // canvas units, about a phone banner

  BannerStrip(World& world, Color background, EBannerPosition position);
  ~BannerStrip();
  BannerStrip(const BannerStrip&) = delete;
  BannerStrip& operator=(const BannerStrip&) = delete;

  bool IsBuilt() const { return static_cast<bool>(root_); }
  void Show(const std::string& placement);
  void Hide();
  bool IsShowing() const;
  EBannerPosition Position() const { return position_; }
  std::string PlacementText() const;

 private:
  Ref<SceneObject> root_;
  Ref<Text> placement_;
  EBannerPosition position_;
};

}  // namespace engine

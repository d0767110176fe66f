#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 physics layers of SceneObject::layer and their names, shared by the whole program.
// A layer's mask is 1 << layer.
class Layers {
 public:
  static constexpr int COUNT = 32;
  static constexpr int DEFAULT = 0;
  static constexpr int IGNORE_RAYCAST = 2;
  static constexpr int UI = 5;
  static constexpr int FIRST_USER_LAYER = 8;  // 0-7 are the engine's

  static int NameToLayer(std::string_view name);     // -1 when no layer has the name
  static const std::string& LayerToName(int layer);  // empty when unnamed or out of range
  static void SetName(int layer, std::string name);  // an empty name frees the layer
  // The layer of that name, naming the first free layer from FIRST_USER_LAYER on when there is
  // none yet; -1 when every one is taken.
  static int Register(std::string_view name);
  static int GetMask(std::initializer_list<std::string_view> names);  // unknown names add nothing
  static constexpr int Mask(int layer) { return layer >= 0 && layer < COUNT ? static_cast<int>(1u << layer) : 0; }
  static void ResetNames();  // back to "Default", "Ignore Raycast" and "UI" only
};

}  // namespace engine

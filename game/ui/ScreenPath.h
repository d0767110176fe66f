#pragma once
#include <string_view>

#include "engine/core/SceneObject.h"

namespace Orvanta::UI {

// Finds an element of a built screen by its path of names from the screen's root
// ("normalMenu/startButton"), active or not.
class ScreenPath {
 public:
  static engine::SceneObject* Find(const engine::SceneObject& root, std::string_view path);

  template <class T>
  static T* Find(const engine::SceneObject& root, std::string_view path) {
    engine::SceneObject* object = Find(root, path);
    return object ? object->GetComponent<T>() : nullptr;
  }

  ScreenPath() = delete;
};

}  // namespace Orvanta::UI

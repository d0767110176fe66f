#pragma once
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Routine.h"

namespace engine {
class Graphic;
}

namespace Helpers {

// Small shared helpers: fading, random picks, cancelling a timed callback, a stored level id.
class TaviUtils {
 public:
  // Sets the alpha of the graphic's colour, keeping red, green and blue.
  static void Fade(engine::Graphic& graphic, float value);
  // Stops a timed callback of the scene-wide runner; an empty handle is ignored.
  static void Stop(engine::RoutineHandle handle);

  // An element at a uniformly drawn index. The list must not be empty.
  template <class T>
  static T RandomElement(const std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("TaviUtils::RandomElement of an empty list");
    return list[DrawIndex(list.size())];
  }

  // Draws an element the same way and removes its first occurrence, which may sit before the
  // drawn index. The list must not be empty.
  template <class T>
  static T RandomRomveElement(std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("TaviUtils::RandomRomveElement of an empty list");
    T element = list[DrawIndex(list.size())];
    list.erase(std::find(list.begin(), list.end(), element));
    return element;
  }

  // The level id under "level_id", default 1.
  static int GetLevelId();
  static void SetLevelId(int levelId);
  // levelId * 1000 + 1, as decimal text.
  static std::string ConvertLevelId(int levelId);

 private:
  static size_t DrawIndex(size_t count) {
    return static_cast<size_t>(engine::Random::Range(0, static_cast<int>(count)));
  }
};

}  // namespace Helpers

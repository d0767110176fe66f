/*
 * Walks down the child names of a slash-separated path, giving null at the first missing name and
 * the root itself for an empty path.
 */
#include "game/ui/ScreenPath.h"

namespace Orvanta::UI {

engine::SceneObject* ScreenPath::Find(const engine::SceneObject& root, std::string_view path) {
  const engine::SceneObject* at = &root;
  while (at && !path.empty()) {
    const size_t slash = path.find('/');
    at = at->FindChild(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<engine::SceneObject*>(at);
}

}  // namespace Orvanta::UI

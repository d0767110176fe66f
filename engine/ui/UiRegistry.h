#pragma once
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class Outline;
class RectTransform;

// The user-interface components of each object, kept up to date by their constructors and
// destructors, so that layout, drawing and hit-testing find them without searching (and casting
// through) every component of every object each frame.
class UiRegistry : public Subsystem {
 public:
  struct Entry {
    std::vector<RectTransform*> rects;
    std::vector<Canvas*> canvases;
    std::vector<CanvasGroup*> groups;
    std::vector<Outline*> outlines;
    std::vector<Graphic*> graphics;  // in the order they were added: the order they draw

    RectTransform* Rect() const;  // the first live one
    Canvas* GetCanvas() const;
    const Outline* EnabledOutline() const;
  };

  explicit UiRegistry(World& /*world*/) {}

  static UiRegistry& Of(const SceneObject& object);
  const Entry* Find(const SceneObject& object) const;
  const std::vector<Canvas*>& Canvases() const { return canvases_; }  // in the order they were made

  void Add(RectTransform& c);
  void Add(Canvas& c);
  void Add(CanvasGroup& c);
  void Add(Outline& c);
  void Add(Graphic& c);
  // Called from destructors, when the world may already be tearing down.
  static void Remove(RectTransform& c);
  static void Remove(Canvas& c);
  static void Remove(CanvasGroup& c);
  static void Remove(Outline& c);
  static void Remove(Graphic& c);

 private:
  template <class T>
  void Insert(T& c, std::vector<T*> Entry::*slot);
  template <class T>
  static void Erase(T& c, std::vector<T*> Entry::*slot);

  std::unordered_map<const SceneObject*, Entry> entries_;
  std::vector<Canvas*> canvases_;
};

}  // namespace engine

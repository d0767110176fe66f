/*
 * Keeps one program-wide table of layer names, built with the default names on first use, and
 * searches it in order to turn names into numbers and masks. The table has no lock, so a call that
 * changes names must not run alongside another call.
 */
#include "engine/physics/Layers.h"

#include <array>

namespace engine {

namespace {

using NameTable = std::array<std::string, Layers::COUNT>;

NameTable DefaultNames() {
  NameTable names;
  names[Layers::DEFAULT] = "Default";
  names[Layers::IGNORE_RAYCAST] = "Ignore Raycast";
  names[Layers::UI] = "UI";
  return names;
}

NameTable& Names() {
  static NameTable names = DefaultNames();
  return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  const NameTable& names = Names();
  for (int i = 0; i < COUNT; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  // A reference is returned, so the empty answer must outlive the call.
  static const std::string none;
  return layer >= 0 && layer < COUNT ? Names()[static_cast<size_t>(layer)] : none;
}

void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < COUNT) Names()[static_cast<size_t>(layer)] = std::move(name);
}

int Layers::Register(std::string_view name) {
  if (name.empty()) return -1;
  // Registering a known name again gives its old layer; after ResetNames the first new name gets
  // layer 8.
  if (const int existing = NameToLayer(name); existing >= 0) return existing;
  NameTable& names = Names();
  for (int i = FIRST_USER_LAYER; i < COUNT; ++i)
    if (names[static_cast<size_t>(i)].empty()) {
      names[static_cast<size_t>(i)] = std::string(name);
      return i;
    }
  return -1;
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  // An unknown name gives -1, which Mask turns into 0. "Default" and "UI" give 1 | 32 = 33.
  for (const std::string_view name : names) mask |= Mask(NameToLayer(name));
  return mask;
}

void Layers::ResetNames() { Names() = DefaultNames(); }

}  // namespace engine

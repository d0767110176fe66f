#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"

namespace content {

// The procedural models of the hospital's upgrade pieces, by kind, in the order of their levels.
// Each stands on its origin facing +z (wall pieces hang with their back on the origin) and is one
// object with one merged, vertex-coloured mesh under a child named after it.
using HospitalModelBuilder = engine::SceneObject& (*)(engine::SceneObject&);
using HospitalModelTable = std::vector<std::pair<std::string, HospitalModelBuilder>>;

const HospitalModelTable& StationModels();
const HospitalModelTable& DecorModels();
const HospitalModelTable& FurnitureModels();

}  // namespace content

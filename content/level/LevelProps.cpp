/*
 * Passes one world to four builders in turn, each of which registers its own prefabs under the
 * paths in its header.
 */
#include "content/level/LevelProps.h"

#include "content/level/FruitJumpBuilder.h"
#include "content/level/LevelEndParticles.h"
#include "content/level/SceneChangeFadeBuilder.h"
#include "content/level/WasteTrayBuilder.h"

namespace content {

void LevelProps::Register(engine::World& world) {
  WasteTrayBuilder::Register(world);
  FruitJumpBuilder::Register(world);
  LevelEndParticles::Register(world);
  SceneChangeFadeBuilder::Register(world);
}

}  // namespace content

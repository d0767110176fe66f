/*
 * Thin static helpers over the graphic's colour, the shared coroutine runner and the settings
 * store.
 */
#include "game/utils/TaviUtils.h"

#include "engine/storage/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "game/utils/TaviCoroutine.h"

namespace Helpers {

namespace {
constexpr const char* LEVEL_ID = "level_id";
}

void TaviUtils::Fade(engine::Graphic& graphic, float value) { graphic.color.a = value; }

void TaviUtils::Stop(engine::RoutineHandle handle) {
  // Checking before Instance() matters: an empty handle would otherwise create a runner, or throw
  // when there is no world.
  if (handle) CoroutineUtils::TaviCoroutine::Instance().StopTimer(handle);
}

int TaviUtils::GetLevelId() { return engine::SettingsStore::Instance().GetInt(LEVEL_ID, 1); }

void TaviUtils::SetLevelId(int levelId) { engine::SettingsStore::Instance().SetInt(LEVEL_ID, levelId); }

std::string TaviUtils::ConvertLevelId(int levelId) {
  // Widened before multiplying, since an id from 2147484 up would overflow int. Id 3 gives "3001".
  return std::to_string(static_cast<long long>(levelId) * 1000 + 1);
}

}  // namespace Helpers

/*
 * Checks the settings store every frame and, while changes stay unsaved, flushes it at intervals
 * of real time. The first frame with unsaved changes logs a warning and fades a notice in and out;
 * told is not cleared afterwards, so later trouble is retried silently.
 */
#include "game/ui/SaveNotice.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/ui/ScreenPath.h"

namespace Orvanta::UI {

void SaveNotice::Bind(engine::SceneObject& screenRoot) {
  notice = ScreenPath::Find<engine::Text>(screenRoot, "notice");
  if (engine::Text* text = notice.Get()) text->gameObject.SetActive(false);
}

double SaveNotice::Now() { return GetWorld().time.realtimeSinceStartup; }

void SaveNotice::Update() {
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  if (!store.HasUnsavedChanges()) {
    retryAt = -1.0;
    return;
  }
  if (!told) Tell();
  if (retryAt < 0.0) {
    // The first attempt waits a full interval: changes seen at 10.0 are flushed on the first frame
    // from 13.0, and a failure there plans the next about 3 seconds later.
    retryAt = Now() + RETRY_SECONDS;
    return;
  }
  if (Now() < retryAt) return;
  retryAt = store.Flush() ? -1.0 : Now() + RETRY_SECONDS;
}

void SaveNotice::Tell() {
  told = true;
  engine::Log::Warning("SaveNotice: progress cannot be saved, playing on: " +
                       engine::SettingsStore::Instance().LastWriteError());
  engine::Text* text = notice.Get();
  if (!text) return;
  text->gameObject.SetActive(true);
  // The callback holds its own reference to the text, not this component.
  const engine::Ref<engine::Text> shown(text);
  fade = engine::NewSequence()
             .Append(engine::DoFade(*text, 1.0f, FADE_SECONDS))
             .AppendInterval(HOLD_SECONDS)
             .Append(engine::DoFade(*text, 0.0f, FADE_SECONDS))
             .OnComplete([shown] {
               if (engine::Text* t = shown.Get()) t->gameObject.SetActive(false);
             });
}

void SaveNotice::OnDestroy() { fade.Kill(); }

}  // namespace Orvanta::UI

/*
 * Connects a clip to one object tree. The constructor looks up a setter for each track, and Apply
 * then only samples and writes, with no searching per frame. The setter list runs parallel to the
 * clip's tracks, so an unbound track keeps an empty slot.
 */
#include "engine/animation/AnimationClipBinding.h"

#include <algorithm>

#include "engine/animation/AnimationBindingRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {

AnimationSetter TransformSetter(SceneObject& target, EAnimatedProperty property) {
  // Each setter keeps its own copy of this reference and does nothing once the object is gone.
  const Ref<SceneObject> object(&target);
  switch (property) {
    case EAnimatedProperty::LocalPosition:
      return [object](const Vec4& v) {
        if (object) object->transform.SetLocalPosition(Vec3(v));
      };
    case EAnimatedProperty::LocalRotation:
      return [object](const Vec4& v) {
        if (object) object->transform.SetLocalEulerAngles(Vec3(v));
      };
    case EAnimatedProperty::LocalScale:
      return [object](const Vec4& v) {
        if (object) object->transform.SetLocalScale(Vec3(v));
      };
    case EAnimatedProperty::Active:
      // Any value above one half counts as active.
      return [object](const Vec4& v) {
        if (object) object->SetActive(v.x > 0.5f);
      };
    default: return {};
  }
}

AnimationSetter Bind(SceneObject& root, const AnimationClip& clip, const AnimationTrack& track) {
  const Transform* found = root.transform.Find(track.path);
  if (!found) {
    Log::Warning("Animation '" + clip.name + "' on " + root.name + ": no object at '" + track.path + "'");
    return {};
  }
  SceneObject& target = found->Owner();
  // An empty setter here means the property belongs to a component, so the registry is asked next.
  if (AnimationSetter setter = TransformSetter(target, track.property)) return setter;
  AnimationSetter setter = AnimationBindingRegistry::Resolve(target, track.property, track.name);
  if (!setter)
    Log::Warning("Animation '" + clip.name + "' on " + root.name + ": " + target.name + " has no " +
                 std::string(AnimatedPropertyInfo::Of(track.property).contentName) + " '" + track.name + "'");
  return setter;
}

}  // namespace

AnimationClipBinding::AnimationClipBinding(std::shared_ptr<const AnimationClip> clip, SceneObject& root)
    : clip_(std::move(clip)) {
  // Reads clip_ because the parameter has already been moved from.
  setters_.reserve(clip_->tracks.size());
  for (const AnimationTrack& track : clip_->tracks) setters_.push_back(Bind(root, *clip_, track));
}

// Reflects across the plane x = 0: position (1, 2, 3) becomes (-1, 2, 3), and Euler angles (10,
// 20, 30) become (10, -20, -30). Other properties stay as they are.
Vec4 AnimationClipBinding::Mirror(EAnimatedProperty property, Vec4 value) {
  switch (property) {
    case EAnimatedProperty::LocalPosition: return Vec4(-value.x, value.y, value.z, value.w);
    case EAnimatedProperty::LocalRotation: return Vec4(value.x, -value.y, -value.z, value.w);
    default: return value;
  }
}

// Tracks are written in clip order, so if two drive the same value, the later one wins.
void AnimationClipBinding::Apply(float time, bool mirrored) const {
  for (size_t i = 0; i < setters_.size(); ++i) {
    if (!setters_[i]) continue;
    const AnimationTrack& track = clip_->tracks[i];
    const Vec4 value = track.Sample(time);
    setters_[i](mirrored ? Mirror(track.property, value) : value);
  }
}

// A result below the clip's track count means that some tracks found no target.
int AnimationClipBinding::BoundTrackCount() const {
  return static_cast<int>(
      std::count_if(setters_.begin(), setters_.end(), [](const AnimationSetter& s) { return bool(s); }));
}

}  // namespace engine

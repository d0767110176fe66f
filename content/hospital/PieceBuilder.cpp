/*
 * Turns the descriptor's list of pieces into places in the scene, in two passes. The first goes
 * through the kinds in turn, checks each entry, creates its place and, where a model is named,
 * adds the piece component, the model, its entrance and a close-up camera. The second links
 * replacements, which has to wait because a replaced piece may stand later in the list or under
 * another kind.
 */
#include "content/hospital/PieceBuilder.h"

#include <set>
#include <string>
#include <vector>

#include "content/hospital/HospitalModels.h"
#include "content/meshes/SceneParts.h"
#include "engine/camera/VirtualCamera.h"
#include "game/hospital/DisableObjectBeforeAnim.h"
#include "game/hospital/DropAnimation.h"
#include "game/hospital/ScaleAnimation.h"
#include "game/hospital/UpgradeBaseComponent.h"

namespace content {

namespace {

using namespace engine;
using Orvanta::Hospital::UpgradeBaseComponent;
using Orvanta::Hospital::UpgradeType;

// The error text in Build spells out the 22 as well, so the two change together.
constexpr int HIGHEST_PIECE_ID = 22;  // the price lists end at level 22
constexpr float CLOSE_UP_FIELD_OF_VIEW = 50.0f;

enum class EEntrance { Drop, Scale };
// A new entrance needs a row here and a branch in AddEntrance, whose else treats whatever is not a
// drop as a scale.
const Named<EEntrance> ENTRANCES[] = {{"drop", EEntrance::Drop}, {"scale", EEntrance::Scale}};

void AddEntrance(const JsonReader& entry, SceneObject& model) {
  // A missing block becomes an empty object with the same file name, so the defaults below apply
  // through the same reads and range checks.
  const JsonReader entrance =
      entry.Has("entrance") ? entry.Object("entrance") : JsonReader(nlohmann::json::object(), entry.File());
  const EEntrance type = entrance.OptionalOneOf("type", ENTRANCES, EEntrance::Drop);
  Orvanta::Hospital::UpgradeAnimationBase* animation = nullptr;
  if (type == EEntrance::Drop) {
    auto& drop = model.AddComponent<Orvanta::Hospital::DropAnimation>();
    drop._yOffset = static_cast<float>(entrance.OptionalNumberIn("yOffset", 2.5, 0.0, 20.0));
    animation = &drop;
  } else {
    auto& scale = model.AddComponent<Orvanta::Hospital::ScaleAnimation>();
    scale._startScale = static_cast<float>(entrance.OptionalNumberIn("startScale", 0.0, 0.0, 10.0));
    scale._targetScale = entrance.OptionalPositive("targetScale", 1.0f);
    animation = &scale;
  }
  // Both branches have set the base pointer, so the timing common to the two entrances is written
  // once.
  animation->_animationDuration = entrance.OptionalPositive("duration", 0.55f);
  animation->_animationDelay = static_cast<float>(entrance.OptionalNumberIn("delay", 0.0, 0.0, 10.0));
}

// Between the hospital view and the piece, looking at it: the close-up's heading stays near the
// view's, so the main camera turns only a little to meet it.
void AddCloseUp(const JsonReader& entry, SceneObject& place, UpgradeBaseComponent& piece, Vec3 viewFrom) {
  const JsonReader camera =
      entry.Has("camera") ? entry.Object("camera") : JsonReader(nlohmann::json::object(), entry.File());
  const float distance = camera.OptionalPositive("distance", 3.4f);
  const float height = static_cast<float>(camera.OptionalNumberIn("height", 1.8, -5.0, 10.0));
  const float focus = static_cast<float>(camera.OptionalNumberIn("focus", 0.6, -5.0, 10.0));
  const Vec3 at = place.transform.Position();
  Vec3 toView = viewFrom - at;
  // Flattened so that distance is measured along the ground, whatever the height of the view.
  toView.y = 0.0f;
  // A view straight above the place leaves no direction to normalize, so +z stands in.
  toView = glm::length(toView) > 1e-3f ? glm::normalize(toView) : Vec3(0, 0, 1);
  // With the defaults the camera is 3.4 out and 0.6 + 1.8 = 2.4 up, aimed at 0.6, so it looks down
  // by about 28 degrees. The place's yaw has no part in this.
  const Vec3 position = at + toView * distance + Vec3(0.0f, focus + height, 0.0f);
  const Vec3 target = at + Vec3(0.0f, focus, 0.0f);
  SceneObject& object = SceneParts::Child(place, place.name + "Camera");
  object.transform.SetPositionAndRotation(position, LookRotation(target - position));
  VirtualCamera& closeUp = object.AddComponent<VirtualCamera>();
  closeUp.lens = Lens{CLOSE_UP_FIELD_OF_VIEW, 0.1f, 60.0f};
  closeUp.SetPriority(UpgradeBaseComponent::REST_PRIORITY);
  piece.virtualCamera = closeUp;
}

struct Replacement {
  JsonReader entry;
  SceneObject* model;
};

void LinkReplacements(const std::vector<Replacement>& replacements, SceneObject& upgrades) {
  for (const Replacement& r : replacements) {
    auto& older = r.model->AddComponent<Orvanta::Hospital::DisableObjectBeforeAnim>();
    for (const JsonReader& name : r.entry.Array("replaces")) {
      const std::string replaced = name.AsString();
      SceneObject* place = upgrades.FindDeep(replaced);
      // A place without a model carries no piece component, so naming it fails just like an
      // unknown name.
      UpgradeBaseComponent* piece = place ? place->GetComponent<UpgradeBaseComponent>() : nullptr;
      if (!piece) r.entry.Fail("replaces", "no piece named " + replaced);
      for (const Ref<SceneObject>& object : piece->activeObjects) older._objects.push_back(object);
    }
  }
}

}  // namespace

void PieceBuilder::Build(const JsonReader& pieces, SceneObject& root, Vec3 viewFrom) {
  SceneObject& upgrades = SceneParts::Child(root, "Upgrades");
  std::vector<Replacement> replacements;
  for (const UpgradeType kind : {UpgradeType::Station, UpgradeType::Decor, UpgradeType::Furniture}) {
    const std::string kindName = Orvanta::Hospital::ToString(kind);
    SceneObject& group = SceneParts::Child(upgrades, kindName);
    // Fresh for each kind, so Station3 and Decor3 can exist side by side.
    std::set<int> ids;
    for (const JsonReader& entry : pieces.Array(kindName)) {
      const int id = entry.Int("id");
      if (id < -1 || id > HIGHEST_PIECE_ID) entry.Fail("id", "expected -1 (unused) or 0 to 22");
      if (!ids.insert(id).second) entry.Fail("id", "a second piece with id " + std::to_string(id));
      const std::string name = kindName + (id == -1 ? std::string("Unused") : std::to_string(id));
      SceneObject& place = SceneParts::Child(group, name, entry.Vec3("position"),
                                             AngleAxis(entry.OptionalFloat("yaw", 0.0f), Vec3(0, 1, 0)));
      // The id has been checked and the place stays as a bare marker; the entry's other fields are
      // not read.
      if (!entry.Has("model")) continue;  // a place still waiting for its piece
      const std::string model = entry.String("model");
      // Checked before Build is called, so the error names the entry's field instead of surfacing
      // as std::invalid_argument.
      if (!HospitalModels::Has(model)) entry.Fail("model", "no hospital model named " + model);
      UpgradeBaseComponent& piece = place.AddComponent<UpgradeBaseComponent>();
      piece.Id = id;
      piece.UpgradeType = kind;
      SceneObject& object = HospitalModels::Build(model, place);
      piece.activeObjects.emplace_back(object);
      AddEntrance(entry, object);
      AddCloseUp(entry, place, piece, viewFrom);
      if (entry.Has("replaces")) replacements.push_back({entry, &object});
    }
  }
  LinkReplacements(replacements, upgrades);
}

}  // namespace content

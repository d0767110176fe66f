#pragma once
#include <memory>
#include <optional>
#include <string>

#include "content/operations/OperationBinders.h"
#include "content/patients/PatientParts.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/JsonReader.h"
#include "game/level/Fruit.h"
#include "game/vocabulary/EDragAxis.h"

namespace content {

// What every stage's binder shares. A binder derives from OperationBinder<itself, its operation>
// and adds only `static void Configure(TOperation&, const PatientParts&)`, which fills the
// operation's own fields from the built parts; the operation names its stage kind in
// TOperation::KIND.
template <class TBinder, class TOperation>
class OperationBinder {
 public:
  // The operation on the patient's root, added when it has none, configured. The patient's body
  // becomes its `fruitSkinnedMesh` when it has none yet.
  static TOperation& Bind(PatientParts& parts) {
    engine::SceneObject& root = *parts.root;
    TOperation* operation = root.GetComponent<TOperation>();
    if (!operation) operation = &root.AddComponent<TOperation>();
    TBinder::Configure(*operation, parts);
    if (Orvanta::Fruit* fruit = root.GetComponent<Orvanta::Fruit>(); fruit && !fruit->fruitSkinnedMesh)
      fruit->fruitSkinnedMesh = parts.bodyRenderer;
    return *operation;
  }

  // The stage kind's entries: the patient's operation table and the patient factory's binder,
  // with the binder's start-up check of the patient files when it has
  // `static void Check(const PatientDescriptor&, const std::string& file)`.
  static void Register() {
    Orvanta::Fruit::RegisterOperation<TOperation>(TOperation::KIND);
    OperationBinders::Check check = nullptr;
    if constexpr (requires(const PatientDescriptor& d, const std::string& f) { TBinder::Check(d, f); })
      check = [](const PatientDescriptor& d, const std::string& f) { TBinder::Check(d, f); };
    OperationBinders::Add(
        TOperation::KIND, [](PatientParts& parts) { Bind(parts); }, check);
  }

  // The stage's own authored data: the entry of the patient file's "stages" named after the stage
  // kind, e.g. "stages": {"RemoveObject": {...}}. Empty when the patient has none.
  static std::optional<engine::JsonReader> StageData(const std::shared_ptr<const engine::JsonReader>& stages) {
    const std::string name = Orvanta::ToString(TOperation::KIND);
    if (!stages || !stages->Has(name)) return std::nullopt;
    return stages->Object(name);
  }

 protected:
  static Orvanta::EDragAxis DragAxisOf(ECutAxis axis) {
    switch (axis) {
      case ECutAxis::X: return Orvanta::EDragAxis::X;
      case ECutAxis::Y: return Orvanta::EDragAxis::Y;
      case ECutAxis::Z: return Orvanta::EDragAxis::Z;
      case ECutAxis::None: break;
    }
    return Orvanta::EDragAxis::None;
  }
};

}  // namespace content

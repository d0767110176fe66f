#pragma once
#include "content/operations/OperationBinders.h"
#include "content/patients/PatientParts.h"
#include "engine/core/SceneObject.h"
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

  // The stage kind's entries: the patient's operation table and the patient factory's binder.
  static void Register() {
    Orvanta::Fruit::RegisterOperation<TOperation>(TOperation::KIND);
    OperationBinders::Add(TOperation::KIND, [](PatientParts& parts) { Bind(parts); });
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

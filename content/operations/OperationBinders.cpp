#include "content/operations/OperationBinders.h"

#include <map>

#include "content/operations/SliceBinder.h"
#include "content/operations/StitchingBinder.h"

namespace content {

namespace {
std::map<Orvanta::EOperationType, OperationBinders::Binder>& Binders() {
  static std::map<Orvanta::EOperationType, OperationBinders::Binder> binders;
  return binders;
}
}  // namespace

void OperationBinders::RegisterAll() {
  SliceBinder::Register();
  StitchingBinder::Register();
}

void OperationBinders::Add(Orvanta::EOperationType kind, Binder binder) { Binders()[kind] = binder; }

OperationBinders::Binder OperationBinders::Find(Orvanta::EOperationType kind) {
  const auto it = Binders().find(kind);
  return it == Binders().end() ? nullptr : it->second;
}

}  // namespace content

/*
 * Keeps one table, shared by the whole program, that maps a stage kind to two function pointers:
 * its binder and an optional check. RegisterAll goes through the binders' Register functions, Add
 * writes the entries, and Find and CheckPatient only read them. No lock guards the table, so it
 * has to be filled before other threads start looking kinds up.
 */
#include "content/operations/OperationBinders.h"

#include <map>

#include "content/operations/AcnePopBinder.h"
#include "content/operations/BandAidBinder.h"
#include "content/operations/BigWormBinder.h"
#include "content/operations/BirthBinder.h"
#include "content/operations/CleanBinder.h"
#include "content/operations/CutBinder.h"
#include "content/operations/InjectionBinder.h"
#include "content/operations/PlaceObjectBinder.h"
#include "content/operations/RemoveObjectBinder.h"
#include "content/operations/ShaveBinder.h"
#include "content/operations/SliceBinder.h"
#include "content/operations/StitchingBinder.h"
#include "content/operations/UltrasoundBinder.h"
#include "content/operations/VacuumBinder.h"

namespace content {

namespace {
struct Entry {
  OperationBinders::Binder bind = nullptr;
  OperationBinders::Check check = nullptr;
};

// A static inside the function is built on the first call, so the table exists whichever caller
// comes first.
std::map<Orvanta::EOperationType, Entry>& Binders() {
  static std::map<Orvanta::EOperationType, Entry> binders;
  return binders;
}
}  // namespace

void OperationBinders::RegisterAll() {
  AcnePopBinder::Register();
  BandAidBinder::Register();
  CleanBinder::Register();
  ShaveBinder::Register();
  PlaceObjectBinder::Register();
  RemoveObjectBinder::Register();
  SliceBinder::Register();
  StitchingBinder::Register();
  VacuumBinder::Register();
  BigWormBinder::Register();
  CutBinder::Register();
  InjectionBinder::Register();
  UltrasoundBinder::Register();
  BirthBinder::Register();
}

void OperationBinders::Add(Orvanta::EOperationType kind, Binder binder, Check check) {
  // Registering again only reads the table: the patient checks may be reading it on other threads.
  const auto it = Binders().find(kind);
  if (it != Binders().end() && it->second.bind == binder && it->second.check == check) return;
  // Replaces the whole entry: adding a kind again without a check also drops the check it had.
  Binders()[kind] = {binder, check};
}

OperationBinders::Binder OperationBinders::Find(Orvanta::EOperationType kind) {
  // Uses find, as operator[] would insert an empty entry for an unknown kind and so write during a
  // lookup.
  const auto it = Binders().find(kind);
  return it == Binders().end() ? nullptr : it->second.bind;
}

void OperationBinders::CheckPatient(Orvanta::EOperationType kind, const PatientDescriptor& patient,
                                    const std::string& file) {
  const auto it = Binders().find(kind);
  if (it != Binders().end() && it->second.check) it->second.check(patient, file);
}

}  // namespace content

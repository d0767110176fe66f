/*
 * Compares the patients and levels on disk with the registered operation binders and writes one
 * text line per thing that cannot be played. The patients' stage kinds are read once into a map,
 * which both the patient and the level checks use. A level's stage must pass two tests: a binder
 * exists for it, and the level's patient lists it. Nothing is changed or refused here, and an
 * exception from reading a file goes through to the caller.
 */
#include "content/game/PlayabilityCheck.h"

#include <map>
#include <memory>
#include <set>

#include "content/operations/OperationBinders.h"
#include "content/patients/PatientDescriptor.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/level/CustomComparer.h"
#include "game/level/Level.h"
#include "game/vocabulary/EOperationType.h"

namespace content {

namespace {

using Orvanta::EOperationType;

// Without the binders registered first, Find has nothing to return and every kind would count as
// unbuilt.
bool IsBuilt(EOperationType kind) { return OperationBinders::Find(kind) != nullptr; }

std::string Join(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

// Each patient file's stage kinds, by the patient's resource name.
std::map<std::string, std::set<std::string>> PatientKinds() {
  std::map<std::string, std::set<std::string>> patients;
  for (const auto& [name, reader] : engine::Resources::ReadAll("Fruits")) {
    const PatientDescriptor descriptor = PatientDescriptor::FromJson(reader);
    // The set drops repeated kinds and sorts them by name, so a patient's line lists them
    // alphabetically, not in file order.
    patients[name] = {descriptor.operations.begin(), descriptor.operations.end()};
  }
  return patients;
}

void CheckKinds(std::vector<std::string>& lines) {
  // Value 0 is passed over; the kinds must run without gaps from 1 to the count for the cast to
  // hold.
  for (int value = 1; value < Orvanta::OPERATION_TYPE_COUNT; ++value) {
    const auto kind = static_cast<EOperationType>(value);
    if (!IsBuilt(kind)) lines.push_back("stage kind " + Orvanta::ToString(kind) + ": no operation is built for it yet");
  }
}

void CheckPatients(const std::map<std::string, std::set<std::string>>& patients, std::vector<std::string>& lines) {
  for (const auto& [name, kinds] : patients) {
    // A name that does not parse is listed together with the kinds that have no binder.
    std::vector<std::string> unbuilt;
    for (const std::string& kind : kinds)
      if (const auto parsed = Orvanta::ParseOperationType(kind); !parsed || !IsBuilt(*parsed)) unbuilt.push_back(kind);
    if (!unbuilt.empty()) lines.push_back("patient " + name + ": cannot play " + Join(unbuilt));
  }
}

// Why the level cannot be played, or nothing when it can.
std::string WhyUnplayable(const Orvanta::Level& level, const std::map<std::string, std::set<std::string>>& patients) {
  // A missing patient ends the check at once, since there are no kinds to hold the stages against.
  const auto patient = patients.find(level.fruitName);
  if (patient == patients.end()) return "no patient template Fruits/" + level.fruitName;
  std::vector<std::string> blocked;
  for (const EOperationType stage : level.stages) {
    const std::string name = Orvanta::ToString(stage);
    // Blocked stages keep the level's order, and a stage that occurs twice in the level is named
    // twice.
    if (!IsBuilt(stage) || !patient->second.contains(name)) blocked.push_back(name);
  }
  return blocked.empty() ? std::string() : "stage " + Join(blocked) + " cannot be played";
}

void CheckLevels(const std::map<std::string, std::set<std::string>>& patients, std::vector<std::string>& lines) {
  for (const char* group : PlayabilityCheck::LEVEL_GROUPS) {
    std::vector<std::shared_ptr<Orvanta::Level>> levels;
    for (const auto& [name, reader] : engine::Resources::ReadAll(std::string("Levels/") + group))
      levels.push_back(std::make_shared<Orvanta::Level>(Orvanta::Level::Read(reader, name)));
    // Sorted before reporting, so the lines of a group follow the comparer's order rather than the
    // order of reading.
    Orvanta::CustomComparer::Sort(levels);
    for (const auto& level : levels)
      if (const std::string why = WhyUnplayable(*level, patients); !why.empty())
        lines.push_back("level " + std::string(group) + "/" + level->name + " (" + level->fruitName + "): " + why);
  }
}

}  // namespace

std::vector<std::string> PlayabilityCheck::UnplayableContent() {
  std::vector<std::string> lines;
  // Read on each call, so a second call goes through the files again.
  const auto patients = PatientKinds();
  CheckKinds(lines);
  CheckPatients(patients, lines);
  CheckLevels(patients, lines);
  return lines;
}

void PlayabilityCheck::Report() {
  for (const std::string& line : UnplayableContent())
    engine::Log::Warning("Content check: " + line + " (refused in play)");
}

}  // namespace content

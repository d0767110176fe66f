/*
 * Starts the built program as a separate process for each case and judges it only by its exit
 * status and its stderr. A case's seed feeds one ContentMutator, whose draws choose a kind of
 * content or the settings store, then the file and the mutation, so the order of the draws is part
 * of what makes a case repeatable. FuzzRun gives each case its own folder, and the worker threads
 * share only its unchanging paths and file lists. The test first requires the unmutated content to
 * start, then hands out case numbers to the workers and reports once they have all joined.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/SettingsStore.h"
#include "tests/app/fuzz/ContentMutator.h"
#include "tests/support/TempFolder.h"

// The real program started on mutated content: every shipped kind of content file and the values
// in the settings store. Each case must either start or stop start-up with one short line naming
// the file and the field; never crash, never hang.
//
// CI runs a few cases. By hand, for the big run:
//   ORCHARD_FUZZ_CASES=10000 ORCHARD_FUZZ_JOBS=8 build/release/app_tests --gtest_filter='Fuzz.*'
// ORCHARD_FUZZ_SEED picks another series, ORCHARD_FUZZ_FIRST starts at a given case (to replay one),
// ORCHARD_FUZZ_KEEP keeps the folders of failed cases.

namespace {

namespace fs = std::filesystem;

constexpr int DEFAULT_CASES = 12;
constexpr int CASE_TIMEOUT_SECONDS = 120;  // a hang, not a slow machine: a start takes well under a second
// Measured on the whole line, prefix included; a line of exactly 1200 characters still passes.
constexpr size_t MAX_ERROR_LINE = 1200;

// An unset or empty variable gives `def`, but text that is not a number gives strtol's 0:
// ORCHARD_FUZZ_CASES=abc runs the baseline and no cases.
long EnvNumber(const char* name, long def) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtol(value, nullptr, 10) : def;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

enum class EOutcome { Started, RefusedNamingField, RefusedNamingFile, RefusedNamingNothing, Overlong, Crashed, Hung };

// Needs an entry for each EOutcome: the report walks this map, and a worker's at() would throw on
// a missing one. The lines print in the order of the enum.
const std::map<EOutcome, const char*>& OutcomeNames() {
  static const std::map<EOutcome, const char*> names = {
      {EOutcome::Started, "started"},
      {EOutcome::RefusedNamingField, "refused, naming file and field"},
      {EOutcome::RefusedNamingFile, "refused, naming the file (the whole file at fault)"},
      {EOutcome::RefusedNamingNothing, "refused, naming no file"},
      {EOutcome::Overlong, "refused with an overlong line"},
      {EOutcome::Crashed, "crashed"},
      {EOutcome::Hung, "hung"},
  };
  return names;
}

// Naming the file without a field is a pass, since a text emptied or cut short may leave no field
// to name.
bool IsFailure(EOutcome outcome) {
  return outcome == EOutcome::RefusedNamingNothing || outcome == EOutcome::Overlong || outcome == EOutcome::Crashed ||
         outcome == EOutcome::Hung;
}

// The program's last line of its own on stderr: "orchard-er: <file>.json: field '<field>': <message>".
std::string ErrorLine(const std::string& err) {
  // The last match wins, so earlier lines with the same prefix are passed over. No match gives an
  // empty string, which Judge counts as naming nothing.
  const size_t at = err.rfind("orchard-er: ");
  if (at == std::string::npos) return "";
  const size_t end = err.find('\n', at);
  return err.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

EOutcome Judge(int status, const std::string& err) {
  // Looked for before the exit code, because AddressSanitizer by default exits with 1, the code of
  // an ordinary refusal, and UndefinedBehaviorSanitizer can print its report and let the program
  // go on to exit with 0.
  const bool sanitizer = err.find("Sanitizer") != std::string::npos || err.find("runtime error:") != std::string::npos;
  if (!WIFEXITED(status) || sanitizer) return EOutcome::Crashed;
  const int code = WEXITSTATUS(status);
  if (code == 124) return EOutcome::Hung;  // timeout's own exit code
  if (code == 0) return EOutcome::Started;
  // The shell passes on a death by signal as 128 plus the signal's number, so a segmentation fault
  // (11) arrives here as 139.
  if (code != 1) return EOutcome::Crashed;
  const std::string line = ErrorLine(err);
  if (line.size() > MAX_ERROR_LINE) return EOutcome::Overlong;
  // The min keeps substr within bounds when ErrorLine found nothing: an empty line gives an empty
  // `what` instead of an exception.
  const std::string what = line.substr(std::min(line.size(), std::string("orchard-er: ").size()));
  const size_t json = what.find(".json: ");
  // The path must be the first word, so a space before ".json: " means some other sentence that
  // merely mentions a file. In "levels/A/Level1.json: field 'stages'" the match is at 15 and the
  // first space at 21, so the file counts as named, and the 7 characters from 22 on are "field '".
  if (json == std::string::npos || what.find(' ') < json) return EOutcome::RefusedNamingNothing;
  const size_t field = json + 7;
  return what.compare(field, 7, "field '") == 0 ? EOutcome::RefusedNamingField : EOutcome::RefusedNamingFile;
}

// The content files the game reads, by kind; the sound examples are documentation only.
std::vector<std::vector<std::string>> ContentKinds(const fs::path& assets) {
  std::map<std::string, std::vector<std::string>> kinds;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(assets)) {
    if (entry.path().extension() != ".json") continue;
    const std::string relative = fs::relative(entry.path(), assets).generic_string();
    if (relative.starts_with("sounds/examples/")) continue;
    const size_t slash = relative.find('/');
    // The kind is the first folder, so "levels/A/Level1.json" goes under "levels"; a file directly
    // in the assets folder is a kind of its own.
    kinds[slash == std::string::npos ? relative : relative.substr(0, slash)].push_back(relative);
  }
  std::vector<std::vector<std::string>> list;
  for (auto& [kind, files] : kinds) {
    // Directory iteration has no fixed order. Without the sort the same seed could pick a
    // different file on another machine.
    std::sort(files.begin(), files.end());
    list.push_back(files);
  }
  return list;
}

// Keys the game reads from its settings store, and values no game wrote but a damaged or edited
// store can hold.
void MutateStore(ContentMutator& mutator, const fs::path& dataDir, std::string& what) {
  static const std::vector<std::string> keys = {"LastPlayedLevel",
                                                "money",
                                                "hospital_data",
                                                "toolbox_data",
                                                "AudioState",
                                                "HAPTIC",
                                                "RateUs",
                                                "level_id",
                                                "ab.level_ab_test",
                                                "ab.haptic",
                                                "CurrentIndexScalpel",
                                                "LastDisplayedSkinIndexScalpel",
                                                "ab.rate_us",
                                                "ab.free_upgrade"};
  // Local to this function, so the store object is gone before Run starts the program on the same
  // folder.
  engine::SettingsStore store(dataDir.string());
  // One to four writes. A key can be drawn twice, and `what` then lists both writes in order.
  const size_t count = 1 + mutator.Below(4);
  for (size_t i = 0; i < count; ++i) {
    const std::string& key = mutator.Pick(keys);
    switch (mutator.Below(3)) {
      case 0: {
        // The list includes both sides of the signed 32-bit limit, 2147483647 and 2147483648, as
        // well as the two ends of the 64-bit range.
        const std::int64_t value = mutator.Pick(
            std::vector<std::int64_t>{std::numeric_limits<std::int64_t>::min(), -1, 0, 1, 39, 40, 1000, 2147483647LL,
                                      2147483648LL, std::numeric_limits<std::int64_t>::max()});
        store.SetInt64(key, value);
        what += key + "=" + std::to_string(value) + " ";
        break;
      }
      case 1: {
        const float value = mutator.Pick(std::vector<float>{std::nanf(""), INFINITY, -INFINITY, -1.0f, 1e30f});
        store.SetFloat(key, value);
        what += key + "=" + std::to_string(value) + " ";
        break;
      }
      default: {
        const std::string value = mutator.RawValue();
        store.SetString(key, value);
        // Only the first 20 characters are reported, because a raw value can be huge.
        what += key + "=\"" + value.substr(0, 20) + (value.size() > 20 ? "...\" " : "\" ");
        break;
      }
    }
  }
}

struct CaseResult {
  EOutcome outcome;
  std::string what;  // the mutation and, for a failure, the program's stderr tail
};

// Holds the list of shipped files and runs single cases against private copies of them. Case is
// const and keeps its mutator and folder local, which lets several threads call it on one object.
class FuzzRun {
 public:
  FuzzRun() : assets_(fs::path(ORCHARD_BINARY_DIR) / "assets"), kinds_(ContentKinds(assets_)) {}

  // The shipped content, unchanged: the cases mean nothing unless it starts.
  CaseResult Baseline() const {
    const support::TempFolder folder("fuzz");
    Prepare(folder);
    return Run(folder, "the shipped content", 0);
  }

  CaseResult Case(std::uint64_t seed) const {
    ContentMutator mutator(seed);
    const support::TempFolder folder("fuzz");
    Prepare(folder);
    std::string what;
    // One choice more than there are kinds: with 6 kinds the draw is 0 to 6, and 6 means the
    // settings store. Each kind is equally likely, however many files it has.
    const size_t kind = mutator.Below(kinds_.size() + 1);
    if (kind == kinds_.size()) {
      what = "settings store: ";
      MutateStore(mutator, folder / "data", what);
    } else {
      const std::string& file = mutator.Pick(kinds_[kind]);
      const ContentMutator::Mutation mutation = mutator.Mutate(ReadFile(assets_ / file));
      fs::remove(folder / "assets" / file);  // a hard link: the shipped file must stay as it is
      std::ofstream(folder / "assets" / file, std::ios::binary) << mutation.text;
      what = file + ": " + mutation.what;
    }
    return Run(folder, what, seed);
  }

 private:
  void Prepare(const support::TempFolder& folder) const {
    // Hard links avoid copying the data, but they cannot cross filesystems, so the temporary
    // folder must be on the same one as the assets. Writing through a link would change the
    // shipped file.
    fs::copy(assets_, folder / "assets", fs::copy_options::recursive | fs::copy_options::create_hard_links);
    fs::create_directories(folder / "data");
  }

  static CaseResult Run(const support::TempFolder& folder, std::string what, std::uint64_t seed) {
    const fs::path err = folder / "stderr";
    // Thirty frames of 0.02 seconds make 0.6 seconds of game time, with the program's own seed
    // fixed at 1 so that only the mutation differs between cases.
    const std::string command = "timeout " + std::to_string(CASE_TIMEOUT_SECONDS) + " " + ORCHARD_BINARY_DIR +
                                "/orchard-er --headless --frames 30 --fixed-dt 0.02 --seed 1 --assets " +
                                (folder / "assets").string() + " --data-dir " + (folder / "data").string() +
                                " >/dev/null 2>" + err.string();
    const int status = std::system(command.c_str());
    const std::string stderrText = ReadFile(err);
    const EOutcome outcome = Judge(status, stderrText);
    // Passing refusals get the last 2000 characters of stderr as well, which is what explains a
    // baseline that was refused.
    if (outcome != EOutcome::Started)
      what += "\n    " + stderrText.substr(stderrText.size() > 2000 ? stderrText.size() - 2000 : 0);
    if (IsFailure(outcome)) {
      // Being set is enough here, even to an empty value, unlike the variables read through
      // EnvNumber.
      if (std::getenv("ORCHARD_FUZZ_KEEP")) {
        // Named by the full seed, not the case number: case 5 of a run with seed 100 is kept under
        // 105. An earlier copy is removed first, since fs::copy fails on files that already exist.
        const fs::path kept = fs::temp_directory_path() / ("orchard-fuzz-case-" + std::to_string(seed));
        fs::remove_all(kept);
        fs::copy(folder.Path(), kept, fs::copy_options::recursive);
        what += "\n    kept in " + kept.string();
      }
    }
    return {outcome, what};
  }

  // Must stay declared before kinds_, whose initialiser reads it.
  fs::path assets_;
  std::vector<std::vector<std::string>> kinds_;
};

TEST(Fuzz, MutatedContentAndStoredValuesStartOrStopNamingFileAndField) {
  const long cases = EnvNumber("ORCHARD_FUZZ_CASES", DEFAULT_CASES);
  const long first = EnvNumber("ORCHARD_FUZZ_FIRST", 0);
  const std::uint64_t seed = static_cast<std::uint64_t>(EnvNumber("ORCHARD_FUZZ_SEED", 20261225));
  const long jobs = std::max(1L, EnvNumber("ORCHARD_FUZZ_JOBS", 2));

  const FuzzRun run;
  const CaseResult baseline = run.Baseline();
  // An assertion, so no case runs when the shipped content itself does not start.
  ASSERT_EQ(baseline.outcome, EOutcome::Started) << baseline.what;
  std::map<EOutcome, long> counts;
  std::vector<std::string> failures;
  std::mutex lock;
  std::atomic<long> next{first};
  std::vector<std::thread> workers;
  for (long j = 0; j < jobs; ++j)
    workers.emplace_back([&] {
      // The atomic counter gives each number to one worker, and a worker stops at the first number
      // past the range. FIRST=5 with CASES=1 replays case 5 alone, with the same seed as in the
      // full run.
      for (long i = next++; i < first + cases; i = next++) {
        const CaseResult result = run.Case(seed + static_cast<std::uint64_t>(i));
        // Taken only after the case has run, so the processes overlap and just the bookkeeping is
        // serialised.
        const std::lock_guard<std::mutex> guard(lock);
        ++counts[result.outcome];
        if (IsFailure(result.outcome))
          failures.push_back("case " + std::to_string(i) + " (" + OutcomeNames().at(result.outcome) +
                             "): " + result.what);
      }
    });
  for (std::thread& worker : workers) worker.join();

  std::cout << cases << " cases from seed " << seed << ":\n";
  for (const auto& [outcome, name] : OutcomeNames()) std::cout << "  " << counts[outcome] << " " << name << "\n";
  // Failures are listed in the order the cases finished, which can differ from their numbers when
  // there are several jobs.
  for (const std::string& failure : failures) ADD_FAILURE() << failure;
}

}  // namespace

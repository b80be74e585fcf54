/*
 * Makes one row of each recorded look-up and gives it a verdict by running the program on a copy
 * of the application folder that lacks the name. The undamaged run must come first and succeed: it
 * fills finished_, which every damaged run is compared with. Worker threads then share out the
 * rows, each writing only to the row it took and to a work folder named by that row's index. The
 * report is printed from the rows once the work folder is gone.
 */
#include "NamesSweep.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <thread>
#include <utility>

#include "DamagedCopy.h"
#include "NamesPlayMeets.h"
#include "TextRename.h"

namespace tools::sweep {

namespace fs = std::filesystem;

namespace {
// The files of the storage folder that say how far the player got: the last level
// reached and whether the game was finished.
constexpr const char* LEVEL_REACHED = "level";
constexpr const char* GAME_COMPLETED = "completed";

// A file that cannot be opened reads as empty, so a progress file never written counts as no
// progress.
std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The time limit is asked first, so a run stopped at it is described that way even if it also
// carries a signal.
std::string endOf(const ChildRun::Outcome& outcome, bool finished) {
    if (outcome.timedOut) return "still running at its time limit";
    if (outcome.signal != 0) return "signal " + std::to_string(outcome.signal);
    return "status " + std::to_string(outcome.status) + (finished ? ", finished" : ", not finished");
}
}  // namespace

NamesSweep::NamesSweep(Options options)
    : options_(std::move(options)), work_(fs::temp_directory_path() / ("pelagrin-sweep-" + std::to_string(getpid()))) {
    options_.application = fs::absolute(options_.application).lexically_normal();
}

// The undamaged and the damaged runs both get their arguments here, so they differ only in their
// two folders.
std::vector<std::string> NamesSweep::arguments(const fs::path& application, const fs::path& storage) const {
    return {options_.program.string(),
            "--headless",
            "--app",
            application.string(),
            "--storage",
            storage.string(),
            "--touches",
            options_.touches.string(),
            "--frames",
            std::to_string(options_.frames)};
}

NamesSweep::Progress NamesSweep::progressIn(const fs::path& storage) const {
    return {bytesOf(storage / LEVEL_REACHED), bytesOf(storage / GAME_COMPLETED)};
}

// Keeps this run's progress in finished_ for runRow. `error` must come in empty, since the answer
// is whether it still is.
bool NamesSweep::runBaseline(std::string& error) {
    const fs::path folder = work_ / "undamaged";
    fs::create_directories(folder);
    const auto outcome = ChildRun::run(arguments(options_.application, folder / "storage"),
                                       std::chrono::seconds(options_.timeLimitSeconds), folder / "err.txt");
    finished_ = progressIn(folder / "storage");
    if (!outcome.started) {
        error = "cannot run " + options_.program.string();
    } else if (outcome.timedOut || outcome.status != 0 || !outcome.standardError.empty() ||
               finished_.completed.empty()) {
        // Every verdict compares with this run: it must finish the game and say nothing.
        error = "the undamaged game does not play through quietly (" + endOf(outcome, !finished_.completed.empty()) +
                ")" + (outcome.standardError.empty() ? "" : ": " + firstLine(outcome.standardError));
    }
    return error.empty();
}

// Takes a row through edits, copy, run and verdict. Several threads are in here at once, so it may
// change nothing but `row` and the folder of `index`.
void NamesSweep::runRow(Row& row, std::size_t index) const {
    // Let go of once the run is over: a rewritten library is megabytes.
    const std::vector<NameTakeOut::EditedFile> edits =
        row.edits.empty() ? NameTakeOut::edits(row.lookUp, options_.application) : std::exchange(row.edits, {});
    if (edits.empty()) {
        row.verdict = Verdict::NotTakenOut;
        return;
    }
    const fs::path folder = work_ / std::to_string(index);
    const fs::path copy = folder / "app";
    std::string error;
    if (!DamagedCopy::make(options_.application, copy, edits, error)) {
        // A copy that fails is counted as a crash, with the reason in the detail, so it is listed
        // among the cases not told.
        row.verdict = Verdict::Crash;
        row.detail = "the damaged copy could not be made: " + error;
        fs::remove_all(folder);
        return;
    }
    const auto outcome = ChildRun::run(arguments(copy, folder / "storage"),
                                       std::chrono::seconds(options_.timeLimitSeconds), folder / "err.txt");
    const Progress progress = progressIn(folder / "storage");
    // Both files must match byte for byte. The undamaged run's `completed` is known not to be
    // empty, so a run that wrote none cannot pass as finished.
    const bool finished = progress.level == finished_.level && progress.completed == finished_.completed;
    std::vector<std::string> files;
    // The look-up and the edit may name different files, as when a level file leads to a sound
    // list; a line naming either one will do.
    for (const std::string& file : NameTakeOut::filesOf(row.lookUp)) files.push_back((copy / file).string());
    for (const auto& edit : edits) files.push_back((copy / edit.file).string());
    // The closing "/" keeps a neighbour such as "app2" from passing as a path inside "app".
    const std::string inCopy = copy.string() + "/";
    const auto refersTo = [&inCopy, &name = row.lookUp.name](std::string_view path) {
        // The rename serves as a search here: it has a value exactly when the name stands whole in
        // the file. The prefix is tested first, so no file outside the copy is opened.
        return path.starts_with(inCopy) && TextRename::tokens(bytesOf(fs::path(path)), name).has_value();
    };
    row.verdict = RunVerdict::of(outcome, finished, files, row.lookUp.name, refersTo);
    row.detail = endOf(outcome, finished);
    // What a run that was not told said instead, or what a stuck one told.
    if (row.verdict != Verdict::Told && !outcome.standardError.empty()) {
        row.detail += ": " + firstLine(outcome.standardError);
    }
    // Only now, because refersTo reads files of the copy while the verdict is being reached.
    fs::remove_all(folder);
}

// Returns when every row is done: `workers` is destroyed first and joins its threads, while `next`
// is still alive.
void NamesSweep::runAll(std::vector<Row>& rows) const {
    std::atomic<std::size_t> next{0};
    std::vector<std::jthread> workers;
    // Three rows and eight jobs start three threads; no rows still start one, which finds nothing
    // and ends.
    const int jobs = std::max(1, std::min<int>(options_.jobs, static_cast<int>(rows.size())));
    for (int job = 0; job < jobs; ++job) {
        workers.emplace_back([this, &rows, &next] {
            // The atomic increment hands each index to one worker only, so the rows need no lock.
            for (std::size_t index = next++; index < rows.size(); index = next++) runRow(rows[index], index);
        });
    }
}

std::vector<NamesSweep::Row> NamesSweep::sampleOf(std::vector<Row> rows) const {
    std::vector<Row> sample;
    std::set<std::string> kinds;
    for (Row& row : rows) {
        if (kinds.contains(row.lookUp.kind)) continue;
        row.edits = NameTakeOut::edits(row.lookUp, options_.application);
        // The kind is not marked as seen yet, so its next name gets a try. A kind with no name
        // that can be taken out has no row in the sample.
        if (row.edits.empty()) continue;
        // Before the move below, which may leave the row's kind empty.
        kinds.insert(row.lookUp.kind);
        sample.push_back(std::move(row));
    }
    return sample;
}

int NamesSweep::run(std::FILE* out) {
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    const auto met = NamesPlayMeets::record(options_.application, options_.touches, options_.frames, error);
    if (!met) {
        std::fprintf(out, "names-sweep: the names cannot be recorded: %s\n", error.c_str());
        return 1;
    }
    std::vector<Row> rows;
    // The set's order becomes the order of the rows, and so decides which name of a kind sampleOf
    // tries first.
    for (const LookUp& lookUp : *met) rows.push_back({lookUp, {}, Verdict::NotTakenOut, {}});
    if (options_.sample) rows = sampleOf(std::move(rows));

    // Clears what an earlier process with the same id may have left.
    fs::remove_all(work_);
    const bool baseline = runBaseline(error);
    if (baseline) runAll(rows);
    // Before the baseline is judged, so a failed sweep leaves no folder behind either.
    fs::remove_all(work_);
    if (!baseline) {
        std::fprintf(out, "names-sweep: %s\n", error.c_str());
        return 1;
    }

    std::map<Verdict, int> counts;
    for (const Row& row : rows) ++counts[row.verdict];
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(out, "names-sweep: %zu names%s of %zu looked up, %d jobs, %lld s\n", rows.size(),
                 options_.sample ? " (one of each kind)" : "", met->size(), options_.jobs,
                 static_cast<long long>(seconds));
    for (const Verdict verdict :
         {Verdict::Told, Verdict::ToldButStuck, Verdict::Silent, Verdict::Crash, Verdict::Hang, Verdict::NotTakenOut}) {
        // data() is printed as a C string, which holds because nameOf answers with string
        // literals. A verdict no row has is counted as 0 by the map.
        std::fprintf(out, "%s%s %d", verdict == Verdict::Told ? "" : ", ", RunVerdict::nameOf(verdict).data(),
                     counts[verdict]);
    }
    std::fprintf(out, "\n");
    for (const Row& row : rows) {
        // A full sweep lists only what was not told; a sample lists every row.
        if (row.verdict == Verdict::Told && !options_.sample) continue;
        std::fprintf(out, "%s\t%s\t%s\t%s%s%s\n", RunVerdict::nameOf(row.verdict).data(), row.lookUp.kind.c_str(),
                     row.lookUp.file.c_str(), row.lookUp.name.c_str(), row.detail.empty() ? "" : "\t",
                     row.detail.c_str());
    }
    // A sample without rows does not pass: there is nothing it has shown.
    const bool allTold = !rows.empty() && counts[Verdict::Told] == static_cast<int>(rows.size());
    // Once the runs are made, a full sweep answers 0 whatever the verdicts; a sample of five with
    // four told answers 1.
    return options_.sample && !allTold ? 1 : 0;
}

}  // namespace tools::sweep

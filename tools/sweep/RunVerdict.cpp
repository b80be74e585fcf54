/*
 * Sorts the outcome of one damaged run into a verdict. The questions are asked in a fixed order,
 * time limit, crash, then what standard error says, and the first that applies decides. For the
 * text, a single line has to hold both the name and a file: a listed file standing whole, or else
 * a path in the line that the caller's refersTo accepts.
 */
#include "RunVerdict.h"

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "TextRename.h"

namespace tools::sweep {

namespace {
// What the program ends with: played, stopped at its start, cannot be played.
constexpr int PLAYED = 0;
constexpr int REFUSED = 2;
constexpr int UNPLAYABLE = 3;

// Looked for in the text because a report need not change the status: undefined behaviour, for
// one, is by default reported while the run goes on.
constexpr std::array<std::string_view, 4> SANITIZER_REPORTS = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                                                               "runtime error:", "WARNING: ThreadSanitizer"};

// The cast matters: isalnum is undefined for negative values, which bytes above 127 have where
// char is signed.
bool continuesName(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// `word` in `line`, not run on by a name's letters; a path also not by a further part.
bool holdsWhole(std::string_view line, std::string_view word, bool path) {
    // An empty word would be found at every position.
    if (word.empty()) return false;
    // Goes on after a hit that is not whole: in "SnakeHead, Snake" the first "Snake" fails and the
    // second counts.
    for (std::size_t at = line.find(word); at != std::string_view::npos; at = line.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        const bool before = path || at == 0 || !continuesName(line[at - 1]);
        // The path "/c/lib" is refused in "/c/library" and in "/c/lib/a", but accepted in "/c/lib:
        // none".
        const bool after = end == line.size() || (!continuesName(line[end]) && !(path && line[end] == '/'));
        if (before && after) return true;
    }
    return false;
}

// Every full path the line names: from a "/" that begins a word to the end of the word.
std::vector<std::string_view> pathsIn(std::string_view line) {
    // The line "no bell in /c/a.txt, (/c/b)" gives "/c/a.txt" and "/c/b". The views point into the
    // line and live no longer than its text.
    std::vector<std::string_view> paths;
    for (std::size_t at = line.find('/'); at != std::string_view::npos; at = line.find('/', at + 1)) {
        if (at != 0 && line[at - 1] != ' ' && line[at - 1] != '(') continue;
        const std::size_t end = line.find_first_of(" );,", at);
        paths.push_back(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) break;
        // Skips the slashes inside the path just taken.
        at = end;
    }
    return paths;
}

bool crashed(const ChildRun::Outcome& outcome) {
    if (outcome.signal != 0) return true;
    for (const std::string_view report : SANITIZER_REPORTS) {
        if (outcome.standardError.find(report) != std::string::npos) return true;
    }
    return outcome.status != PLAYED && outcome.status != REFUSED && outcome.status != UNPLAYABLE;
}
}  // namespace

bool RunVerdict::tells(std::string_view standardError, const std::vector<std::string>& files, std::string_view name,
                       const RefersTo& refersTo) {
    // A message may repeat the name as the damaged file spells it, and "Snake" does not stand
    // whole in "SnakeX", so both spellings are tried.
    const std::string damaged = TextRename::damaged(name);
    std::size_t from = 0;
    while (from < standardError.size()) {
        std::size_t end = standardError.find('\n', from);
        if (end == std::string_view::npos) end = standardError.size();
        const std::string_view line = standardError.substr(from, end - from);
        from = end + 1;
        if (!holdsWhole(line, name, false) && !holdsWhole(line, damaged, false)) continue;
        for (const std::string& file : files) {
            if (holdsWhole(line, file, true)) return true;
        }
        // Calling an empty std::function would throw, and the default argument is one.
        if (!refersTo) continue;
        for (const std::string_view path : pathsIn(line)) {
            if (refersTo(path)) return true;
        }
    }
    return false;
}

Verdict RunVerdict::of(const ChildRun::Outcome& outcome, bool finished, const std::vector<std::string>& files,
                       std::string_view name, const RefersTo& refersTo) {
    if (outcome.timedOut) return Verdict::Hang;
    if (crashed(outcome)) return Verdict::Crash;
    if (!tells(outcome.standardError, files, name, refersTo)) return Verdict::Silent;
    // Only 0, 2 and 3 get this far. With 2 or 3 the run is told whether finished or not; with 0 it
    // must also have finished.
    return outcome.status != PLAYED || finished ? Verdict::Told : Verdict::ToldButStuck;
}

std::string_view RunVerdict::nameOf(Verdict verdict) {
    switch (verdict) {
        case Verdict::Told: return "told";
        case Verdict::ToldButStuck: return "told but stuck";
        case Verdict::Silent: return "silent";
        case Verdict::Crash: return "crash";
        case Verdict::Hang: return "hang";
        case Verdict::NotTakenOut: return "not taken out";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

}  // namespace tools::sweep

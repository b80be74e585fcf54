/*
 * Keeps two separate routes for lookups by name: tell() passes a miss to the one installed
 * function, and lookedUp() writes a lookup to the recorder, neither calling the other.
 */
#include "com/kovra/loader/PieceMisses.h"

#include <filesystem>
#include <set>

#include "platform/core/NameLookups.h"
#include "platform/core/Singletons.h"

namespace com::kovra::loader {

namespace {
PieceMisses::Teller installed = nullptr;
// The constant exists for its initialiser, which registers the reset before any teller can matter.
[[maybe_unused]] const bool resetWithSingletons = platform::core::Singletons::atReset([] { installed = nullptr; });
}  // namespace

void PieceMisses::install(Teller teller) { installed = teller; }

void PieceMisses::tell(const std::string& kind, const std::string& name, const PieceNeed& need) {
    if (installed != nullptr) installed(kind, name, need);
}

void PieceMisses::lookedUp(const std::string& kind, const std::string& name, const PieceNeed& need,
                           const std::string& holder) {
    // Leaves before any path is built, so lookups cost little while nothing records.
    if (!platform::core::NameLookups::recording()) return;
    std::set<std::string> files;
    for (const std::string* file : {&need.file, &holder}) {
        if (!file->empty()) files.insert(std::filesystem::path(*file).lexically_normal().string());
    }
    // Normalised paths in a set name a file once: "a/./b" and "a/b" give one entry.
    for (const std::string& library : need.libraries) {
        if (!library.empty()) files.insert(std::filesystem::path(library).lexically_normal().string());
    }
    // Several files are one place to look, as a look-up that searches several says it.
    std::string named;
    // The set is sorted, so "b" and "a" give "a or b" whatever order they came in.
    for (const std::string& file : files) named += (named.empty() ? "" : " or ") + file;
    platform::core::NameLookups::record(kind, named, name);
}

}  // namespace com::kovra::loader

#include "orvanta/data/DamageNotice.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>

#include "platform/core/ErrorHook.h"
#include "platform/core/Singletons.h"

namespace orvanta::data {
namespace {
std::atomic<bool> unplayable{false};

struct ToldLines {
    std::mutex mutex;
    std::vector<std::string> lines;
    // Each file told, with what it costs.
    std::set<std::string, std::less<>> costs;
};

ToldLines& told() {
    static ToldLines lines;
    return lines;
}

[[maybe_unused]] const bool resetWithSingletons = platform::core::Singletons::atReset([] {
    unplayable = false;
    const std::scoped_lock lock(told().mutex);
    told().lines.clear();
    told().costs.clear();
});

std::string faultOf(DamageNotice::Fault fault) {
    switch (fault) {
        case DamageNotice::Fault::CannotBeLoaded: return "cannot be loaded";
        case DamageNotice::Fault::HasADamagedRecord: return "has a damaged record";
        case DamageNotice::Fault::CannotBeRead: break;
    }
    return "cannot be read";
}

std::string costOf(const DamageNotice::Loss& loss) {
    if (loss.weight == DamageNotice::Weight::PlaysWithout) return " plays without " + loss.part;
    return loss.part.empty() ? " cannot be played" : " cannot be played without " + loss.part;
}
}  // namespace

void DamageNotice::tell(const Loss& loss, std::string_view file, std::string_view why) {
    const std::string name = fileName(file);
    const std::string line = loss.whole + costOf(loss) + ": " + loss.role + " " + name + " " + faultOf(loss.fault) +
                             (why.empty() ? "" : " (" + std::string(why) + ")");
    if (loss.weight == Weight::CannotBePlayed) unplayable = true;
    {
        // A file met again (a scene entered twice, a place's file reached from each of its
        // scenes) is not told again unless it costs something else now: a run marked as
        // unplayable must show the line that says why, not only one that a look is lost.
        const std::scoped_lock lock(told().mutex);
        if (!told().costs.insert(name + "\n" + costOf(loss)).second) return;
        told().lines.push_back(line);
    }
    platform::core::ErrorHook::notice(line);
}

std::string DamageNotice::fileName(std::string_view file) {
    return std::filesystem::path(file).lexically_normal().string();
}

bool DamageNotice::toldUnplayable() { return unplayable; }

bool DamageNotice::toldUnplayable(std::string_view file) {
    const std::string unplayableCost = fileName(file) + "\n cannot be played";
    const std::scoped_lock lock(told().mutex);
    const auto& costs = told().costs;
    const auto found = costs.lower_bound(unplayableCost);
    return found != costs.end() && found->starts_with(unplayableCost);
}

std::vector<std::string> DamageNotice::toldLines() {
    const std::scoped_lock lock(told().mutex);
    return told().lines;
}

}  // namespace orvanta::data

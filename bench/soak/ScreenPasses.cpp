/*
 * Follows the screen from frame to frame and keeps a first and a last memory reading for each one
 * sampled. note() moves the baseline and drops the readings when a screen is left for the first
 * time; sample() fills them again, and the growth methods look for the largest rise. A frame's
 * screen is best noted before it is sampled, or the change may wipe the new reading.
 */
#include "soak/ScreenPasses.h"

#include <algorithm>

namespace soak {

void ScreenPasses::note(const std::string& screen, std::int64_t frame) {
    if (screen == current_) return;
    // insert() reports true only for a name not yet in the set, so leaving the title a second time
    // moves nothing. A change to "" counts as leaving too.
    if (!current_.empty() && left_.insert(current_).second) {
        // A screen left for the first time may have loaded what later visits share:
        // readings taken before count for nothing.
        baselineFrame_ = frame;
        readings_.clear();
    }
    current_ = screen;
    if (!screen.empty()) seen_.insert(screen);
}

void ScreenPasses::sample(const std::string& screen, double residentMegabytes, double heapMegabytes) {
    if (baselineFrame_ == 0 || screen.empty()) return;
    const auto [entry, first] = readings_.try_emplace(screen);
    Readings& readings = entry->second;
    // The first sample sets both ends, so a screen sampled once shows a rise of 0.
    if (first) {
        readings.firstResident = residentMegabytes;
        readings.firstHeap = heapMegabytes;
    }
    readings.lastResident = residentMegabytes;
    readings.lastHeap = heapMegabytes;
}

double ScreenPasses::residentGrowth() const {
    // Starting from 0 hides a fall: readings of 50 and then 47 give 0, not -3.
    double growth = 0;
    for (const auto& [screen, readings] : readings_) {
        growth = std::max(growth, readings.lastResident - readings.firstResident);
    }
    return growth;
}

double ScreenPasses::heapGrowth() const {
    double growth = 0;
    for (const auto& [screen, readings] : readings_) growth = std::max(growth, readings.lastHeap - readings.firstHeap);
    return growth;
}

std::string ScreenPasses::heapGrowthScreen() const {
    double growth = 0;
    std::string where;
    for (const auto& [screen, readings] : readings_) {
        // Being strict, the comparison leaves a tie with the name that sorts first.
        if (readings.lastHeap - readings.firstHeap > growth) {
            growth = readings.lastHeap - readings.firstHeap;
            where = screen;
        }
    }
    return where;
}

}  // namespace soak

#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace soak {

// Which screens (the kinds of the running state) have been passed through, and how the
// memory sampled on each screen rose once every screen seen had been left for the first
// time: from then on the game has loaded everything it shows, so a rise is growth. Each
// screen is compared with itself only, since the title, the menu and a level hold
// different amounts by design and the run may end on any of them.
class ScreenPasses {
public:
    // Called after every frame with the kind of the running state ("" for none).
    void note(const std::string& screen, std::int64_t frame);
    // A reading of resident memory and heap in use, in megabytes, taken on `screen`.
    void sample(const std::string& screen, double residentMegabytes, double heapMegabytes);

    const std::set<std::string>& seen() const { return seen_; }
    // 0 until a first screen has been left: the frame from which growth counts.
    std::int64_t baselineFrame() const { return baselineFrame_; }

    // The largest rise on one screen from its first sample after the baseline to its last.
    double residentGrowth() const;
    double heapGrowth() const;
    // The screen of the largest rise of the heap ("" when nothing rose).
    std::string heapGrowthScreen() const;

private:
    struct Readings {
        double firstResident = 0;
        double firstHeap = 0;
        double lastResident = 0;
        double lastHeap = 0;
    };

    std::string current_;
    std::set<std::string> seen_;
    std::set<std::string> left_;
    std::int64_t baselineFrame_ = 0;
    std::map<std::string, Readings> readings_;
};

}  // namespace soak

#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace soak {

// Which screens (the kinds of the running state) have been passed through, and the
// resident memory and the heap in use once each had been left for the first time: the
// footprint of a game that has loaded everything it shows, from which any later growth
// is counted.
class ScreenPasses {
public:
    // Called after every frame with the kind of the running state ("" for none).
    void note(const std::string& screen, std::int64_t frame);

    const std::set<std::string>& seen() const { return seen_; }
    // -1 until a first screen has been left.
    double baselineMegabytes() const { return baseline_; }
    double baselineHeapMegabytes() const { return baselineHeap_; }
    std::int64_t baselineFrame() const { return baselineFrame_; }

private:
    std::string current_;
    std::set<std::string> seen_;
    std::set<std::string> left_;
    double baseline_ = -1;
    double baselineHeap_ = -1;
    std::int64_t baselineFrame_ = 0;
};

}  // namespace soak

#include "soak/ScreenPasses.h"

#include "soak/HeapInUse.h"
#include "soak/ResidentMemory.h"

namespace soak {

void ScreenPasses::note(const std::string& screen, std::int64_t frame) {
    if (screen == current_) return;
    if (!current_.empty() && left_.insert(current_).second) {
        baseline_ = ResidentMemory::megabytes();
        baselineHeap_ = HeapInUse::megabytes();
        baselineFrame_ = frame;
    }
    current_ = screen;
    if (!screen.empty()) seen_.insert(screen);
}

}  // namespace soak

/*
 * Passes name lookups to one optional recorder shared by all threads. A flag kept in step with the
 * recorder lets record() return without locking when none is installed.
 */
#include "platform/core/NameLookups.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "platform/core/Singletons.h"

namespace platform::core {
namespace {
struct Installed {
    std::mutex mutex;
    NameLookups::Recorder recorder;
    std::atomic<bool> listening{false};
};

Installed& installed() {
    static Installed state;
    return state;
}

// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons = Singletons::atReset([] { NameLookups::setRecorder(nullptr); });
}  // namespace

NameLookups::Recorder NameLookups::setRecorder(Recorder recorder) {
    Installed& state = installed();
    const std::scoped_lock lock(state.mutex);
    state.listening = static_cast<bool>(recorder);
    return std::exchange(state.recorder, std::move(recorder));
}

// Relaxed order is enough, since the flag is only a hint and the recorder itself is read under the
// mutex.
bool NameLookups::recording() { return installed().listening.load(std::memory_order_relaxed); }

void NameLookups::record(std::string_view kind, std::string_view file, std::string_view name) {
    if (!recording()) return;
    Installed& state = installed();
    const std::scoped_lock lock(state.mutex);
    // Checked again because the recorder may have been removed since the flag was read. It runs
    // with the mutex held, so it must not call record() or setRecorder().
    if (state.recorder) state.recorder(kind, file, name);
}

}  // namespace platform::core

#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace test_support {

// A named pipe that nobody writes to, where a data file is expected. Opening it for
// reading waits for a writer that never comes, so a reader that does not check what it
// opens hangs. While this object lives, a watchdog lets such a reader go once it has
// waited `patience`, and remembers that it had to: the faulty reader then fails its test
// instead of hanging the run.
class StuckFifo {
public:
    explicit StuckFifo(std::filesystem::path path,
                       std::chrono::milliseconds patience = std::chrono::milliseconds(1500));
    ~StuckFifo();
    StuckFifo(const StuckFifo&) = delete;
    StuckFifo& operator=(const StuckFifo&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Whether a reader got stuck in the pipe and had to be let go. Ask once the reader is
    // done: this ends the watch first, since a reader let go can run on and return before
    // the watchdog has noted that it let it go.
    bool rescuedAReader();

private:
    void stopWatching();
    void watch(std::chrono::milliseconds patience);

    std::filesystem::path path_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> rescued_{false};
    std::thread watchdog_;
};

}  // namespace test_support

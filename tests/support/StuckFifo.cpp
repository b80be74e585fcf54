#include "support/StuckFifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <system_error>

namespace test_support {

StuckFifo::StuckFifo(std::filesystem::path path, std::chrono::milliseconds patience) : path_(std::move(path)) {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    std::filesystem::create_directories(path_.parent_path(), ignored);
    if (::mkfifo(path_.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo " << path_;
    watchdog_ = std::thread([this, patience] { watch(patience); });
}

StuckFifo::~StuckFifo() {
    stopWatching();
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

bool StuckFifo::rescuedAReader() {
    stopWatching();
    return rescued_;
}

void StuckFifo::stopWatching() {
    stop_ = true;
    if (watchdog_.joinable()) watchdog_.join();
}

void StuckFifo::watch(std::chrono::milliseconds patience) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    while (!stop_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (Clock::now() - start < patience) continue;
        // A non-blocking open for writing succeeds only while a reader has the pipe open;
        // closing again at once gives that reader an end of file.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            rescued_ = true;
            ::close(fd);
        }
    }
}

}  // namespace test_support

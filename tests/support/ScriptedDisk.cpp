#include "support/ScriptedDisk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/io/DiskSync.h"

namespace test_support {
namespace {

using namespace std::chrono_literals;
using platform::io::DiskSync;

// How long a held sync waits for the test to let it go: a test that fails does not hang.
constexpr auto HELD_AT_MOST = 30s;
// How long the disk waits, as it goes, for a sync still under way in it.
constexpr auto LEFT_AT_MOST = 60s;

}  // namespace

ScriptedDisk::ScriptedDisk() : parent_(::getpid()) {
    DiskSync::setSyncHook([this](const std::filesystem::path& path) { return sync(path); });
}

ScriptedDisk::~ScriptedDisk() {
    {
        const std::lock_guard lock(mutex_);
        held_.clear();
    }
    released_.notify_all();
    // A test that failed already has said why; it is not held up a second bound.
    if (!::testing::Test::HasFailure() && !syncsSettled()) {
        ADD_FAILURE() << "the syncs asked for did not finish within " << SETTLE_BOUND.count() << " s";
    }
    // The hook points here: no sync may be inside it once this is gone.
    const auto deadline = std::chrono::steady_clock::now() + LEFT_AT_MOST;
    while (!DiskSync::pending().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(2ms);
    }
    DiskSync::setSyncHook({});
}

void ScriptedDisk::hold(const std::filesystem::path& path) {
    const std::lock_guard lock(mutex_);
    held_.insert(path);
}

void ScriptedDisk::release(const std::filesystem::path& path) {
    {
        const std::lock_guard lock(mutex_);
        held_.erase(path);
    }
    released_.notify_all();
}

std::filesystem::path ScriptedDisk::holding() const {
    const std::lock_guard lock(mutex_);
    return holding_;
}

std::vector<ScriptedDisk::Synced> ScriptedDisk::synced() const {
    const std::lock_guard lock(mutex_);
    return synced_;
}

std::vector<std::filesystem::path> ScriptedDisk::paths() const {
    std::vector<std::filesystem::path> paths;
    for (const Synced& done : synced()) paths.push_back(done.path);
    return paths;
}

std::errc ScriptedDisk::sync(const std::filesystem::path& path) {
    if (::getpid() == parent_) {
        std::unique_lock lock(mutex_);
        if (held_.contains(path)) {
            holding_ = path;
            released_.wait_for(lock, HELD_AT_MOST, [&] { return !held_.contains(path); });
            holding_.clear();
        }
    }
    std::this_thread::sleep_for(delay_);
    const std::lock_guard lock(mutex_);
    synced_.push_back({path, std::this_thread::get_id()});
    return path == failing_ ? std::errc::io_error : std::errc{};
}

bool syncsSettled() { return DiskSync::settle(SETTLE_BOUND); }

bool eventually(const std::function<bool()>& done) {
    for (const auto deadline = std::chrono::steady_clock::now() + 10s; !done();) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

}  // namespace test_support

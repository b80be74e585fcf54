/*
 * Takes write access to a folder away from the calling thread and gives it back on destruction.
 * The constructor clears the write bits, then drops the thread's effective CAP_DAC_OVERRIDE if it
 * has one, since that capability ignores mode bits. The destructor must run on the same thread,
 * because capabilities belong to a thread.
 */
#include "support/ReadOnlyFolder.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>

namespace test_support {
namespace {

namespace fs = std::filesystem;

// The capability sets of the calling thread (the system call works per thread, unlike
// the library wrappers that would change the whole process).
struct ThreadCapabilities {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};

    ThreadCapabilities() {
        if (syscall(SYS_capget, &header, data) != 0) throw std::runtime_error("capget failed");
    }
    // Each word holds 32 capabilities: number 33 would be bit 1 of data[1].
    bool effective(int capability) const { return (data[capability / 32].effective & (1u << (capability % 32))) != 0; }
    // Changes the effective set only; the permitted set keeps the capability, which is what lets
    // the destructor raise it again.
    bool setEffective(int capability, bool on) {
        auto& word = data[capability / 32].effective;
        word = on ? word | (1u << (capability % 32)) : word & ~(1u << (capability % 32));
        return syscall(SYS_capset, &header, data) == 0;
    }
};

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(fs::path folder) : folder_(std::move(folder)), mode_(fs::status(folder_).permissions()) {
    fs::permissions(folder_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    ThreadCapabilities capabilities;
    if (capabilities.effective(CAP_DAC_OVERRIDE)) {
        if (!capabilities.setEffective(CAP_DAC_OVERRIDE, false)) throw std::runtime_error("capset failed");
        overrideSetAside_ = true;
    }
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (overrideSetAside_) ThreadCapabilities().setEffective(CAP_DAC_OVERRIDE, true);
    // The error code overload keeps a failure from throwing out of the destructor.
    std::error_code ignored;
    fs::permissions(folder_, mode_, fs::perm_options::replace, ignored);
}

}  // namespace test_support

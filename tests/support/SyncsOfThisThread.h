#pragma once

#include <cstddef>
#include <thread>

#include "support/FailingSqliteDisk.h"
#include "support/ScriptedDisk.h"

namespace test_support {

// While it lives, counts the syncs asked on the thread that made it: the database
// engine's (through FailingSqliteDisk, for the connections opened meanwhile) and the
// storage layer's (through ScriptedDisk).
class SyncsOfThisThread {
public:
    std::ptrdiff_t count() const;
    const ScriptedDisk& storage() const { return storage_; }

private:
    const std::thread::id thread_ = std::this_thread::get_id();
    FailingSqliteDisk engine_;
    ScriptedDisk storage_;
};

}  // namespace test_support

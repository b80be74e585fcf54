#pragma once

namespace test_support {

// While it lives, the database engine writes its files through a layer of the tests:
// every connection opened meanwhile reads and writes as usual until fail() is asked,
// then sees the writes or the syncs of all its files (the database, its log) fail as a
// full or failing disk fails them, with the system's error number given. Connections
// opened meanwhile are closed before it goes.
class FailingSqliteDisk {
public:
    enum class Call { Write, Sync };

    FailingSqliteDisk();
    ~FailingSqliteDisk();
    FailingSqliteDisk(const FailingSqliteDisk&) = delete;
    FailingSqliteDisk& operator=(const FailingSqliteDisk&) = delete;

    void fail(Call call, int number);
    void heal();
};

}  // namespace test_support

#pragma once

#include <string>
#include <thread>
#include <vector>

namespace test_support {

// While it lives, the database engine writes its files through a layer of the tests:
// every connection opened meanwhile reads and writes as usual until fail() is asked,
// then sees the writes or the syncs of all its files (the database, its log) fail as a
// full or failing disk fails them, with the system's error number given. Connections
// opened meanwhile are closed before it goes.
class FailingSqliteDisk {
public:
    // IndexGrowth: the log's index mapped for a writer, who grows it first where it is
    // short (the engine writes it through memory, not through its writes). Every such
    // map fails, as if the index were always short: a disk full before the index is
    // made refuses it that way.
    enum class Call { Write, Sync, IndexGrowth };

    FailingSqliteDisk();
    ~FailingSqliteDisk();
    FailingSqliteDisk(const FailingSqliteDisk&) = delete;
    FailingSqliteDisk& operator=(const FailingSqliteDisk&) = delete;

    // From the call after `after` more of its kind have gone through as usual.
    void fail(Call call, int number, int after = 0);
    void heal();
    // The writes asked of the engine's files since the layer was made, failed ones too.
    int writes() const;
    // The locks of the engine's files refused since the layer was made because another
    // connection held them; read from any thread.
    int refusedLocks() const;
    // The syncs the engine asked of its files since the layer was made, in order: the
    // file's name as the engine gave it and the thread that asked; read from any thread.
    struct Sync {
        std::string file;
        std::thread::id thread;
    };
    std::vector<Sync> syncs() const;
};

}  // namespace test_support

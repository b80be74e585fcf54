#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvanta/menu/ExtraStatusData.h"

namespace platform::io {
class SqliteDatabase;
}

namespace orvanta::menu {

// The progress in "status.db" of the storage folder: one row with the level index and
// one row per collected extra with its viewed and captured marks. Every statement binds
// its values; a failure is reported with the fixed prefix, the engine's error number and
// message, and the operation returns normally.
class GameStatusDB {
public:
    static constexpr const char* FILE_NAME = "status.db";

    // Opens or creates "status.db" in the storage folder.
    GameStatusDB();
    ~GameStatusDB();
    GameStatusDB(const GameStatusDB&) = delete;
    GameStatusDB& operator=(const GameStatusDB&) = delete;

    // The position of the level row, or -1.
    int level();
    void changeLevel(int lvl);
    // Every extras row to not viewed, not captured.
    void clearExtras();
    // Reads every extras row into the held records (the newest row of a name wins).
    void loadExtras();
    const std::map<std::string, ExtraStatusData>& extras() const { return extras_; }
    int extrasLength() const { return extrasLength_; }
    // An immediate update of a held record, or an entry of the pending insert batch.
    void modifyExtra(const std::string& name, int viewed, int captured);
    // Runs the pending insert batch, if any.
    void updateExtrasTable();

private:
    struct PendingExtra {
        std::string name;
        int viewed = 0;
        int captured = 0;
    };

    void createTables();
    void createExtrasIfNotExists();
    void createLevel(int lvl);
    void updateExtra(const std::string& name, int viewed, int captured);
    void insertExtra(const std::string& name, int viewed, int captured);

    std::unique_ptr<platform::io::SqliteDatabase> conn_;
    bool hasToCreateTables_ = false;
    std::map<std::string, ExtraStatusData> extras_;
    int extrasLength_ = 0;
    std::vector<PendingExtra> insertBatch_;
};

}  // namespace orvanta::menu

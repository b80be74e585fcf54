#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "orvanta/menu/GameStatusDB.h"
#include "platform/io/AppFolders.h"
#include "platform/io/SqliteDatabase.h"

// status_db_seed_corpus FOLDER: writes progress databases in the form fuzz_status_db
// reads (a flag byte, the database's length in three bytes, the database, the log): the
// game's own file, the same with its latest commits still in the log, files whose tables
// another program made (a column missing, columns added, a position that is text, rows
// of one extra repeated), a file of no database, an empty one and a cut one.
namespace {

namespace fs = std::filesystem;

fs::path work;

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeSeed(const fs::path& file, std::string_view database, std::string_view log = {}, bool withLog = false) {
    std::string bytes;
    bytes += static_cast<char>(withLog ? 1 : 0);
    for (int shift = 0; shift < 24; shift += 8) bytes += static_cast<char>((database.size() >> shift) & 0xFF);
    bytes += database;
    bytes += log;
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void clearWork() {
    for (const auto& entry : fs::directory_iterator(work)) fs::remove_all(entry.path());
}

// A database made by running `statements` on a fresh file.
std::string madeBy(const std::vector<std::string_view>& statements) {
    clearWork();
    const fs::path file = work / orvanta::menu::GameStatusDB::FILE_NAME;
    {
        platform::io::SqliteDatabase database;
        if (!database.open(file)) return {};
        for (const std::string_view sql : statements) {
            if (!database.exec(sql)) return {};
        }
    }
    return readAll(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: status_db_seed_corpus FOLDER\n");
        return 2;
    }
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    work = fs::temp_directory_path() / ("pelagrin-status-db-seeds-" + std::to_string(getpid()));
    fs::create_directories(work);
    platform::io::AppFolders::setStorageFolder(work);
    const fs::path file = work / orvanta::menu::GameStatusDB::FILE_NAME;

    bool written = true;
    {
        clearWork();
        orvanta::menu::GameStatusDB database;
        database.changeLevel(4);
        database.modifyExtra("extra1", 1, 1);
        database.modifyExtra("extra2", 0, 1);
        database.updateExtrasTable();
        // While it is open, its latest commits are in the log.
        written = written && writeSeed(folder / "logged", readAll(file), readAll(file.string() + "-wal"), true);
    }
    const std::string game = readAll(file);
    written = written && writeSeed(folder / "game", game);
    written = written && writeSeed(folder / "cut", std::string_view(game).substr(0, game.size() / 2));
    written = written && writeSeed(folder / "no-level-position",
                                   madeBy({"CREATE TABLE level (empId INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)",
                                           "INSERT INTO level (name) VALUES ('Orvanta')"}));
    written = written &&
              writeSeed(folder / "more-columns",
                        madeBy({"CREATE TABLE level (empId INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, position "
                                "INTEGER, note TEXT)",
                                "INSERT INTO level (name, position, note) VALUES ('Orvanta', 2, 'x')",
                                "CREATE TABLE extras (empId INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, viewed "
                                "INTEGER, captured INTEGER, seen TEXT)",
                                "INSERT INTO extras (name, viewed, captured) VALUES ('extra1', 1, 0), ('extra1', 0, "
                                "1), ('extra3', 1, 1)"}));
    written = written && writeSeed(folder / "text-position",
                                   madeBy({"CREATE TABLE level (empId INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, "
                                           "position INTEGER)",
                                           "INSERT INTO level (name, position) VALUES ('Orvanta', 'seven')",
                                           "CREATE TABLE extras (empId INTEGER PRIMARY KEY, name TEXT)"}));
    written = written && writeSeed(folder / "no-database", "these bytes are no database at all");
    written = written && writeSeed(folder / "empty", "");
    fs::remove_all(work);
    if (!written || game.empty()) {
        std::fprintf(stderr, "status_db_seed_corpus: could not write the seeds\n");
        return 1;
    }
    return 0;
}

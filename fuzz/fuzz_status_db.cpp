#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "orvanta/menu/GameStatusDB.h"
#include "platform/io/AppFolders.h"

// Any bytes as the progress database of the storage folder, with or without a log beside
// it: the game opens it as at its start (setting it aside, repairing it or reading it),
// reads and writes everything it keeps there, and opens it again as the next start does.
// Nothing may crash, leak or trip a sanitizer, whatever the file holds.
//
// Input: a flag byte (bit 0: a write-ahead log follows the database), three bytes of the
// database's length (little-endian, cut to what is there), the database, then the log.
namespace {

namespace fs = std::filesystem;
using orvanta::menu::GameStatusDB;

fs::path storage;

void put(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
}

// What the game does with its database over a run: the start's reads, a level
// completed, extras found, seen and cleared.
void play(GameStatusDB& database) {
    (void)database.level();
    database.loadExtras();
    for (const auto& [name, record] : database.extras()) (void)(name.size() + record.id.size());
    database.changeLevel(3);
    database.modifyExtra("extra1", 0, 1);
    database.modifyExtra("extra2", 1, 1);
    database.updateExtrasTable();
    database.loadExtras();
    database.modifyExtra("extra1", 1, 1);
    database.clearExtras();
    (void)database.level();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    storage = base / ("pelagrin-fuzz-status-db-" + std::to_string(getpid()));
    fs::create_directories(storage);
    platform::io::AppFolders::setStorageFolder(storage);
    std::atexit([] { fs::remove_all(storage); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const bool withLog = (data[0] & 1) != 0;
    const std::size_t declared = data[1] | (std::size_t{data[2]} << 8) | (std::size_t{data[3]} << 16);
    const std::string_view rest(reinterpret_cast<const char*>(data + 4), size - 4);
    const std::string_view file = rest.substr(0, declared);
    const std::string_view log = rest.substr(file.size());

    // Files set aside by the previous input go, so each input meets only its own.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(storage, ignored)) fs::remove_all(entry.path(), ignored);
    const fs::path database = storage / GameStatusDB::FILE_NAME;
    put(database, file);
    if (withLog) put(database.string() + "-wal", log);

    {
        GameStatusDB first;
        play(first);
    }
    GameStatusDB next;
    play(next);
    return 0;
}

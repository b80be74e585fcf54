#include "orvanta/menu/SaveFiles.h"

#include <string>
#include <vector>

#include "orvanta/menu/GameStatus.h"
#include "orvanta/menu/GameStatusDB.h"
#include "platform/io/FileAside.h"
#include "platform/io/SharedObject.h"
#include "platform/io/SqliteCompanionFiles.h"
#include "platform/io/StoragePlaces.h"
#include "platform/services/LocalGameService.h"

namespace orvanta::menu {
namespace {

namespace fs = std::filesystem;
using platform::io::SqliteCompanionFiles;
using platform::io::StoragePlaces;
using platform::services::LocalGameService;

std::vector<StoragePlaces::Place> places() {
    using Kind = StoragePlaces::Kind;
    const std::string database = std::string("/") + GameStatusDB::FILE_NAME;
    const std::string service = LocalGameService::FOLDER;
    return {
        // The journal, the log and its index before the file: the file takes those that
        // are files along when it goes. The engine writes all four in place; it opens a
        // journal beside the file to see whether a crash left it.
        {SqliteCompanionFiles::journal(database).string(), Kind::FileWrittenInPlace},
        {SqliteCompanionFiles::log(database).string(), Kind::FileWrittenInPlace},
        {SqliteCompanionFiles::logIndex(database).string(), Kind::FileWrittenInPlace},
        {database, Kind::FileWrittenInPlace},
        {std::string(GameStatus::LEVEL_FILE), Kind::File},
        {std::string(GameStatus::COMPLETED_FILE), Kind::File},
        {std::string(GameStatus::FIRST_TIME_FILE), Kind::File},
        {"/" + platform::io::SharedObject::fileName(GameStatus::GAME_DATA), Kind::File},
        {service + LocalGameService::ACHIEVEMENTS_FILE, Kind::File},
        {service + LocalGameService::SCORES_FILE, Kind::File},
    };
}

}  // namespace

SaveFiles::SetAside SaveFiles::clearPlaces() {
    SetAside setAside;
    for (const auto& [place, aside] : StoragePlaces::clearAll(places())) {
        setAside.insert(place);
        if (place.filename() == GameStatusDB::FILE_NAME) platform::io::FileAside::moveDatabaseLogAlong(place, aside);
    }
    return setAside;
}

}  // namespace orvanta::menu

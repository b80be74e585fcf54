#pragma once

#include <memory>
#include <string_view>

#include "platform/io/AmfValue.h"
#include "platform/io/SharedObject.h"

namespace com::kovra::utils {

// The game's local shared object: a key-value store that survives restarts. Opened once
// by the saved-game status; changes stay in memory until saveGameData() writes them.
class SharedObjectData {
private:
    static constexpr std::string_view GAME_DATA = "GameData_Kovra.io";

public:
    static constexpr std::string_view DEBUG_DATA = "SharedDebugData";

    // Opens (or creates) the shared object of that name and keeps it as the game data.
    // On failure the game data stays what it was.
    static void readGameData(std::string_view dataType = GAME_DATA);
    // The value stored under `key`; null when there is none (or nothing is open).
    static platform::io::AmfValue getGameDataValue(std::string_view key);
    // Stores the value in memory; written at the next saveGameData().
    static void setGameDataValue(std::string_view key, platform::io::AmfValue value);
    // Writes the game data to disk now.
    static void saveGameData();
    // Stores the value and writes at once. The object written is always the one
    // readGameData opened, whatever `dataType` names.
    static void saveData(std::string_view key, platform::io::AmfValue value, std::string_view dataType = GAME_DATA);

    // The open shared object; null before the first successful readGameData.
    static std::shared_ptr<platform::io::SharedObject> gameData();
    // Forgets the open shared object (for a new run in the same process, as tests do).
    static void closeGameData();
};

}  // namespace com::kovra::utils

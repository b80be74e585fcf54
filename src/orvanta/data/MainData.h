#pragma once

#include <memory>
#include <string>

#include "platform/core/Singletons.h"

namespace platform::io {
class XmlDocument;
}
namespace com::kovra::errors {
class RejectedRecords;
}

namespace orvanta::data {

class LevelData;
class ExtraData;
namespace sound {
class SoundsData;
}
namespace menu {
class MenuData;
}
namespace inventory {
class InventoryData;
}

// Every loaded data set of the run, and where the data files lie.
class MainData {
public:
    MainData() = delete;

    // The start's lists of the menu's entries, of the extras and of the sounds the game's
    // own code plays (the common ones and the menus'), under assetsPath().
    static constexpr const char* MENU_DATA_FILE = "/mainMenu/menuData";
    static constexpr const char* EXTRA_DATA_FILE = "/robotConstruction/extraData";
    static constexpr const char* SOUNDS_PERMANENT_FILE = "/soundData";
    static constexpr const char* SOUNDS_MENU_FILE = "/mainMenu/soundData";
    // The one library kept for the whole run: the panels and buttons every screen shares.
    static constexpr const char* COMMON_LIBRARY_FILE = "/commons/resources.swf";
    // The list of the parts made once for the run, and their library.
    static constexpr const char* COMMON_PARTS_LIST = "/commons/parts";
    static constexpr const char* COMMON_PARTS_FILE = "/commons/parts.swf";

    // The scene being played.
    static inline std::shared_ptr<LevelData> levelData;
    // Shared by the scenes of one place; null outside a place.
    static inline std::shared_ptr<sound::SoundsData> soundsLevelData;
    static inline std::shared_ptr<menu::MenuData> menuData;
    static inline std::shared_ptr<ExtraData> extraData;
    // The items of the place; null outside a place, so the next place reads its own.
    static inline std::shared_ptr<inventory::InventoryData> inventoryData;
    static inline std::shared_ptr<sound::SoundsData> soundsPermanent;
    static inline std::shared_ptr<sound::SoundsData> soundsMenu;

    // The application folder's native path, without a trailing separator.
    static std::string assetsPath();
    // assetsPath() + "/levels/" + level + "/".
    static std::string getLevelPath(const std::string& level);

    // A data file read whole and parsed; null after a report when it is missing,
    // unreadable or not well-formed XML, and then why in `why`, when given.
    static std::unique_ptr<platform::io::XmlDocument> loadXml(const std::string& filePath, std::string* why = nullptr);
    // The data sets of the files at these native paths, their readers reporting to the
    // file's gathering `rejected`, when they reject anything. A file that cannot be read is reported and gives an
    // empty set, so a caller never holds a null set; why it could not be read goes in
    // `why`, when given.
    static std::shared_ptr<sound::SoundsData> loadSoundsData(const std::string& filePath,
                                                             com::kovra::errors::RejectedRecords& rejected,
                                                             std::string* why = nullptr);
    static std::shared_ptr<menu::MenuData> loadMenuData(const std::string& filePath,
                                                        com::kovra::errors::RejectedRecords& rejected,
                                                        std::string* why = nullptr);
    // The extras data rejects nothing: of its records the game uses the names alone.
    static std::shared_ptr<ExtraData> loadExtraData(const std::string& filePath, std::string* why = nullptr);
    static std::shared_ptr<inventory::InventoryData> loadInventoryData(const std::string& filePath,
                                                                       com::kovra::errors::RejectedRecords& rejected,
                                                                       std::string* why = nullptr);
    // The one reader of a scene's level file (LevelData::file()): parses it into `level`,
    // its readers reporting to `rejected`, and answers true; false after a report when the
    // file is missing, unreadable or not well-formed XML, with why in `why`, when given,
    // and `level` left unparsed.
    static bool readLevelFile(LevelData& level, com::kovra::errors::RejectedRecords& rejected,
                              std::string* why = nullptr);
    // The scene `level` read from its level file; null when it cannot be read (why in `why`,
    // when given).
    static std::shared_ptr<LevelData> loadLevelData(const std::string& level,
                                                    com::kovra::errors::RejectedRecords& rejected,
                                                    std::string* why = nullptr);

    // Forgets every loaded data set.
    static void reset();

private:
    // Each test starts with nothing loaded, as a fresh process does.
    static inline const bool resetWithSingletons = platform::core::Singletons::atReset(&reset);
};

}  // namespace orvanta::data

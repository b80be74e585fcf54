#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvanta/data/CameraPosData.h"
#include "orvanta/data/DressInfo.h"
#include "orvanta/data/FilesData.h"
#include "orvanta/data/entity/EntityData.h"
#include "orvanta/data/entity/StateData.h"

namespace platform::io {
class XmlNode;
}
namespace com::kovra::errors {
class RejectedRecords;
}

namespace orvanta::data::sound {
class SoundsData;
}

namespace orvanta::data {

// One scene, read from its level file "lev": its entities, camera start positions, file
// lists, dresses, level behaviour and the sounds it names.
class LevelData {
public:
    // The level file's name in the scene's folder.
    static constexpr const char* FILE_NAME = "lev";

    explicit LevelData(std::string level);

    std::string level;
    // The scene's folder; every file of the scene is named relative to it.
    std::string path;
    std::vector<std::shared_ptr<CameraPosData>> cameraData;
    // Filled by the level-assets loading, not by the parser.
    std::shared_ptr<sound::SoundsData> soundsData;
    // The ids of every "sound" element, in document order, without repeats or empties.
    std::vector<std::string> soundsIdsToLoad;
    std::optional<std::string> extraClass;
    std::vector<std::shared_ptr<DressInfo>> dresses;
    bool hasDresses = false;
    std::vector<std::string> bitmapAnimations;

    // The level file of the scene of that name, as every reader, check and line names it.
    static std::string fileOf(const std::string& level);
    // The scene's level file: fileOf(level).
    std::string file() const { return fileOf(level); }
    // Null before parsing. A file without "files" is reported and gets empty lists.
    const std::shared_ptr<FilesData>& filesData() const { return filesData_; }
    // A file without "e" is reported and has no entities; an empty entity record (two
    // "|" in a row, or one at either end) is reported and skipped. Every report, the
    // records' own included, goes to `rejected`.
    void parseData(const platform::io::XmlNode& xmlData, com::kovra::errors::RejectedRecords& rejected);
    // The id of the last entity of that name; 0 (the first entity) for an unknown name.
    std::int32_t getIdByName(const std::string& name) const;
    // The last entity of that name, as the scene finds it; null for an unknown name.
    const entity::EntityData* entityByName(const std::string& name) const;
    const std::vector<std::shared_ptr<entity::EntityData>>& entities() const { return entities_; }
    // Null when the entity has no such state or the index is outside the list.
    std::shared_ptr<entity::StateData> getStateDataByIds(std::int32_t entityId, const std::string& stateId) const;

private:
    std::vector<std::shared_ptr<entity::EntityData>> entities_;
    std::map<std::string, std::int32_t> entitiesByName_;
    std::shared_ptr<FilesData> filesData_;
};

}  // namespace orvanta::data

/*
 * Turns the game's XML data files into its data sets. loadXml is the common way in: it reads a
 * file whole and parses it, and the loaders hand the root element to a record's constructor or to
 * LevelData::parseData. The loaders return what they build and leave the shared static fields
 * alone; here only reset writes them. A sound, menu, extras or inventory file that cannot be read
 * still yields a set, built from an empty element, while a level that cannot be read yields null.
 */
#include "orvanta/data/MainData.h"

#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/errors/throwError.h"
#include "com/kovra/utils/FileUtils.h"
#include "orvanta/data/ExtraData.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/inventory/InventoryData.h"
#include "orvanta/data/menu/MenuData.h"
#include "orvanta/data/sound/SoundsData.h"
#include "platform/io/XmlDocument.h"

namespace orvanta::data {

using com::kovra::errors::RejectedRecords;
using com::kovra::errors::throwError;
using com::kovra::utils::FileUtils;
using platform::io::XmlDocument;
using platform::io::XmlNode;

namespace {

// Parses the file when it can, else hands the record an empty element: every question
// it asks answers "" or nothing.
template <typename Record>
std::shared_ptr<Record> load(const std::string& filePath, RejectedRecords& rejected, std::string* why) {
    const auto document = MainData::loadXml(filePath, why);
    return std::make_shared<Record>(document ? document->root() : XmlNode(), rejected);
}

}  // namespace

std::string MainData::assetsPath() { return FileUtils::applicationPath(); }

// With assetsPath() "/app" and level "harbour" this gives "/app/levels/harbour/"; the closing
// slash lets callers append a file name directly.
std::string MainData::getLevelPath(const std::string& level) { return assetsPath() + "/levels/" + level + "/"; }

std::unique_ptr<XmlDocument> MainData::loadXml(const std::string& filePath, std::string* why) {
    const std::optional<std::string> text = FileUtils::loadData(filePath, why);
    if (!text) return nullptr;
    std::string reason;
    auto document = XmlDocument::parse(*text, &reason);
    // The parser writes to a local string so that the report can quote its reason even when the
    // caller passed no `why`.
    if (!document) {
        throwError("Malformed data file " + filePath + ": " + reason);
        if (why != nullptr) *why = reason;
    }
    return document;
}

std::shared_ptr<sound::SoundsData> MainData::loadSoundsData(const std::string& filePath, RejectedRecords& rejected,
                                                            std::string* why) {
    return load<sound::SoundsData>(filePath, rejected, why);
}

std::shared_ptr<menu::MenuData> MainData::loadMenuData(const std::string& filePath, RejectedRecords& rejected,
                                                       std::string* why) {
    return load<menu::MenuData>(filePath, rejected, why);
}

std::shared_ptr<ExtraData> MainData::loadExtraData(const std::string& filePath, std::string* why) {
    const auto document = loadXml(filePath, why);
    // ExtraData's constructor takes no `rejected`, so this cannot go through load() and repeats
    // its fallback to an empty element.
    return std::make_shared<ExtraData>(document ? document->root() : XmlNode());
}

std::shared_ptr<inventory::InventoryData> MainData::loadInventoryData(const std::string& filePath,
                                                                      RejectedRecords& rejected, std::string* why) {
    return load<inventory::InventoryData>(filePath, rejected, why);
}

bool MainData::readLevelFile(LevelData& level, RejectedRecords& rejected, std::string* why) {
    const auto document = loadXml(level.file(), why);
    // Leaving before parseData keeps `level` as its constructor made it, with filesData() still
    // null.
    if (document == nullptr) return false;
    level.parseData(document->root(), rejected);
    return true;
}

std::shared_ptr<LevelData> MainData::loadLevelData(const std::string& level, RejectedRecords& rejected,
                                                   std::string* why) {
    auto levelData = std::make_shared<LevelData>(level);
    return readLevelFile(*levelData, rejected, why) ? levelData : nullptr;
}

// Drops only this class's references: a set that someone else still holds lives on. A data set
// added to the class has to be cleared here too, or it outlasts a reset.
void MainData::reset() {
    levelData = nullptr;
    soundsLevelData = nullptr;
    menuData = nullptr;
    extraData = nullptr;
    inventoryData = nullptr;
    soundsPermanent = nullptr;
    soundsMenu = nullptr;
}

}  // namespace orvanta::data

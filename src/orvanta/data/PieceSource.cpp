/*
 * Builds the PieceNeed that goes with a request for a piece: what suffers when it is nowhere, how
 * badly, and which file to name. The static functions choose these for each origin, the scene ones
 * reading MainData::levelData at the moment of the call, and playsWithout or cannotPlayWithout
 * then adds the weight and the part. A source holds its own copies, so it does not follow a later
 * change of scene.
 */
#include "orvanta/data/PieceSource.h"

#include <utility>

#include "orvanta/data/DamageNotice.h"
#include "orvanta/data/FilesData.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"

namespace orvanta::data {

using com::kovra::loader::PieceNeed;

PieceSource::PieceSource(std::string whole, std::string role, std::string file, std::vector<std::string> libraries)
    : whole_(std::move(whole)),
      role_(std::move(role)),
      file_(DamageNotice::fileName(file)),
      libraries_(std::move(libraries)) {}

PieceSource PieceSource::commons() {
    // No libraries are passed because the file is itself the library. PieceNotice relies on this:
    // it silences a plays-on miss only for a need that lists libraries.
    return PieceSource("the game", "the common library", MainData::assetsPath() + MainData::COMMON_LIBRARY_FILE);
}

PieceSource PieceSource::commonParts() {
    return PieceSource("the game", "the list of common parts", MainData::assetsPath() + MainData::COMMON_PARTS_LIST,
                       {MainData::assetsPath() + MainData::COMMON_PARTS_FILE});
}

PieceSource PieceSource::sceneInventory() {
    const auto& level = MainData::levelData;
    // filesData() is null until the level is parsed, and the inventory's name comes from it, so
    // both are tested.
    if (level == nullptr || level->filesData() == nullptr) return PieceSource("the game", "its inventory", "");
    return PieceSource("the scene " + level->level, "its inventory", level->path + level->filesData()->inventoryData,
                       sceneLibraries());
}

PieceSource PieceSource::scene() {
    const auto& level = MainData::levelData;
    if (level == nullptr) return PieceSource("the game", "its level file", "");
    // The level file follows from the scene's name alone, so an unparsed level still gets its own
    // source, with an empty library list.
    return PieceSource("the scene " + level->level, "its level file", level->file(), sceneLibraries());
}

std::vector<std::string> PieceSource::sceneLibraries() {
    std::vector<std::string> libraries;
    const auto& level = MainData::levelData;
    if (level == nullptr || level->filesData() == nullptr) return libraries;
    // The assets files come before the common ones, and a name in both lists is added twice. Names
    // are appended to level->path as they stand, so that path has to end in a separator.
    for (const auto* names : {&level->filesData()->assetsFiles, &level->filesData()->commonAssetsFiles}) {
        for (const std::string& name : *names) libraries.push_back(level->path + name);
    }
    return libraries;
}

PieceSource PieceSource::placeExtras(const std::string& place) {
    return PieceSource("the place " + place, "its extras library", MainData::getLevelPath(place) + "extras.swf");
}

PieceNeed PieceSource::playsWithout(std::string part) const {
    return need(PieceNeed::Weight::PlaysWithout, std::move(part));
}

PieceNeed PieceSource::cannotPlayWithout(std::string part) const {
    return need(PieceNeed::Weight::CannotBePlayed, std::move(part));
}

PieceNeed PieceSource::need(PieceNeed::Weight weight, std::string part) const {
    return {.whole = whole_,
            .weight = weight,
            .part = std::move(part),
            .role = role_,
            .file = file_,
            .libraries = libraries_};
}

}  // namespace orvanta::data

#include "orvanta/levels/PlaceScenes.h"

#include <deque>
#include <set>
#include <utility>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/DamageNotice.h"
#include "orvanta/data/FilesData.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/levels/ScenesLedTo.h"
#include "platform/core/DeferredReports.h"

namespace orvanta::levels {

using data::MainData;

namespace {
// The inventory a scene's level file names, as one file however the path spells it; empty
// when it names none.
std::string inventoryOf(const data::LevelData& scene) {
    const auto& files = scene.filesData();
    if (files == nullptr || files->inventoryData.empty()) return {};
    return data::DamageNotice::fileName(scene.path + files->inventoryData);
}
}  // namespace

PlaceScenes::PlaceScenes(std::shared_ptr<const data::LevelData> first, const std::string& inventory) {
    if (first == nullptr) return;
    const std::string place = data::DamageNotice::fileName(inventory);
    std::set<std::string> seen = {first->level};
    std::deque<std::string> waiting;
    const auto leadsOn = [&seen, &waiting](const data::LevelData& scene) {
        for (const std::string& id : ScenesLedTo::from(scene)) {
            if (seen.insert(id).second) waiting.push_back(id);
        }
    };
    leadsOn(*first);
    scenes_.push_back(std::move(first));
    // The other scenes' faults are theirs to tell when they are played.
    const platform::core::DeferredReports dropped;
    com::kovra::errors::RejectedRecords rejected;
    while (!waiting.empty()) {
        auto scene = MainData::loadLevelData(waiting.front(), rejected);
        waiting.pop_front();
        if (scene == nullptr) {
            everySceneRead_ = false;
            continue;
        }
        if (inventoryOf(*scene) != place) continue;
        leadsOn(*scene);
        scenes_.push_back(std::move(scene));
    }
}

}  // namespace orvanta::levels

#include "orvanta/data/SceneAssetReferences.h"

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/inventory/InventoryData.h"

namespace orvanta::data {

using com::kovra::errors::RejectedRecords;

namespace {
// The kinds of a state's animation: a library's clip, an animation rasterised from one,
// a composite animation.
constexpr std::int32_t kClip = 0;
constexpr std::int32_t kAnimatedBitmap = 1;
constexpr std::int32_t kComposite = 2;
// Shaking the camera is all a "Camera" event does.
constexpr const char* kCameraEvent = "Camera";

bool firesMoreThanTheCamera(const entity::StateData& state) {
    for (const auto& [frame, event] : state.eventsToDispatch()) {
        if (event != nullptr && event->type != kCameraEvent) return true;
    }
    return false;
}
}  // namespace

void SceneAssetReferences::reportAnimations(const LevelData& level, const Loaded& loaded, RejectedRecords& rejected) {
    for (const auto& entity : level.entities()) {
        if (entity == nullptr) continue;
        for (const auto& [id, state] : entity->states()) {
            // A state without an animation shows nothing, as its record says.
            if (state == nullptr || !state->animation() || state->animation()->empty()) continue;
            const std::string& name = *state->animation();
            const bool held = state->animationType == kComposite        ? loaded.composite(name)
                              : state->animationType == kAnimatedBitmap ? loaded.animatedBitmap(name)
                              : state->animationType == kClip           ? loaded.clip(name)
                                                                        : true;  // its kind is the reader's report
            if (held) continue;
            const std::string holder = state->animationType == kComposite ? "animation list" : "library";
            rejected.report(
                "entity " + entity->name() + " in state " + id + " shows " + name + ", which no " + holder + " holds",
                firesMoreThanTheCamera(*state) ? RejectedRecords::Cost::Breaks : RejectedRecords::Cost::Look);
        }
    }
}

void SceneAssetReferences::reportPictures(const inventory::InventoryData& inventory, const Loaded& loaded,
                                          RejectedRecords& rejected) {
    for (const auto& item : inventory.items()) {
        // An item without an asset has no picture, as its record says.
        if (item == nullptr || !item->asset || item->asset->empty()) continue;
        const std::string& asset = *item->asset;
        for (const std::string& picture : {(item->isExtra ? "Icon_Extra_" : "Icon_") + asset, "IconBig_" + asset}) {
            if (!loaded.clip(picture)) {
                rejected.report("the item " + item->name + " has no picture " + picture + " in any library",
                                RejectedRecords::Cost::Look);
            }
        }
    }
}

}  // namespace orvanta::data

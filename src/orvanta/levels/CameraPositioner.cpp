#include "orvanta/levels/CameraPositioner.h"

#include "com/kovra/errors/throwError.h"
#include "com/kovra/view/CameraController.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/CameraPosData.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/levels/PreviousSceneNames.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"

namespace orvanta::levels {

std::shared_ptr<const data::CameraPosData> CameraPositioner::chooseEntry() {
    const auto& level = data::MainData::levelData;
    if (level == nullptr) return nullptr;
    auto& status = status::LevelStatus::getInstance();
    for (const auto& entry : level->cameraData) {
        if (entry == nullptr) continue;
        // A position without a scene holds whatever the player comes from.
        if (entry->level && !entry->level->empty() &&
            !PreviousSceneNames::isPrevious(*level, *entry->level, status.previousLevel)) {
            continue;
        }
        if (entry->item && !entry->item->empty()) {
            // An item the place does not have can never be held: that entry never applies.
            if (status.inventory == nullptr || status.inventory->getItem(*entry->item) == nullptr) {
                com::kovra::errors::throwError("camera entry names an item the place lacks: " + *entry->item);
                continue;
            }
            if (!status.inventory->isPicked(*entry->item)) continue;
        }
        return entry;
    }
    return nullptr;
}

std::shared_ptr<const data::CameraPosData> CameraPositioner::setPosition() {
    const auto entry = chooseEntry();
    if (entry == nullptr) return nullptr;
    if (const auto& camera = com::kovra::view::ViewController::getInstance()->cameraController()) {
        // The variation first: the vertical placement below already counts it.
        camera->cameraVariation = static_cast<double>(entry->cameraVariation);
        camera->forceCameraPosition(entry->x, entry->y);
    }
    return entry;
}

}  // namespace orvanta::levels

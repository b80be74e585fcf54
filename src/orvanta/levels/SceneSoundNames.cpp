/*
 * Walks the level file's own sound list and then every state of every entity, asking the sound
 * manager for each id. The answers are dropped: the lookup itself is the point.
 */
#include "orvanta/levels/SceneSoundNames.h"

#include "orvanta/data/LevelData.h"
#include "orvanta/data/entity/EntityData.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/data/sound/SoundEventData.h"
#include "orvanta/sound/SoundTypesManager.h"

namespace orvanta::levels {

void SceneSoundNames::check(const data::LevelData& level) {
    const auto sounds = sound::SoundTypesManager::getInstance();
    for (const std::string& id : level.soundsIdsToLoad) sounds->sceneSound(id);
    for (const auto& entity : level.entities()) {
        if (entity == nullptr) continue;
        for (const auto& [name, state] : entity->states()) {
            if (state == nullptr) continue;
            // A sound fired on several frames is asked for once per frame, as nothing here removes
            // duplicates.
            for (const auto& [frame, event] : state->sounds()) {
                if (event != nullptr) sounds->sceneSound(event->id);
            }
        }
    }
}

}  // namespace orvanta::levels

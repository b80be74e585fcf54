/*
 * Collects the scene ids found in the dispatch events of every entity state into a set, so several
 * exits to one scene give a single entry and the ids come out in sorted order.
 */
#include "orvanta/levels/ScenesLedTo.h"

#include "orvanta/data/LevelData.h"
#include "orvanta/data/entity/EntityData.h"
#include "orvanta/data/entity/EntityDispatchEventData.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/levels/Level.h"
#include "orvanta/levels/entities/components/EntityComposer.h"

namespace orvanta::levels {

std::set<std::string> ScenesLedTo::from(const data::LevelData& scene) {
    std::set<std::string> next;
    for (const auto& entity : scene.entities()) {
        if (entity == nullptr) continue;
        for (const auto& [name, state] : entity->states()) {
            if (state == nullptr) continue;
            for (const auto& [frame, event] : state->eventsToDispatch()) {
                // The checks run in order: an event without text is dropped before its text is
                // read and compared with the completion name and this scene's own id.
                if (event == nullptr || event->type != entities::components::EntityComposer::LEVEL_EVENT ||
                    !event->event || event->event->empty() || *event->event == Level::LEVEL_COMPLETED ||
                    *event->event == scene.level) {
                    continue;
                }
                next.insert(*event->event);
            }
        }
    }
    return next;
}

}  // namespace orvanta::levels

/*
 * Looks up the camera effects and achievements that state timelines name, through resolvers that
 * tell of a name leading nowhere. Play calls cameraEffect or achievement with a single text, while
 * check goes through a whole level file in advance. Both routes share effectOf and achievementOf,
 * so a name is judged and described the same way in each.
 */
#include "orvanta/levels/TimelineNames.h"

#include "com/kovra/view/CameraEffects.h"
#include "orvanta/data/GameAchievements.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/NameResolver.h"
#include "orvanta/data/entity/EntityData.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/levels/entities/components/EntityComposer.h"

namespace orvanta::levels {

using data::MainData;
using entities::components::EntityComposer;

namespace {
bool playsEffect(const std::string& text) { return com::kovra::view::CameraEffects::plays(text); }

bool hasAchievement(const std::string& id) { return data::GameAchievements::has(id); }

bool effectOf(const data::LevelData& level, const std::string& text) {
    return data::NameResolver::costsScene(level, "camera effect").resolve(text, playsEffect);
}

// Described as a loss to the whole game, not to the scene as for a camera effect; the scene's
// level file is named only as the place where the id stands.
bool achievementOf(const data::LevelData& level, const std::string& id) {
    return data::NameResolver({.whole = "the game",
                               .part = "one of its achievements",
                               .role = "the scene " + level.level + "'s level file"},
                              level.file(), "achievement")
        .resolve(id, hasAchievement);
}
}  // namespace

bool TimelineNames::cameraEffect(const std::string& text) {
    const auto& level = MainData::levelData;
    // With no running scene there is no level file to name, so the plain lookup answers without a
    // resolver.
    return level != nullptr ? effectOf(*level, text) : playsEffect(text);
}

bool TimelineNames::achievement(const std::string& id) {
    const auto& level = MainData::levelData;
    return level != nullptr ? achievementOf(*level, id) : hasAchievement(id);
}

void TimelineNames::check(const data::LevelData& level) {
    for (const auto& entity : level.entities()) {
        if (entity == nullptr) continue;
        for (const auto& [name, state] : entity->states()) {
            if (state == nullptr) continue;
            for (const auto& [frame, event] : state->eventsToDispatch()) {
                if (event == nullptr || !event->type) continue;
                // An event of a matching type but without text is still looked up, as an empty
                // name, instead of being skipped.
                const std::string text = event->event.value_or("");
                if (*event->type == EntityComposer::CAMERA_EFFECT_EVENT) effectOf(level, text);
                if (*event->type == EntityComposer::ACHIEVEMENTS_EVENT) achievementOf(level, text);
            }
        }
    }
}

}  // namespace orvanta::levels

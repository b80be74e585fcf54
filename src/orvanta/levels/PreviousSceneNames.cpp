#include "orvanta/levels/PreviousSceneNames.h"

#include <optional>

#include "orvanta/data/CameraPosData.h"
#include "orvanta/data/GameScenes.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/NameResolver.h"
#include "orvanta/data/entity/EntityData.h"
#include "orvanta/data/entity/EntityInitialStateData.h"

namespace orvanta::levels {

namespace {
data::NameResolver resolver(const data::LevelData& level) {
    return data::NameResolver::costsScene(level, "previous scene");
}
}  // namespace

bool PreviousSceneNames::isPrevious(const data::LevelData& level, const std::string& name,
                                    const std::string& previous) {
    if (name == ANY) return true;
    if (name.empty()) return false;
    if (name == previous) return true;
    resolver(level).resolve(name, &data::GameScenes::has);
    return false;
}

void PreviousSceneNames::check(const data::LevelData& level) {
    const auto scenes = resolver(level);
    const auto ask = [&scenes](const std::optional<std::string>& name) {
        if (name && !name->empty() && *name != ANY) scenes.resolve(*name, &data::GameScenes::has);
    };
    for (const auto& position : level.cameraData) {
        if (position != nullptr) ask(position->level);
    }
    for (const auto& entity : level.entities()) {
        if (entity == nullptr) continue;
        for (const auto& rule : entity->initialStates) {
            if (rule != nullptr) ask(rule->from);
        }
    }
}

}  // namespace orvanta::levels

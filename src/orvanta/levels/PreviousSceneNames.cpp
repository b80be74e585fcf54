#include "orvanta/levels/PreviousSceneNames.h"

#include <optional>

#include "orvanta/data/CameraPosData.h"
#include "orvanta/data/GameScenes.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/NameResolver.h"
#include "orvanta/data/entity/EntityData.h"
#include "orvanta/data/entity/EntityInitialStateData.h"

namespace orvanta::levels {

void PreviousSceneNames::check(const data::LevelData& level) {
    const auto resolver = data::NameResolver::costsScene(level, "previous scene");
    const auto ask = [&resolver](const std::optional<std::string>& name) {
        if (name && !name->empty() && *name != ANY) resolver.resolve(*name, &data::GameScenes::has);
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

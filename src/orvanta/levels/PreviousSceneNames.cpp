#include "orvanta/levels/PreviousSceneNames.h"

#include <optional>

#include "orvanta/data/CameraPosData.h"
#include "orvanta/data/GameScenes.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/NameResolver.h"
#include "orvanta/data/entity/EntityData.h"
#include "orvanta/data/entity/EntityInitialStateData.h"
#include "orvanta/data/entity/StateData.h"

namespace orvanta::levels {

using data::entity::EntityData;
using data::entity::EntityInitialStateData;

namespace {
constexpr const char* KIND = "previous scene";

bool isAsked(const std::optional<std::string>& name) {
    return name && !name->empty() && *name != PreviousSceneNames::ANY;
}

// Whether the rule's state puts the hero down: the scene cannot be entered from the
// rule's scene without it.
bool bringsTheHeroIn(const EntityData& entity, const EntityInitialStateData& rule) {
    if (!rule.state) return false;
    const auto state = entity.state(*rule.state);
    return state != nullptr && state->exit() != nullptr;
}

void resolve(const data::LevelData& level, const std::string& name) {
    data::NameResolver::costsScene(level, KIND).resolve(name, &data::GameScenes::has);
}

void resolve(const data::LevelData& level, const EntityData& entity, const EntityInitialStateData& rule) {
    if (!bringsTheHeroIn(entity, rule)) {
        resolve(level, *rule.from);
        return;
    }
    data::NameResolver::breaksScene(level, KIND)
        .resolve(*rule.from, &data::GameScenes::has, "the entity " + entity.name());
}

// Whether `name` is `previous`, the scene the player comes from (ANY is every scene). A
// name that is not is looked up with `lookUp`, which tells it if no scene has it.
template <class LookUp>
bool matches(const std::string& name, const std::string& previous, LookUp&& lookUp) {
    if (name == PreviousSceneNames::ANY) return true;
    if (name.empty()) return false;
    if (name == previous) return true;
    lookUp();
    return false;
}
}  // namespace

bool PreviousSceneNames::isPrevious(const data::LevelData& level, const std::string& name,
                                    const std::string& previous) {
    return matches(name, previous, [&] { resolve(level, name); });
}

bool PreviousSceneNames::isPrevious(const data::LevelData& level, const EntityData& entity,
                                    const EntityInitialStateData& rule, const std::string& previous) {
    // A rule without a scene to come from never applies.
    return rule.from && matches(*rule.from, previous, [&] { resolve(level, entity, rule); });
}

void PreviousSceneNames::check(const data::LevelData& level) {
    for (const auto& position : level.cameraData) {
        if (position != nullptr && isAsked(position->level)) resolve(level, *position->level);
    }
    for (const auto& entity : level.entities()) {
        if (entity == nullptr) continue;
        for (const auto& rule : entity->initialStates) {
            if (rule != nullptr && isAsked(rule->from)) resolve(level, *entity, *rule);
        }
    }
}

}  // namespace orvanta::levels

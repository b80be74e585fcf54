/*
 * Replaces the general ASK request with one naming the missing ingredients, and grants the reward
 * on a giving state. Both decisions read the picked flags afresh at each state change, so nothing
 * is remembered here. The constructor declares the asking states through the same askFor that
 * changeState uses.
 */
#include "orvanta/levels/specialFunctionalities/CauldronWitch.h"

#include "orvanta/data/entity/StoredItemsData.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"

namespace orvanta::levels::specialFunctionalities {

CauldronWitch::CauldronWitch(entities::components::EntityComposer* entityComposer)
    : BasicFunctionality(entityComposer) {
    if (entityComposer_ != nullptr) NeededStates::ofEntityBehaviour(NAME, stateNames(entityComposer_->name())).check();
}

std::vector<NeededStates::State> CauldronWitch::stateNames(const std::string& witch) {
    std::vector<NeededStates::State> states;
    for (const bool fairy : {false, true}) {
        for (const bool tooth : {false, true}) {
            for (const bool rose : {false, true}) {
                // The eight combinations give seven different names: "AskRose" comes twice,
                // because askFor does not look at rose once fairy and tooth are picked.
                states.push_back({witch, askFor(fairy, tooth, rose), ASK, NeededStates::Weight::PlaysWithout});
            }
        }
    }
    return states;
}

std::string CauldronWitch::changeState(const std::string& newState) {
    auto& inventory = *status::LevelStatus::getInstance().inventory;
    const bool fairy = inventory.isPicked(FAIRY);
    const bool tooth = inventory.isPicked(TOOTH);
    const bool rose = inventory.isPicked(ROSE);
    // The flags add as 0 or 1: fairy and rose without tooth make 2 and earn the reward, while one
    // or all three earn nothing. The state's name need only contain GIVE.
    if (newState.find(GIVE) != std::string::npos && (fairy + tooth + rose) == 2) {
        inventory.pickItem(data::entity::StoredItemsData(REWARD, true));
    }
    return newState == ASK ? askFor(fairy, tooth, rose) : newState;
}

std::string CauldronWitch::askFor(bool fairy, bool tooth, bool rose) {
    if (fairy && tooth) return "AskRose";
    if (fairy) return rose ? "AskTooth" : "AskRoseTooth";
    if (tooth) return rose ? "AskFairy" : "AskRoseFairy";
    return rose ? "AskToothFairy" : "AskEverything";
}

}  // namespace orvanta::levels::specialFunctionalities

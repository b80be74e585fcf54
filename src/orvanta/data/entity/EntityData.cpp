#include "orvanta/data/entity/EntityData.h"

#include <algorithm>

#include "com/kovra/errors/throwError.h"
#include "orvanta/data/SplitList.h"
#include "platform/core/Convert.h"

namespace orvanta::data::entity {

using com::kovra::errors::throwError;
using platform::core::Convert;

EntityData::EntityData(std::string_view data) {
    if (!data.empty()) parseData(data);
}

void EntityData::parseData(std::string_view data) {
    parsed_ = true;
    const std::vector<std::string> sections = Convert::split(data, "%");
    const SplitList header(sections.front(), ",");
    if (sections.front().empty()) throwError("entity record without a header");
    name_ = header.textOrEmpty(1);
    x = header.integer(2);
    y = header.integer(3);
    angle = header.integer(4);
    defaultState_ = header.text(5);

    const std::string rules = sections.size() > 1 ? sections[1] : std::string();
    if (!rules.empty()) {
        hasInitialStates_ = true;
        for (const std::string& ruleText : Convert::split(rules, "/")) {
            const SplitList rule(ruleText, ",");
            auto initial = std::make_shared<EntityInitialStateData>(rule.text(1), rule.text(2));
            initial->priority = rule.integer(3);
            for (std::size_t n = 4; n <= rule.size(); ++n) {
                const SplitList item(rule.textOrEmpty(n), "#");
                initial->items.push_back(std::make_shared<InitItemData>(item.textOrEmpty(1), item.is(2, "1")));
            }
            initial->hasItems = !initial->items.empty();
            initialStates.push_back(std::move(initial));
        }
        // The order compares with "<" only, never answering "equal": a stable sort keeps
        // rules of equal priority in file order, where an unstable one may not.
        std::stable_sort(initialStates.begin(), initialStates.end(), sortByPriority);
    }

    for (std::size_t s = 2; s < sections.size(); ++s) {
        const std::vector<std::string> fields = Convert::split(sections[s], "#");
        const SplitList identity(fields.front(), ",");
        auto state = std::make_shared<StateData>();
        states_[identity.textOrEmpty(1)] = state;
        state->parseData(fields);
        if (state->animationType == 1 && state->animation()) bitmapAnimations.push_back(*state->animation());
    }
}

bool EntityData::sortByPriority(const std::shared_ptr<EntityInitialStateData>& a,
                                const std::shared_ptr<EntityInitialStateData>& b) {
    return a->priority < b->priority;
}

}  // namespace orvanta::data::entity

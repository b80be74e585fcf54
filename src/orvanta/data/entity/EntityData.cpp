#include "orvanta/data/entity/EntityData.h"

#include <algorithm>

#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/utils/SplitViews.h"
#include "orvanta/data/RecordValues.h"
#include "orvanta/data/entity/EntityDispatchEventData.h"

namespace orvanta::data::entity {

using com::kovra::errors::RejectedRecords;
using com::kovra::utils::SplitViews;

EntityData::EntityData(std::string_view data, RejectedRecords& rejected) {
    if (!data.empty()) parseData(data, rejected);
}

void EntityData::parseData(std::string_view data, RejectedRecords& rejected) {
    parsed_ = true;
    // Every section, rule and field is a view into the record: only what a record keeps
    // is copied.
    const SplitViews sections(data, '%');
    const SplitViews header(sections.textOrEmpty(1), ',');
    if (sections.textOrEmpty(1).empty()) rejected.report("entity record without a header");
    name_ = header.textOrEmpty(1);
    const RecordValues values(rejected, "entity " + name_);
    defaultState_ = header.text(5);

    const std::string_view rules = sections.textOrEmpty(2);
    if (!rules.empty()) {
        hasInitialStates_ = true;
        SplitViews::each(rules, '/', [this, &values](std::string_view ruleText) {
            const SplitViews rule(ruleText, ',');
            auto initial = std::make_shared<EntityInitialStateData>(rule.text(1), rule.text(2));
            initial->priority = values.integer(rule.textOrEmpty(3));
            for (std::size_t n = 4; n <= rule.size(); ++n) {
                const SplitViews item(rule.textOrEmpty(n), '#');
                initial->items.push_back(
                    std::make_shared<InitItemData>(std::string(item.textOrEmpty(1)), values.flag(item.textOrEmpty(2))));
            }
            initial->hasItems = !initial->items.empty();
            initialStates.push_back(std::move(initial));
        });
        // The order compares with "<" only, never answering "equal": a stable sort keeps
        // rules of equal priority in file order, where an unstable one may not.
        std::stable_sort(initialStates.begin(), initialStates.end(), sortByPriority);
    }

    bool hasBubble = false;
    for (std::size_t s = 3; s <= sections.size(); ++s) {
        const SplitViews fields(sections.textOrEmpty(s), '#');
        const SplitViews identity(fields.textOrEmpty(1), ',');
        auto state = std::make_shared<StateData>();
        states_[std::string(identity.textOrEmpty(1))] = state;
        state->parseData(fields, rejected, name_);
        if (state->animationType == StateData::BITMAP && state->animation())
            bitmapAnimations.push_back(*state->animation());
        hasBubble = hasBubble || state->bubbleData() != nullptr;
    }

    // Where it is drawn. What the player touches and where the hero walks are its states'
    // own places, so elsewhere it costs a look; but the bubble the player acts through
    // stands by it, and may stand out of reach.
    const RecordValues::Cost place = hasBubble ? RecordValues::Cost::Breaks : RecordValues::Cost::Look;
    x = values.integer(header.textOrEmpty(2), place);
    y = values.integer(header.textOrEmpty(3), place);
    angle = values.integer(header.textOrEmpty(4), RecordValues::Cost::Look);
}

std::shared_ptr<StateData> EntityData::state(const std::string& id) const {
    const auto found = states_.find(id);
    return found == states_.end() ? nullptr : found->second;
}

std::vector<std::string> EntityData::stateIds() const {
    std::vector<std::string> ids;
    ids.reserve(states_.size());
    for (const auto& [id, state] : states_) ids.push_back(id);
    return ids;
}

bool EntityData::accepts(std::string_view state) const {
    return sends(state) || state == SHOW_GLOW || state == HIDE_GLOW;
}

bool EntityData::sends(std::string_view state) const {
    return state == DISPOSE || states_.contains(std::string(state));
}

bool EntityData::isHeard(std::string_view type) const {
    if (sends(type) || type == HERO_ENTER || type == HERO_EXIT || type == HERO_BUBBLE) return true;
    for (const auto& [id, state] : states_) {
        if (state == nullptr) continue;
        if (state->extraClass) return true;
        for (const auto& [frame, event] : state->eventsToDispatch()) {
            if (event != nullptr && event->event == type) return true;
        }
    }
    return false;
}

bool EntityData::sortByPriority(const std::shared_ptr<EntityInitialStateData>& a,
                                const std::shared_ptr<EntityInitialStateData>& b) {
    return a->priority < b->priority;
}

}  // namespace orvanta::data::entity

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "orvanta/data/entity/IndexData.h"

namespace orvanta::data::entity {

// A reaction: when the entity `name` reports the event or state `type`, this entity goes
// to `nextState`, needing `item` when one is given.
class EntityListenEventData : public IndexData {
public:
    explicit EntityListenEventData(std::optional<std::string> entityName = std::nullopt,
                                   std::optional<std::string> type = std::nullopt,
                                   std::optional<std::string> nextState = std::nullopt, bool keeps = false,
                                   std::int32_t i = 0, std::optional<std::string> item = std::nullopt)
        : IndexData(i),
          name(std::move(entityName)),
          type(std::move(type)),
          nextState(std::move(nextState)),
          item(std::move(item)),
          isKept(keeps) {}

    std::optional<std::string> name;
    std::optional<std::string> type;
    std::optional<std::string> nextState;
    std::optional<std::string> item;
    bool isKept;
};

}  // namespace orvanta::data::entity

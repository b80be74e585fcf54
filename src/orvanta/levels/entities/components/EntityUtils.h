#pragma once

#include <optional>
#include <string>

namespace orvanta::levels::entities::components {

class EntityComposer;

class EntityUtils {
public:
    EntityUtils() = delete;

    // The state the entity moves to at the end of its current animation: the first
    // completion action whose item is empty or picked (a picked item is used unless the
    // action keeps it); nothing when none applies.
    static std::optional<std::string> onCompleteAction(const EntityComposer& entity);
};

}  // namespace orvanta::levels::entities::components

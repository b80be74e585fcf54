#pragma once

#include <memory>
#include <string>
#include <vector>

namespace orvanta::levels::entities::components {
class EntityComposer;
}

namespace orvanta::levels::specialFunctionalities {

// The entities a level behaviour acts on, by the names the behaviour declares: the
// behaviour finds each through this, and a name the running scene lacks is told as a
// damaged record of its level file (the scene cannot be played), so that a room whose
// rule has nothing to act on is heard of as it opens.
class NeededEntities {
public:
    NeededEntities(std::string behaviour, std::vector<std::string> names);

    // Looks every declared name up once, telling each the scene lacks.
    void check() const;
    // The declared entity of that name, or null (told as a miss).
    std::shared_ptr<entities::components::EntityComposer> find(const std::string& name) const;
    const std::vector<std::string>& names() const { return names_; }

private:
    std::string behaviour_;
    std::vector<std::string> names_;
};

}  // namespace orvanta::levels::specialFunctionalities

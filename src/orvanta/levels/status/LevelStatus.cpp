#include "orvanta/levels/status/LevelStatus.h"

#include "com/kovra/errors/throwError.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/status/InventoryStatus.h"

namespace orvanta::levels::status {

LevelStatus& LevelStatus::getInstance() {
    static const SingletonEnforcer token{};
    static LevelStatus* const singleton = new LevelStatus(&token);
    return *singleton;
}
LevelStatus::LevelStatus(const SingletonEnforcer* singletonEnforcer) : inventory(std::make_unique<InventoryStatus>()) {
    if (singletonEnforcer == nullptr) com::kovra::errors::throwError("this is a singleton");
}
void LevelStatus::clear() {}
void LevelStatus::storeLevel(const std::vector<std::shared_ptr<entities::components::EntityComposer>>& /*entities*/) {}
std::optional<std::string> LevelStatus::getEntityState(const std::string& /*entityId*/) const { return std::nullopt; }

}  // namespace orvanta::levels::status

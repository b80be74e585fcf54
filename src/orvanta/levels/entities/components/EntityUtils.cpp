#include "orvanta/levels/entities/components/EntityUtils.h"

namespace orvanta::levels::entities::components {

std::optional<std::string> EntityUtils::onCompleteAction(const EntityComposer& /*entity*/) { return std::nullopt; }

}  // namespace orvanta::levels::entities::components

#include "orvanta/levels/entities/components/InitialStateSetter.h"

namespace orvanta::levels::entities::components {

std::optional<std::string> InitialStateSetter::getInitialState(int /*id*/) { return std::nullopt; }

}  // namespace orvanta::levels::entities::components

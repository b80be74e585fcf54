/*
 * Restores the static run values to the defaults their declarations give.
 */
#include "com/kovra/core/AppContext.h"

namespace com::kovra::core {

void AppContext::reset() {
    zoom = std::numeric_limits<double>::quiet_NaN();
    hasCamera = false;
    currentState.clear();
}

}  // namespace com::kovra::core

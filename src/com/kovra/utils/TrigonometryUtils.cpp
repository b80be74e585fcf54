/*
 * Brings an angle, given as a number or as text, into one turn.
 */
#include "com/kovra/utils/TrigonometryUtils.h"

#include "platform/core/Convert.h"

namespace com::kovra::utils {

double TrigonometryUtils::normalizeAngle(double angle) {
    const double r = std::fmod(angle, 360.0);
    // -450 leaves -90 and becomes 270.
    return r < 0 ? r + 360 : r;
}

double TrigonometryUtils::normalizeAngle(std::string_view angle) {
    return normalizeAngle(platform::core::Convert::toNumber(angle));
}

}  // namespace com::kovra::utils

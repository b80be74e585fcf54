#include "orvanta/data/RecordValues.h"

#include <cmath>
#include <utility>

#include "com/kovra/errors/RejectedRecords.h"
#include "platform/core/Convert.h"

namespace orvanta::data {

using platform::core::Convert;

RecordValues::RecordValues(com::kovra::errors::RejectedRecords& rejected, std::string where)
    : rejected_(rejected), where_(std::move(where)) {}

double RecordValues::number(std::string_view text) const {
    const double value = Convert::toNumber(text);
    if (std::isnan(value)) report(text, "a number");
    return value;
}

std::int32_t RecordValues::integer(std::string_view text) const { return Convert::toInt32(number(text)); }

bool RecordValues::flag(std::string_view text) const {
    if (text == "1") return true;
    if (!text.empty() && text != "0") report(text, "a flag (0 or 1)");
    return false;
}

std::int32_t RecordValues::choice(std::string_view text, std::int32_t last, std::string_view what) const {
    const double value = Convert::toNumber(text);
    if (!(value >= 0 && value <= last && value == std::trunc(value))) {
        report(text, std::string(what) + " (0 to " + std::to_string(last) + ")");
    }
    return Convert::toInt32(value);
}

void RecordValues::report(std::string_view text, std::string_view isNot) const {
    rejected_.report(where_ + ": \"" + std::string(text) + "\" is not " + std::string(isNot));
}

}  // namespace orvanta::data

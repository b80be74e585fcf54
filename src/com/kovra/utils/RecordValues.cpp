#include "com/kovra/utils/RecordValues.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/Convert.h"

namespace com::kovra::utils {

using platform::core::Convert;

namespace {
// The text as a line may show it: a control character is written as its escape rather
// than sent to the terminal.
std::string shown(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 0x20 && code != 0x7f) {
            out += c;
            continue;
        }
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\v': out += "\\v"; break;
            case '\f': out += "\\f"; break;
            default: {
                char escape[5];
                std::snprintf(escape, sizeof escape, "\\x%02x", code);
                out += escape;
            }
        }
    }
    return out;
}
}  // namespace

RecordValues::RecordValues(errors::RejectedRecords& rejected, std::string where)
    : rejected_(rejected), where_(std::move(where)) {}

double RecordValues::number(std::string_view text, Cost cost) const {
    if (const std::optional<double> value = Convert::toFiniteNumber(text)) return *value;
    // A number past the largest reads as an infinity: a delay that never runs out, a
    // position nowhere. An empty one reads as 0: a gate at the scene's edge, a sound
    // muted. No record means either.
    report(text, "a number", cost);
    return Convert::toNumber(text);
}

std::int32_t RecordValues::integer(std::string_view text, Cost cost) const {
    if (const std::optional<std::int32_t> value = Convert::toWholeNumber(text)) return *value;
    // A fraction would be cut, and a number past 32 bits wrap to another: a hero's step of
    // 99999999999 is one of 1215752191.
    if (!Convert::toFiniteNumber(text)) {
        report(text, "a number", cost);
    } else {
        report(text,
               "a whole number (" + std::to_string(std::numeric_limits<std::int32_t>::min()) + " to " +
                   std::to_string(std::numeric_limits<std::int32_t>::max()) + ")",
               cost);
    }
    return Convert::toInt(text);
}

bool RecordValues::flag(std::string_view text) const {
    if (text == "1") return true;
    if (!text.empty() && text != "0") report(text, "a flag (0 or 1)", Cost::Breaks);
    return false;
}

std::int32_t RecordValues::within(std::string_view text, std::int32_t first, std::int32_t last, std::string_view what,
                                  Cost cost) const {
    const std::optional<std::int32_t> value = Convert::toWholeNumber(text);
    if (value && *value >= first && *value <= last) return *value;
    report(text, std::string(what) + " (" + std::to_string(first) + " to " + std::to_string(last) + ")", cost);
    return Convert::toInt(text);
}

double RecordValues::numberWithin(std::string_view text, double first, double last, std::string_view what,
                                  Cost cost) const {
    const std::optional<double> value = Convert::toFiniteNumber(text);
    if (value && *value >= first && *value <= last) return *value;
    report(text, std::string(what) + " (" + Convert::toText(first) + " to " + Convert::toText(last) + ")", cost);
    return Convert::toNumber(text);
}

void RecordValues::report(std::string_view text, std::string_view isNot, Cost cost) const {
    rejected_.report(where_ + ": \"" + shown(text) + "\" is not " + std::string(isNot), cost);
}

}  // namespace com::kovra::utils

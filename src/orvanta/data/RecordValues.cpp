#include "orvanta/data/RecordValues.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "com/kovra/errors/RejectedRecords.h"
#include "platform/core/Convert.h"

namespace orvanta::data {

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

RecordValues::RecordValues(com::kovra::errors::RejectedRecords& rejected, std::string where)
    : rejected_(rejected), where_(std::move(where)) {}

double RecordValues::number(std::string_view text) const {
    // A number past the largest reads as an infinity: a delay that never runs out, a
    // position nowhere. No record means one.
    if (!Convert::toFiniteNumber(text)) report(text, "a number");
    return Convert::toNumber(text);
}

std::int32_t RecordValues::integer(std::string_view text) const {
    // A fraction would be cut, and a number past 32 bits wrap to another: a hero's step of
    // 99999999999 is one of 1215752191.
    if (!Convert::toFiniteNumber(text)) {
        report(text, "a number");
    } else if (!Convert::toWholeNumber(text)) {
        report(text, "a whole number (" + std::to_string(std::numeric_limits<std::int32_t>::min()) + " to " +
                         std::to_string(std::numeric_limits<std::int32_t>::max()) + ")");
    }
    return Convert::toInt(text);
}

bool RecordValues::flag(std::string_view text) const {
    if (text == "1") return true;
    if (!text.empty() && text != "0") report(text, "a flag (0 or 1)");
    return false;
}

std::int32_t RecordValues::within(std::string_view text, std::int32_t first, std::int32_t last,
                                  std::string_view what) const {
    const std::optional<std::int32_t> value = Convert::toWholeNumber(text);
    if (!value || *value < first || *value > last) {
        report(text, std::string(what) + " (" + std::to_string(first) + " to " + std::to_string(last) + ")");
    }
    return Convert::toInt(text);
}

void RecordValues::report(std::string_view text, std::string_view isNot) const {
    rejected_.report(where_ + ": \"" + shown(text) + "\" is not " + std::string(isNot));
}

}  // namespace orvanta::data

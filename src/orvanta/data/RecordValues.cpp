#include "orvanta/data/RecordValues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "com/kovra/errors/RejectedRecords.h"
#include "platform/core/Convert.h"

namespace orvanta::data {

using platform::core::Convert;

namespace {
// A control character the number reader would pass over as a blank. A tab and a line's
// end are blanks a file written on another system may well hold; any other has no place
// in a number or a choice.
bool isStrayControl(char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

bool hasStrayControl(std::string_view text) { return std::ranges::any_of(text, isStrayControl); }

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
    const double value = Convert::toNumber(text);
    // A number past the largest reads as an infinity: a delay that never runs out, a
    // position nowhere. No record means one.
    if (!std::isfinite(value) || hasStrayControl(text)) report(text, "a number");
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
    if (!(value >= 0 && value <= last && value == std::trunc(value)) || hasStrayControl(text)) {
        report(text, std::string(what) + " (0 to " + std::to_string(last) + ")");
    }
    return Convert::toInt32(value);
}

void RecordValues::report(std::string_view text, std::string_view isNot) const {
    rejected_.report(where_ + ": \"" + shown(text) + "\" is not " + std::string(isNot));
}

}  // namespace orvanta::data

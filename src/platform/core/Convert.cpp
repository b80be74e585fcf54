/*
 * Converts between doubles, 32-bit integers and text, giving a defined result where a plain cast
 * would not. Reading text follows one path: blanks are trimmed, hexadecimal is summed digit by
 * digit, and decimal must pass a grammar check before std::from_chars sees it. The stricter
 * readers build on that path and turn its NaN, infinities and zero for blank text into an absent
 * value. No state is kept between calls, so their order does not matter.
 */
#include "platform/core/Convert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform::core {
namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The result is a view into the caller's text, so it must not outlive it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A control character toNumber passes over as a blank. A tab and a line's end are blanks
// a file written on another system may well hold; any other has no place in a number.
bool isStrayControl(char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Checks the decimal grammar by hand: from_chars alone would also take "inf", "nan"
// and forms we do not want.
bool isDecimal(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Counts digits on both sides of the point together, so "5." and ".5" pass while "." and "+"
    // do not.
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < text.size() && isDigit(text[i])) ++i, ++exponentDigits;
        // Without this, "1e" and "1e+" would pass as numbers with an unfinished exponent.
        if (exponentDigits == 0) return false;
    }
    return i == text.size();
}
}  // namespace

// Values from 2147483648 up come out negative: 4294967295 gives -1.
std::int32_t Convert::toInt32(double value) { return static_cast<std::int32_t>(toUint32(value)); }

std::uint32_t Convert::toUint32(double value) {
    if (!std::isfinite(value)) return 0;
    const double truncated = std::trunc(value);
    const double two32 = 4294967296.0;
    // fmod keeps the sign of its first argument, so -1 stays -1 here and the next step lifts it to
    // 4294967295. The cast then sees only values within range.
    double wrapped = std::fmod(truncated, two32);
    if (wrapped < 0) wrapped += two32;
    return static_cast<std::uint32_t>(wrapped);
}

static_assert(3LL * Convert::MAX_POSITION <= std::numeric_limits<std::int32_t>::max(),
              "the difference of two positions plus a third must fit in an int");

std::int32_t Convert::toPosition(double value) {
    // NaN has to go first: clamp's comparisons are all false for it, so it would reach the cast
    // unchanged. The infinities need no such test, as clamp brings them to the limits.
    if (std::isnan(value)) return 0;
    const double limit = MAX_POSITION;
    return static_cast<std::int32_t>(std::clamp(value, -limit, limit));
}

double Convert::roundHalfUp(double value) {
    if (!std::isfinite(value)) return value;
    const double down = std::floor(value);
    // Compares the fraction instead of flooring value + 0.5, because that sum can itself round up:
    // 0.49999999999999994 would become 1. For -2.5, down is -3 and the difference 0.5, giving -2.
    return (value - down >= 0.5) ? down + 1.0 : down;
}

double Convert::toNumber(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) return 0.0;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();

    std::string_view body = text;
    bool negative = false;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    // A bare "0x" is too short for this branch and is refused by the decimal check below.
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        double result = 0.0;
        for (char c : body.substr(2)) {
            const int digit = hexDigit(c);
            if (digit < 0) return nan;
            // "0x1F" goes 1, then 1 * 16 + 15 = 31. The sum is a double, so long input loses
            // precision rather than wrapping.
            result = result * 16.0 + digit;
        }
        return negative ? -result : result;
    }

    if (!isDecimal(text)) return nan;
    // from_chars takes no leading '+'.
    std::string_view digits = text.front() == '+' ? text.substr(1) : text;
    double result = 0.0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), result, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // Overflow goes to an infinity, underflow to zero, as the reading rules expect.
        const bool neg = digits.front() == '-';
        const auto ePos = digits.find_first_of("eE");
        const bool tiny = ePos != std::string_view::npos && digits.substr(ePos + 1).front() == '-';
        if (tiny) return neg ? -0.0 : 0.0;
        return neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    if (error != std::errc() || end != digits.data() + digits.size()) return nan;
    return result;
}

// Text that is no number gives 0, since toInt32 maps NaN to 0; "4294967297" wraps to 1.
std::int32_t Convert::toInt(std::string_view text) { return toInt32(toNumber(text)); }

std::optional<double> Convert::toFiniteNumber(std::string_view text) {
    // Looks for control characters in the untrimmed text, because trimming would already have
    // removed a form feed at either end.
    if (trimmed(text).empty() || std::ranges::any_of(text, isStrayControl)) return std::nullopt;
    const double value = toNumber(text);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::int32_t> Convert::toWholeNumber(std::string_view text) {
    const std::optional<double> value = toFiniteNumber(text);
    // The range is tested before the cast, which would be undefined outside it. "1e3" and "3.0"
    // pass; "2.5" and "2147483648" do not.
    if (!value || *value != std::trunc(*value) || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

std::string Convert::toText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // Negative zero also compares equal to 0, so its sign is dropped.
    if (value == 0) return "0";
    char buffer[64];
    const double magnitude = std::fabs(value);
    std::to_chars_result result;
    // Inside these bounds the fixed form stays short enough for the buffer: at most 21 digits
    // before the point, or a few zeros ahead of the significant digits.
    if (magnitude >= 1e21 || magnitude < 1e-6) {
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
        std::string text(buffer, result.ptr);
        // "1e21" is written "1e+21"; leading zeros of the exponent are dropped.
        const auto e = text.find('e');
        std::string mantissa = text.substr(0, e);
        std::string exponent = text.substr(e + 1);
        char sign = '+';
        if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) {
            sign = exponent[0];
            exponent.erase(0, 1);
        }
        while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
        return mantissa + "e" + sign + exponent;
    }
    result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

std::vector<std::string> Convert::split(std::string_view text, std::string_view separator) {
    std::vector<std::string> items;
    if (separator.empty()) {
        // Splits by byte, so a multi-byte UTF-8 character comes apart; an empty text gives no
        // items.
        for (char c : text) items.emplace_back(1, c);
        return items;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // The rest is added even when empty, so "a," gives "a" and "".
            items.emplace_back(text.substr(start));
            return items;
        }
        items.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

}  // namespace platform::core

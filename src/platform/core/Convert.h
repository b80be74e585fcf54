#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core {

// The value rules every part of the program shares. A plain cast of a double to an
// integer is undefined for NaN and out-of-range values in C++; these are not.
class Convert {
public:
    // Truncates toward zero and wraps to 32 bits; NaN and the infinities give 0.
    static std::int32_t toInt32(double value);
    static std::uint32_t toUint32(double value);
    // A position in whole pixels, truncated toward zero like a plain cast, held within
    // +-MAX_POSITION; NaN gives 0. A touch can land anywhere a device reports it, and the
    // sums and differences of a few positions must still fit in an int.
    static constexpr std::int32_t MAX_POSITION = 1 << 28;
    static std::int32_t toPosition(double value);
    // Nearest integer with halves sent upwards: 2.5 gives 3, -2.5 gives -2.
    static double roundHalfUp(double value);

    // Decimal with sign, fraction and exponent, or "0x" hexadecimal, with blanks around
    // it ignored; an empty or blank text is 0; anything else is NaN.
    static double toNumber(std::string_view text);
    // The number of the text, converted as toInt32 does.
    static std::int32_t toInt(std::string_view text);
    // The number a data file's text holds, by the one rule every reader of one keeps: a
    // text toNumber reads, finite, not empty or blank (toNumber's 0 for it is no number
    // anyone wrote), and without a control character other than a tab or a line's end,
    // which toNumber would pass over as a blank; nothing for any other text. A reader
    // whose field may be left out says so itself, before it asks.
    static std::optional<double> toFiniteNumber(std::string_view text);
    // The same rule where the number is an integer: without a fraction, within 32 bits.
    static std::optional<std::int32_t> toWholeNumber(std::string_view text);

    // The shortest text that reads back as the same number ("3", "0.1", "1e+21", "NaN").
    static std::string toText(double value);
    static std::string toText(std::int32_t value) { return std::to_string(value); }
    // A missing text joins into a message as "null".
    static std::string toText(const std::optional<std::string>& text) { return text ? *text : "null"; }
    static std::string toText(const char* text) { return text ? std::string(text) : "null"; }

    // Splits at every separator, keeping empty items: "a,,b" gives three items and ""
    // one empty item. An empty separator splits into single characters.
    static std::vector<std::string> split(std::string_view text, std::string_view separator);
};

}  // namespace platform::core

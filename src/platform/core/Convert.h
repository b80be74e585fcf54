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

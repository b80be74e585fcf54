#pragma once

#include <charconv>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace app {

// The options a program takes, one row each: its names, the value it needs and what it
// does with that value. The parser and the usage line are both read from the rows, so
// they cannot disagree.
class OptionTable {
public:
    // Takes the option's value (empty for a switch); answers why the value is refused, or
    // nothing when it was taken.
    using Take = std::function<std::optional<std::string>(const std::string& value)>;

    struct Option {
        // The first is the one the usage line shows ("--help", then "-h").
        std::vector<std::string> names;
        // How the usage line calls the value ("N", "DIR"); empty: a switch, with no value.
        std::string valueName;
        Take take;
    };

    // Rows' takers: a switch that sets `flag`; text kept as given (the empty one refused
    // when `refusal` says why); a whole number from `minimum` to `maximum`, `given` (if
    // any) set when one was taken, a value out of range or no number refused with `what`
    // ("--every takes a whole number") and the range.
    static Take set(bool& flag);
    static Take text(std::string& target, std::optional<std::string> refusal = std::nullopt);
    template <class Number>
    static Take number(Number& target, Number minimum, Number maximum, const std::string& what, bool* given = nullptr) {
        return [&target, minimum, maximum, refusal = what + " " + range(minimum, maximum),
                given](const std::string& value) -> std::optional<std::string> {
            Number read{};
            if (!readNumber(value, read, minimum) || read > maximum) return refusal;
            target = read;
            if (given != nullptr) *given = true;
            return std::nullopt;
        };
    }
    // "from 1 to 8": how a refusal says which numbers are taken.
    template <class Number>
    static std::string range(Number minimum, Number maximum) {
        return "from " + std::to_string(minimum) + " to " + std::to_string(maximum);
    }
    // The whole text as a decimal number of at least `minimum`.
    template <class Number>
    static bool readNumber(std::string_view text, Number& value, Number minimum) {
        const char* end = text.data() + text.size();
        const auto [ptr, error] = std::from_chars(text.data(), end, value);
        return error == std::errc() && ptr == end && value >= minimum;
    }

    void add(std::vector<std::string> names, std::string valueName, Take take);
    // An argument that is no option: the program's one positional value.
    void setPositional(std::string valueName, Take take);
    // The rows with these first names, in this table's order (for a program that takes a
    // few of another's options).
    OptionTable only(std::initializer_list<std::string_view> names) const;

    // Every argument in turn. False, with `error` set, at the first argument that is no
    // option, an option without its value or a value its row refuses.
    bool parse(const std::vector<std::string>& arguments, std::string& error) const;
    // "usage: NAME [--app DIR] ...", wrapped before `width` columns, the later lines
    // indented under the first option.
    std::string usage(std::string_view program, std::size_t width) const;

private:
    const Option* find(std::string_view name) const;

    std::vector<Option> options_;
    std::optional<Option> positional_;
};

}  // namespace app

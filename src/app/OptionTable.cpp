/*
 * Keeps options as rows of names, a value name and a Take function that stores the value or
 * answers why it is refused. parse() finds the row for each argument and stops at the first
 * problem, leaving the values stored before it. The functions made by set() and text() hold
 * references, so their targets must outlive the table and any copy from only().
 */
#include "app/OptionTable.h"

#include <algorithm>
#include <utility>

namespace app {

OptionTable::Take OptionTable::set(bool& flag) {
    return [&flag](const std::string&) -> std::optional<std::string> {
        flag = true;
        return std::nullopt;
    };
}

OptionTable::Take OptionTable::text(std::string& target, std::optional<std::string> refusal) {
    return [&target, refusal = std::move(refusal)](const std::string& value) -> std::optional<std::string> {
        // The refusal text is also the switch: without one, an empty value is stored.
        if (value.empty() && refusal) return refusal;
        target = value;
        return std::nullopt;
    };
}

void OptionTable::add(std::vector<std::string> names, std::string valueName, Take take) {
    options_.push_back({std::move(names), std::move(valueName), std::move(take)});
}

void OptionTable::setPositional(std::string valueName, Take take) {
    positional_ = Option{{}, std::move(valueName), std::move(take)};
}

OptionTable OptionTable::only(std::initializer_list<std::string_view> names) const {
    OptionTable chosen;
    for (const Option& option : options_) {
        // Compares only a row's first name, so for {"--help", "-h"} asking for "-h" finds nothing.
        // Rows keep this table's order, and the positional is not copied.
        const bool wanted = std::find(names.begin(), names.end(), option.names.front()) != names.end();
        if (wanted) chosen.options_.push_back(option);
    }
    return chosen;
}

// The pointer leads into `options_`, so a later add() may invalidate it.
const OptionTable::Option* OptionTable::find(std::string_view name) const {
    for (const Option& option : options_) {
        if (std::find(option.names.begin(), option.names.end(), name) != option.names.end()) return &option;
    }
    return nullptr;
}

bool OptionTable::parse(const std::vector<std::string>& arguments, std::string& error) const {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const Option* option = find(argument);
        std::string value;
        if (option == nullptr) {
            // An argument with a leading dash is never taken as the positional, so a mistyped
            // option is reported.
            if (!positional_ || argument.starts_with("-")) {
                error = "unknown option " + argument;
                return false;
            }
            option = &*positional_;
            value = argument;
        } else if (!option->valueName.empty()) {
            if (i + 1 >= arguments.size()) {
                error = argument + " needs a value";
                return false;
            }
            // The next argument is the value even if it looks like an option: `--app --stats` sets
            // the folder to "--stats".
            value = arguments[++i];
        }
        if (std::optional<std::string> refused = option->take(value)) {
            error = std::move(*refused);
            return false;
        }
    }
    return true;
}

std::string OptionTable::usage(std::string_view program, std::size_t width) const {
    std::string text = "usage: " + std::string(program);
    const std::size_t indent = text.size() + 1;
    std::size_t lineStart = 0;
    const auto append = [&](const std::string& item) {
        // The + 1 is the space before the item. The second test keeps a line that has no item yet
        // from being broken, so an item wider than `width` still goes out, on a line of its own.
        if (text.size() - lineStart + 1 + item.size() > width && text.size() - lineStart > indent) {
            text += "\n";
            lineStart = text.size();
            // One space short of the indent, because the append below adds it: after "usage:
            // pelagrin" (15 characters) every line's first item starts after 16.
            text += std::string(indent - 1, ' ');
        }
        text += " " + item;
    };
    for (const Option& option : options_) {
        append("[" + option.names.front() + (option.valueName.empty() ? "" : " " + option.valueName) + "]");
    }
    if (positional_) append("[" + positional_->valueName + "]");
    return text + "\n";
}

}  // namespace app

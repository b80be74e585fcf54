#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tools::sweep {

// A name taken out of a text file of the game by renaming it: the renamed spelling is the
// name with DAMAGE after it, which no file of the game uses.
class TextRename {
public:
    static constexpr std::string_view DAMAGE = "X";

    TextRename() = delete;

    static std::string damaged(std::string_view name);
    // Every whole occurrence of `name`: one that neither a letter, a digit nor "_" goes on
    // from on either side ("Snake" in "|Snake,815" but not in "SnakeHead"). Nothing when
    // there is none.
    static std::optional<std::string> tokens(std::string_view text, std::string_view name);
    // Every `name` that stands between `open` and `close`, where a record defines it: a
    // list's id="name", an inventory's name="name", a state's %name, in a level file. An
    // `open` that starts as a name does must start one. Nothing when there is none.
    static std::optional<std::string> framed(std::string_view text, std::string_view open, std::string_view name,
                                             std::string_view close);
};

}  // namespace tools::sweep

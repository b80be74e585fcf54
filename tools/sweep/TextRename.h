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
    // Every list entry that defines `name`: its attribute id="name". Nothing when there is
    // none.
    static std::optional<std::string> ids(std::string_view text, std::string_view name);
};

}  // namespace tools::sweep

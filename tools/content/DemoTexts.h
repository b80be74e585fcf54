#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tools::content {

// The demo's words in every language the game chooses (by the game's codes: "en",
// "zhsp", ...), for the texts the game shows by language. A text's key is its purpose
// ("destinations") or, for the titles of places and comics, the menu entry's id.
class DemoTexts {
public:
    static const std::vector<std::string>& languages();
    // Throws std::out_of_range for a key or language the table lacks: a missing word is a
    // fault of the generator, never a blank in the game.
    static std::string_view text(std::string_view key, std::string_view language);
    static const std::vector<std::string>& keys();
};

}  // namespace tools::content

#pragma once

#include <string>
#include <string_view>

#include "platform/library/LibraryWriter.h"
#include "tools/content/TitleText.h"

namespace tools::content {

// The symbols by which the game finds a text in its language: one per language the game
// chooses, named `prefix` + the language, showing the demo's words for `key` centred on
// the symbol's origin.
class TextSymbols {
public:
    static void exportEveryLanguage(platform::library::LibraryWriter& library, const std::string& prefix,
                                    std::string_view key, const TitleText::Style& style);
};

}  // namespace tools::content

/*
 * Turns one text key into a separate exported clip for each demo language, all in the same style.
 */
#include "tools/content/TextSymbols.h"

#include "tools/content/Clips.h"
#include "tools/content/DemoTexts.h"

namespace tools::content {

void TextSymbols::exportEveryLanguage(platform::library::LibraryWriter& library, const std::string& prefix,
                                      std::string_view key, const TitleText::Style& style) {
    for (const auto& language : DemoTexts::languages()) {
        // Calls sharing a library need different prefixes, since the key is not part of the name.
        const std::string name = prefix + language;
        Clips::exportClip(library,
                          TitleText::centred(library, name, name + "Picture", DemoTexts::text(key, language), style));
    }
}

}  // namespace tools::content

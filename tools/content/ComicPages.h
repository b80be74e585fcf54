#pragma once

#include <string>
#include <vector>

#include "platform/library/LibraryWriter.h"

namespace tools::content {

// The pages of the demo's comics: four panels in two rows over a band for the title and
// Play, with gutters of one width on every side, each panel a picture of its bit of the
// story (the hero, the ship, the harbour, the letter). The panels' scenery is painted into
// the page; the hero stands in them as the figure the levels and the title show.
class ComicPages {
public:
    static constexpr int WIDTH = 1000;
    static constexpr int HEIGHT = 850;
    static constexpr int GUTTER = 24;
    // Where the title band begins: below the second row of panels and its gutter.
    static constexpr int PANEL_WIDTH = (WIDTH - 3 * GUTTER) / 2;
    static constexpr int PANEL_HEIGHT = 300;
    static constexpr int BAND_TOP = 3 * GUTTER + 2 * PANEL_HEIGHT;

    // Adds the pictures of the comic `name`'s page to `library` and answers the children of
    // the page's clip, from its top-left corner, the page first; none for a comic the demo
    // does not tell.
    static std::vector<platform::library::LibraryWriter::Child> add(platform::library::LibraryWriter& library,
                                                                    const std::string& name);
};

}  // namespace tools::content

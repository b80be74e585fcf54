#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace tools::content {

// The font files the demo's texts are drawn from, opened once with FreeType. A text is
// drawn whole from one face, the first that has every one of its letters, so that its
// letters match one another.
class TextFonts {
public:
    struct Source {
        std::string path;
        int faceIndex = 0;
        // How much thicker a face without a bold cut is drawn, as a share of the em.
        double embolden = 0;
    };
    struct Face {
        FT_Face face = nullptr;
        double embolden = 0;
        // The height of the capitals as a share of the em: texts are sized by it.
        double capitals = 0.7;
    };

    // Throws std::runtime_error naming a file that cannot be read as a font.
    explicit TextFonts(const std::vector<Source>& sources);
    ~TextFonts();
    TextFonts(const TextFonts&) = delete;
    TextFonts& operator=(const TextFonts&) = delete;

    // The first face that has a glyph for every character of the UTF-8 `text` (spaces
    // aside), or nullptr when none has.
    const Face* covering(std::string_view text) const;

    // The fonts the build found for the demo (see tools/content/CMakeLists.txt).
    static const TextFonts& demo();

private:
    FT_Library library_ = nullptr;
    std::vector<Face> faces_;
};

}  // namespace tools::content

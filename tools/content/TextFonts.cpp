#include "tools/content/TextFonts.h"

#include <stdexcept>

#include <hb.h>

#include FT_OUTLINE_H

namespace tools::content {

namespace {

double capitalsShare(FT_Face face) {
    const FT_UInt h = FT_Get_Char_Index(face, 'H');
    if (h == 0 || FT_Load_Glyph(face, h, FT_LOAD_NO_SCALE) != 0 || face->units_per_EM == 0) return 0.7;
    FT_BBox box;
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    return static_cast<double>(box.yMax) / face->units_per_EM;
}

}  // namespace

TextFonts::TextFonts(const std::vector<Source>& sources) {
    if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType could not start");
    for (const Source& source : sources) {
        FT_Face face = nullptr;
        if (FT_New_Face(library_, source.path.c_str(), source.faceIndex, &face) != 0) {
            FT_Done_FreeType(library_);
            throw std::runtime_error("cannot read the font " + source.path);
        }
        faces_.push_back({face, source.embolden, capitalsShare(face)});
    }
}

TextFonts::~TextFonts() {
    // Closing the library closes its faces.
    FT_Done_FreeType(library_);
}

const TextFonts::Face* TextFonts::covering(std::string_view text) const {
    // HarfBuzz reads the UTF-8 as shaping will: a broken sequence becomes U+FFFD, which
    // no face of the demo draws, so broken text is refused here.
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    unsigned int count = 0;
    const hb_glyph_info_t* characters = hb_buffer_get_glyph_infos(buffer, &count);
    const Face* found = nullptr;
    for (const Face& face : faces_) {
        bool all = true;
        for (unsigned int i = 0; i < count && all; ++i) {
            const hb_codepoint_t c = characters[i].codepoint;
            all = c == ' ' || (c != 0xFFFD && FT_Get_Char_Index(face.face, c) != 0);
        }
        if (all) {
            found = &face;
            break;
        }
    }
    hb_buffer_destroy(buffer);
    return found;
}

const TextFonts& TextFonts::demo() {
    // Immutable once opened: nothing of it changes between runs or tests.
    static const TextFonts fonts({{PELAGRIN_FONT_LATIN, 0, 0}, {PELAGRIN_FONT_CJK, 0, 0.035}});
    return fonts;
}

}  // namespace tools::content

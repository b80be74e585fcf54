/*
 * Turns a string into a picture of shaded letters with an outline around them, and can wrap that
 * picture in a symbol centred on its origin. A text is shaped as a whole by HarfBuzz, its glyphs
 * are drawn one by one by FreeType and merged into a single coverage map, and that map is grown to
 * give the outline. The size is settled first, by drawing the text again smaller until it fits the
 * style's width; only then are outline and colours worked out. The FreeType face carries state
 * between the steps: the size set before shaping is the one each glyph is later drawn at.
 */
#include "tools/content/TitleText.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include <hb-ft.h>
#include <hb.h>

#include FT_OUTLINE_H

#include "tools/content/Clips.h"
#include "tools/content/Painter.h"
#include "tools/content/TextFonts.h"

namespace tools::content {

using platform::io::PixelBuffer;

namespace {

// The text's coverage, 0..255 a pixel, with room around it for the outline.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> values;
    int baseline = 0;  // the row of the baseline
    int inkLeft = 0, inkRight = -1;

    // Pixels outside the map count as empty, so the growing step can look past the edges without
    // checks of its own.
    std::uint8_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return values[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// An owned copy of one drawn glyph, its rows packed without padding. Zero width or height means
// there is nothing to draw, as for a space or a glyph that failed to load.
struct Glyph {
    std::vector<std::uint8_t> rows;
    int width = 0, height = 0;
    int left = 0, top = 0;  // of the bitmap, from the pen's whole pixel, y up
};

// Draws at the size already set on the face; `em` only scales the thickening. The fractions are
// 64ths of a pixel and shift the outline before it is drawn, so glyphs keep their exact spacing
// although bitmaps land on whole pixels.
Glyph renderGlyph(const TextFonts::Face& face, hb_codepoint_t index, double em, FT_Pos fractionX, FT_Pos fractionY) {
    FT_Face ft = face.face;
    if (FT_Load_Glyph(ft, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return {};
    FT_GlyphSlot slot = ft->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return {};
    if (face.embolden > 0)
        FT_Outline_Embolden(&slot->outline, static_cast<FT_Pos>(std::lround(em * face.embolden * 64)));
    FT_Outline_Translate(&slot->outline, fractionX, fractionY);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return {};
    const FT_Bitmap& bitmap = slot->bitmap;
    Glyph glyph;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.rows.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height));
    for (int y = 0; y < glyph.height; ++y) {
        // FreeType's rows may be padded, so the source steps by pitch and the copy by width. The
        // copy is needed because the next glyph loaded reuses the slot.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::copy(row, row + glyph.width, glyph.rows.begin() + static_cast<std::ptrdiff_t>(y) * glyph.width);
    }
    return glyph;
}

// Shapes the text at `em` pixels to the em and draws its glyphs, `margin` pixels of room
// on every side.
Coverage rasterise(const TextFonts::Face& face, std::string_view text, double em, int margin) {
    // The size must be set before the HarfBuzz font is made, which takes its scale from the face.
    // At 72 dpi a point is a pixel, and sizes are in 64ths.
    FT_Set_Char_Size(face.face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72);
    hb_font_t* font = hb_ft_font_create_referenced(face.face);
    // The same unhinted loading as in renderGlyph, so that the advances match the outlines drawn.
    hb_ft_font_set_load_flags(font, FT_LOAD_NO_HINTING);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned int count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);

    // The glyphs in the order they stand from left to right (HarfBuzz gives a
    // right-to-left text in that order too), each at its whole pixel.
    struct Placed {
        Glyph glyph;
        int x = 0, y = 0;
    };
    std::vector<Placed> placed;
    FT_Pos penX = 0, penY = 0;
    int left = 0, right = 0, top = 0, bottom = 0;
    bool any = false;
    for (unsigned int i = 0; i < count; ++i) {
        const FT_Pos x = penX + positions[i].x_offset;
        const FT_Pos y = penY + positions[i].y_offset;
        // Splits a 26.6 position into a whole pixel, rounded down, and a fraction from 0 to 63. It
        // holds left of the origin too: -10 gives pixel -1 and fraction 54, and -64 + 54 = -10.
        const FT_Pos wholeX = x >> 6, wholeY = y >> 6;
        // After shaping, `codepoint` holds the font's glyph index, no longer a character.
        Glyph glyph = renderGlyph(face, infos[i].codepoint, em, x & 63, y & 63);
        // The pen moves on before empty glyphs are skipped; otherwise spaces would take no room.
        penX += positions[i].x_advance;
        penY += positions[i].y_advance;
        if (glyph.width == 0 || glyph.height == 0) continue;
        const int gx = static_cast<int>(wholeX) + glyph.left;
        const int gy = static_cast<int>(wholeY) + glyph.top;  // y up
        if (!any) {
            left = gx, right = gx + glyph.width, top = gy, bottom = gy - glyph.height;
            any = true;
        }
        left = std::min(left, gx);
        right = std::max(right, gx + glyph.width);
        top = std::max(top, gy);
        bottom = std::min(bottom, gy - glyph.height);
        placed.push_back({std::move(glyph), gx, gy});
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);

    Coverage coverage;
    coverage.width = right - left + 2 * margin;
    coverage.height = top - bottom + 2 * margin;
    // Heights above the baseline become rows counted downwards: `top` lands on row `margin`,
    // height 0 on this row.
    coverage.baseline = margin + top;
    coverage.values.assign(static_cast<std::size_t>(coverage.width) * static_cast<std::size_t>(coverage.height), 0);
    coverage.inkLeft = margin;
    coverage.inkRight = coverage.width - margin - 1;
    for (const Placed& p : placed) {
        const int x0 = p.x - left + margin;
        const int y0 = top - p.y + margin;
        for (int y = 0; y < p.glyph.height; ++y) {
            for (int x = 0; x < p.glyph.width; ++x) {
                auto& value =
                    coverage.values[static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(coverage.width) +
                                    static_cast<std::size_t>(x0 + x)];
                // The larger value wins, so where neighbouring glyphs' boxes overlap, the empty
                // corner of one can't erase the ink of the other.
                value =
                    std::max(value, p.glyph.rows[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.glyph.width) +
                                                 static_cast<std::size_t>(x)]);
            }
        }
    }
    return coverage;
}

// The coverage grown by `radius` pixels in every direction, its edge smooth.
std::vector<double> grown(const Coverage& coverage, double radius) {
    struct Offset {
        int dx, dy;
        double weight;
    };
    std::vector<Offset> disc;
    const int reach = static_cast<int>(std::ceil(radius + 0.5));
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            // Full weight inside the radius, fading over the last pixel. For radius 1.2, the
            // direct neighbours at distance 1 weigh 0.7, the diagonal ones about 0.29 and those at
            // distance 2 nothing.
            const double weight = std::clamp(radius + 0.5 - std::hypot(dx, dy), 0.0, 1.0);
            if (weight > 0) disc.push_back({dx, dy, weight});
        }
    }
    std::vector<double> out(coverage.values.size(), 0.0);
    for (int y = 0; y < coverage.height; ++y) {
        for (int x = 0; x < coverage.width; ++x) {
            double best = 0;
            for (const Offset& o : disc) best = std::max(best, coverage.at(x + o.dx, y + o.dy) / 255.0 * o.weight);
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(coverage.width) + static_cast<std::size_t>(x)] =
                best;
        }
    }
    return out;
}

}  // namespace

TitleText::Picture TitleText::render(std::string_view text, const Style& style) {
    // One face has to cover the whole text; letters are not gathered from several fonts.
    const TextFonts::Face* face = TextFonts::demo().covering(text);
    if (face == nullptr)
        throw std::runtime_error("no font of the demo has every letter of \"" + std::string(text) + "\"");

    double letters = style.letters;
    const auto outlineFor = [](double height) { return std::max(1.0, height * 0.08); };
    Coverage coverage;
    double outline = 0;
    // Unhinted glyphs scale evenly, so one step to the width nearly fits; the rest is
    // rounding, taken off in small steps.
    for (int attempt = 0; attempt < 8; ++attempt) {
        outline = outlineFor(letters);
        // The grown edge reaches at most ceil(outline + 0.5) pixels, which this margin always
        // holds, so the outline is not cut off at the map's border.
        const int margin = static_cast<int>(std::ceil(outline)) + 1;
        // `letters` is the height of the capitals in pixels; dividing by the capitals' share of
        // the em gives the em size.
        coverage = rasterise(*face, text, letters / face->capitals, margin);
        const double width = coverage.width - 2.0 * margin + 2 * outline;
        if (width <= style.maxWidth) break;
        // With 60-pixel letters, 400 pixels of ink and an outline of 4.8, the width is 409.6. For
        // a limit of 320 the letters shrink to 46.875, giving about 312.5 of ink plus 7.5 of
        // outline.
        letters *= attempt == 0 ? style.maxWidth / width : 0.97;
    }

    const std::vector<double> outer = grown(coverage, outline);
    // Crop to the ink of the outline.
    int x0 = coverage.width, x1 = -1, y0 = coverage.height, y1 = -1;
    for (int y = 0; y < coverage.height; ++y) {
        for (int x = 0; x < coverage.width; ++x) {
            if (outer[static_cast<std::size_t>(y) * static_cast<std::size_t>(coverage.width) +
                      static_cast<std::size_t>(x)] <= 0)
                continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    Picture picture;
    // Nothing was inked, as with an empty text or only spaces: one transparent pixel stands in, so
    // the picture still has a size.
    if (x1 < x0) {
        picture.pixels = PixelBuffer(1, 1, 0);
        return picture;
    }
    picture.pixels = PixelBuffer(x1 - x0 + 1, y1 - y0 + 1, 0);
    const double capitalsTop = coverage.baseline - letters;
    for (int y = y0; y <= y1; ++y) {
        // Lighter at the top of the letters, as the other pictures are.
        const double down = std::clamp((y + 0.5 - capitalsTop) / letters, 0.0, 1.0);
        // From 1.12 times the fill at the capitals' top to 0.87 at the baseline; accents above and
        // tails below keep the end values.
        const std::uint32_t fill = Painter::shade(style.fill, 1.12 - 0.25 * down);
        for (int x = x0; x <= x1; ++x) {
            const double o = outer[static_cast<std::size_t>(y) * static_cast<std::size_t>(coverage.width) +
                                   static_cast<std::size_t>(x)];
            // `a` is the letter's share of the pixel and `o - a` the outline's, so the first must
            // not exceed the second's total `o`.
            const double a = std::min(o, coverage.at(x, y) / 255.0);
            if (o <= 0) continue;
            // Premultiplied: the fill over the outline ring, no channel above the alpha.
            const long alpha = std::lround(o * 255);
            const auto channel = [&](int shift) {
                // With o 0.5, a 0.25, fill 200 and outline 100, the channel is 50 + 25 = 75 under
                // an alpha of 128.
                const double value = ((fill >> shift) & 0xFF) * a + ((style.outline >> shift) & 0xFF) * (o - a);
                return static_cast<std::uint32_t>(std::clamp(std::lround(value), 0L, alpha));
            };
            const std::uint32_t rgb = channel(16) << 16 | channel(8) << 8 | channel(0);
            picture.pixels.at(x - x0, y - y0) = static_cast<std::uint32_t>(alpha) << 24 | rgb;
        }
    }
    picture.middleX = picture.pixels.width / 2.0;
    // The middle of the capitals, not of the picture, so accents and descenders don't move the
    // text up or down within a button or line.
    picture.middleY = coverage.baseline - letters / 2 - y0;
    return picture;
}

// Adds only the bitmap to the library, under the name the returned symbol refers to; adding the
// symbol is left to the caller.
platform::library::LibraryWriter::Symbol TitleText::centred(platform::library::LibraryWriter& library,
                                                            const std::string& symbol, const std::string& bitmap,
                                                            std::string_view text, const Style& style) {
    Picture picture = render(text, style);
    const double x = -picture.middleX;
    const double y = -picture.middleY;
    library.addBitmap(bitmap, std::move(picture.pixels));
    return Clips::still(symbol, bitmap, x, y);
}

}  // namespace tools::content

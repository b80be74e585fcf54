/*
 * Renders titles through TitleText::render and judges the pictures by measurements: their size,
 * how many bright pixels they hold, where their ink lies and where the title's middle falls. No
 * reference images are compared, so a change of font passes as long as these relations hold. The
 * demo's own words come from DemoTexts, and the other tests use fixed strings. The tests share no
 * state, and style() gives them the same two colours, so letter size and width limit are what
 * varies.
 */
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tools/content/DemoTexts.h"
#include "tools/content/TitleText.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::io::PixelBuffer;
using tools::content::DemoTexts;
using tools::content::TitleText;

constexpr std::uint32_t kFill = 0xFFFFFF;
constexpr std::uint32_t kOutline = 0x000080;

// The default limit of 1e9 is far wider than these titles, so a call that passes only a letter
// size gets that size unreduced.
TitleText::Style style(double letters, double maxWidth = 1e9) {
    return {.letters = letters, .fill = kFill, .outline = kOutline, .maxWidth = maxWidth};
}

// Opaque pixels of the fill's own colour (the fill is shaded, so: bright in every channel).
int filledPixels(const PixelBuffer& picture) {
    // The outline 0x000080 has red and green at 0, so its pixels fail the 0xC0 test, and partly
    // transparent edge pixels fail the alpha test.
    return static_cast<int>(std::count_if(picture.pixels.begin(), picture.pixels.end(), [](std::uint32_t p) {
        return p >> 24 == 0xFF && ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0;
    }));
}

bool inkOnEveryEdge(const PixelBuffer& picture) {
    // Any alpha above zero counts as ink, so one faint pixel on an edge is enough, while a blank
    // outermost row or column makes the whole check fail.
    const auto ink = [&](int x, int y) { return (picture.at(x, y) >> 24) != 0; };
    bool top = false, bottom = false, left = false, right = false;
    for (int x = 0; x < picture.width; ++x) top = top || ink(x, 0), bottom = bottom || ink(x, picture.height - 1);
    for (int y = 0; y < picture.height; ++y) left = left || ink(0, y), right = right || ink(picture.width - 1, y);
    return top && bottom && left && right;
}

TEST(TitleTextTest, EveryTextOfTheDemoIsDrawnInEveryLanguageFromItsOwnWords) {
    // The scripts that have no Latin letters must not read English there.
    const auto ownScript = [](std::string_view language) {
        return language == "ja" || language == "ko" || language == "ru" || language == "ar" ||
               language.starts_with("zh");
    };
    for (const auto& key : DemoTexts::keys()) {
        for (const auto& language : DemoTexts::languages()) {
            SCOPED_TRACE(key + " in " + language);
            const std::string_view words = DemoTexts::text(key, language);
            if (ownScript(language)) {
                // In the default C locale isalpha accepts ASCII letters only, so the UTF-8 bytes
                // of other scripts pass. The cast is needed because a negative char is undefined
                // behaviour there.
                EXPECT_TRUE(std::none_of(words.begin(), words.end(), [](char c) {
                    return std::isalpha(static_cast<unsigned char>(c));
                })) << words;
            }
            const auto picture = TitleText::render(words, style(30)).pixels;
            // Several letters' worth of fill: not blank, not a lone box or dot.
            EXPECT_GT(filledPixels(picture), 150);
            EXPECT_TRUE(inkOnEveryEdge(picture)) << "cropped to its ink";
        }
    }
}

TEST(TitleTextTest, ATextNoFontCanDrawIsRefusedRatherThanDrawnAsBoxes) {
    // The second literal is split after \xFF because a hex escape swallows the hex digits that
    // follow it, and C and D are such digits. The byte 0xFF does not occur in valid UTF-8.
    for (const std::string_view text : {std::string_view("\xF0\x93\x80\x80"), std::string_view("AB\xFF"
                                                                                               "CD")}) {
        EXPECT_THROW(TitleText::render(text, style(30)), std::runtime_error) << text;
    }
    // A known key with an unknown language, then an unknown key with a known language, so each
    // half of the look-up is tested alone.
    EXPECT_THROW(DemoTexts::text("destinations", "xx"), std::out_of_range);
    EXPECT_THROW(DemoTexts::text("nothing", "en"), std::out_of_range);
}

TEST(TitleTextTest, ALongTextIsDrawnSmallerToFitItsWidthAndAShortOneKeepsItsSize) {
    const auto free = TitleText::render("LA BIBLIOTHÈQUE", style(42)).pixels;
    const auto fitted = TitleText::render("LA BIBLIOTHÈQUE", style(42, 300)).pixels;
    // If the unlimited title were not wider than 300, the comparisons below would prove nothing,
    // so the test stops here.
    ASSERT_GT(free.width, 300);
    EXPECT_LE(fitted.width, 300);
    EXPECT_GT(fitted.width, 280) << "no smaller than it needs";
    EXPECT_LT(fitted.height, free.height);

    const auto shortFree = TitleText::render("PORT", style(42)).pixels;
    const auto shortFitted = TitleText::render("PORT", style(42, 300)).pixels;
    EXPECT_EQ(shortFitted.width, shortFree.width);
    EXPECT_EQ(shortFitted.height, shortFree.height);
}

TEST(TitleTextTest, TitlesAreCentredOnTheirCapitalsWhateverTheirAccents) {
    const auto plain = TitleText::render("TERMINE", style(48));
    const auto accented = TitleText::render("TERMINÉ", style(48));
    ASSERT_GT(accented.pixels.height, plain.pixels.height + 5) << "the accent stands above the capitals";
    // The same distance from the middle to the baseline (the bottom of the picture).
    EXPECT_NEAR(plain.pixels.height - plain.middleY, accented.pixels.height - accented.middleY, 1.0);
    // With letters of 48, half is 24 and the outline adds 4, so the distance must lie between 26
    // and 30.
    EXPECT_NEAR(plain.pixels.height - plain.middleY, 24 + 4, 2.0) << "half the capitals and the outline";
    EXPECT_DOUBLE_EQ(plain.middleX, plain.pixels.width / 2.0);
}

TEST(TitleTextTest, ArabicIsShapedIntoJoinedLetters) {
    // The same letters kept apart by zero-width non-joiners take their wider, unjoined forms.
    const auto joined = TitleText::render("سماعات", style(40)).pixels;
    const auto apart = TitleText::render("س\u200Cم\u200Cا\u200Cع\u200Cا\u200Cت", style(40)).pixels;
    // The margin of 10 keeps a difference of a few pixels from passing as proof of joining.
    EXPECT_LT(joined.width + 10, apart.width);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace

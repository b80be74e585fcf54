/*
 * Feeds LibraryReader damaged or contradictory library files and checks that each is refused with
 * a report naming the fault. The inputs go from the outside in: first the binary container, then
 * the images, then the XML manifest, then the limits on nesting and unfolded size. Most tests
 * build a manifest string, wrap it with sample::fileWith and pass the bytes to refused, which
 * looks for the expected wording among the captured errors. The last test skips the file and gives
 * faulty data straight to Library::build.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "SampleLibrary.h"
#include "platform/core/ErrorHook.h"
#include "platform/io/PngCodec.h"
#include "platform/library/Library.h"
#include "platform/library/LibraryFormat.h"
#include "platform/library/LibraryReader.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::ErrorCapture;
using platform::library::Library;
using platform::library::LibraryData;
using platform::library::LibraryFormat;
using platform::library::LibraryReader;

// What a test expects of a bad input: no content, and one report of the reader's that
// names the fault.
::testing::AssertionResult refused(const std::vector<std::uint8_t>& bytes, const std::string& fault) {
    // Must exist before the read, so that the reports land here.
    ErrorCapture errors;
    const std::optional<LibraryData> data = LibraryReader::read(bytes, "test.lib");
    if (data) return ::testing::AssertionFailure() << "the input was accepted";
    for (const auto& message : errors.messages()) {
        if (message.starts_with("malformed library test.lib: ") && message.find(fault) != std::string::npos) {
            return ::testing::AssertionSuccess();
        }
    }
    auto failure = ::testing::AssertionFailure() << "no report names \"" << fault << "\"; reports:";
    for (const auto& message : errors.messages()) failure << "\n  " << message;
    return failure;
}

// Puts the three sections in place so that a case only has to spell out the part it is about. The
// arguments are inserted as raw XML and are not escaped.
std::string manifest(const std::string& bitmaps, const std::string& symbols, const std::string& root) {
    return "<library><bitmaps>" + bitmaps + "</bitmaps><symbols>" + symbols + "</symbols><root>" + root +
           "</root></library>";
}

// The smallest valid symbol, for cases whose fault lies elsewhere.
const std::string kOneFrame = R"(<symbol class="A" frames="1"/>)";

TEST(LibraryReaderTest, EveryTruncationOfAValidFileIsRefused) {
    const std::vector<std::uint8_t> whole = sample::writer().bytes();
    ASSERT_FALSE(whole.empty());
    {
        // Shows first that the whole file is readable; otherwise the refusals below would prove
        // nothing about the cuts.
        ErrorCapture errors;
        ASSERT_TRUE(LibraryReader::read(whole).has_value());
    }
    // Runs from the empty file up to one byte short of the whole.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const std::vector<std::uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        // Where the cut falls decides which fault is reported, so no particular wording is asked
        // for, only a report with the reader's prefix.
        EXPECT_TRUE(refused(part, "")) << "cut at byte " << length;
    }
}

TEST(LibraryReaderTest, TheContainerIsCheckedBeforeItIsUsed) {
    // Holds no images, so the file ends with its image count, which the cases below reach by
    // counting from the back.
    const std::vector<std::uint8_t> valid = sample::fileWith(manifest("", "", ""));
    {
        ErrorCapture errors;
        ASSERT_TRUE(LibraryReader::read(valid).has_value());
    }

    auto wrongMagic = valid;
    // Changes a byte of the signature at the start of the file.
    wrongMagic[1] = 'X';
    EXPECT_TRUE(refused(wrongMagic, "not a library file"));

    auto futureVersion = valid;
    // Byte 11 is the lowest byte of the version number, so the file now claims version 2.
    futureVersion[11] = 2;
    EXPECT_TRUE(refused(futureVersion, "version 2 is not supported"));

    auto trailing = valid;
    // A file has to end with its last image, so even a single zero byte after it is a fault.
    trailing.push_back(0);
    EXPECT_TRUE(refused(trailing, "1 bytes follow the last image"));

    // Lengths and counts far beyond what the file holds.
    auto hugeManifest = valid;
    // Byte 12 is the high end of the manifest length, which makes the announced size exceed the
    // fixed limit.
    hugeManifest[12] = 0x7F;
    EXPECT_TRUE(refused(hugeManifest, "manifest is larger than the limit"));
    auto longManifest = valid;
    // A lower byte of the same length: the size now passes the limit but is more than the file
    // holds, so a different check has to catch it.
    longManifest[14] = 0x10;
    EXPECT_TRUE(refused(longManifest, "ends inside the manifest"));
    auto manyImages = valid;
    // The third byte from the end counts in units of 65536, so 0x10 there announces 1048576
    // images.
    manyImages[manyImages.size() - 3] = 0x10;
    EXPECT_TRUE(refused(manyImages, "more images than the limit"));
    auto someImages = valid;
    // Three images are announced and none follows. The count is within the limit, so the fault
    // only shows when the images are read.
    someImages.back() = 3;
    EXPECT_TRUE(refused(someImages, "ends inside the images"));

    const std::vector<std::uint8_t> notPng = {'n', 'o', 't', ' ', 'p', 'n', 'g'};
    EXPECT_TRUE(refused(sample::fileWith(manifest(R"(<bitmap name="b" image="0"/>)", "", ""), {notPng}),
                        "image 0 is no readable PNG"));
    // A header announcing sides far beyond any limit.
    std::vector<std::uint8_t> giant = sample::tinyPng();
    // In a PNG, bytes 16 to 23 of the file hold the width and the height, four bytes each.
    std::fill(giant.begin() + 16, giant.begin() + 24, std::uint8_t{0xFF});
    EXPECT_TRUE(refused(sample::fileWith(manifest(R"(<bitmap name="b" image="0"/>)", "", ""), {giant}),
                        "image 0 is no readable PNG"));
}

// Decoded side by side, a library's images still come in their order, and of several
// unreadable ones the first is the fault, with only its codec's report before it.
TEST(LibraryReaderTest, ManyImagesKeepTheirOrderAndTheFirstBadOneIsTheFault) {
    constexpr int count = 24;
    std::string bitmaps;
    std::vector<std::vector<std::uint8_t>> pngs;
    for (int i = 0; i < count; ++i) {
        bitmaps += "<bitmap name=\"b" + std::to_string(i) + "\" image=\"" + std::to_string(i) + "\"/>";
        // Height and colour both depend on the index, so a swapped image is noticed: image 5 is 6
        // pixels high and coloured 0xFF000005.
        const auto png = platform::io::PngCodec::encode(platform::io::PixelBuffer(1, i + 1, 0xFF000000u + i));
        ASSERT_TRUE(png.has_value());
        pngs.push_back(*png);
    }
    {
        ErrorCapture errors;
        const std::optional<LibraryData> data = LibraryReader::read(sample::fileWith(manifest(bitmaps, "", ""), pngs));
        ASSERT_TRUE(data.has_value());
        ASSERT_EQ(data->images.size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(data->images[static_cast<std::size_t>(i)].height, i + 1);
            EXPECT_EQ(data->images[static_cast<std::size_t>(i)].at(0, 0), 0xFF000000u + static_cast<std::uint32_t>(i));
        }
        EXPECT_TRUE(errors.empty());
    }
    pngs[5] = {'n', 'o', 't', ' ', 'p', 'n', 'g'};
    // A second bad image later in the list. Which one is decoded first can vary, but the report
    // must not.
    pngs[17] = pngs[5];
    ErrorCapture errors;
    EXPECT_FALSE(LibraryReader::read(sample::fileWith(manifest(bitmaps, "", ""), pngs), "test.lib").has_value());
    // One message from the codec and one from the reader; a third would mean that image 17 was
    // reported too.
    ASSERT_EQ(errors.messages().size(), 2u);
    EXPECT_TRUE(errors.messages()[0].starts_with("PNG: ")) << errors.messages()[0];
    EXPECT_EQ(errors.messages()[1], "malformed library test.lib: image 5 is no readable PNG");
}

TEST(LibraryReaderTest, ManifestFaultsAreNamed) {
    // One faulty manifest, described by what, with the text its report must contain.
    struct Case {
        const char* what;
        std::string manifest;
        const char* fault;
        // Set when the bitmaps must find image 0, so that the reader gets past that check and
        // reaches the fault meant.
        bool withImage = false;
    };
    // A valid bitmap by itself: without an image in the file it is a dangling reference, and given
    // twice it is a duplicate name.
    const std::string png = R"(<bitmap name="b" image="0"/>)";
    // Each manifest is meant to have one fault, with the rest valid enough for the reader to reach
    // it. Some faults are close neighbours: with two frames, a placement of 2 to 3 fails on its
    // last frame, while with three frames a placement of 3 to 2 has both ends in range and fails
    // for running backwards. Two placements in a symbol of one frame are reported as too many, not
    // as overlapping.
    const Case cases[] = {
        {"not XML", "<library><bitmaps>", "not well-formed XML"},
        {"another root", "<book/>", "not one <library> element"},
        {"a missing section", "<library><bitmaps/><root/></library>", "lacks its <symbols> section"},
        {"an unknown element", manifest("", kOneFrame + "<script/>", ""), "<script> at byte"},
        {"an unknown attribute", manifest("", R"(<symbol class="A" frames="1" onload="x"/>)", ""),
         "unknown attribute \"onload\""},
        {"an attribute twice", manifest("", R"(<symbol class="A" class="B" frames="1"/>)", ""), "twice"},
        {"text", manifest("", R"(<symbol class="A" frames="1">hello</symbol>)", ""), "holds text"},
        {"frames that are no number", manifest("", R"(<symbol class="A" frames="1x"/>)", ""), "no whole number"},
        {"zero frames", manifest("", R"(<symbol class="A" frames="0"/>)", ""), "\"frames\" out of range"},
        {"too many frames", manifest("", R"(<symbol class="A" frames="16001"/>)", ""), "\"frames\" out of range"},
        {"a label past the end",
         manifest("", R"(<symbol class="A" frames="2"><label frame="3" name="x"/></symbol>)", ""),
         "\"frame\" out of range"},
        {"two labels on a frame",
         manifest("", R"(<symbol class="A" frames="2"><label frame="1" name="x"/><label frame="1" name="y"/></symbol>)",
                  ""),
         "second label on frame 1"},
        {"a stop before frame 1", manifest("", R"(<symbol class="A" frames="2"><stop frame="0"/></symbol>)", ""),
         "\"frame\" out of range"},
        {"a placement past the end",
         manifest(
             "",
             R"(<symbol class="A" frames="2"><rectangle color="ff000000" width="1" height="1"><place first="2" last="3"/></rectangle></symbol>)",
             ""),
         "\"last\" out of range"},
        {"a range backwards",
         manifest(
             "",
             R"(<symbol class="A" frames="3"><rectangle color="ff000000" width="1" height="1"><place first="3" last="2"/></rectangle></symbol>)",
             ""),
         "placed on frames outside 1..3"},
        {"overlapping placements",
         manifest(
             "",
             R"(<symbol class="A" frames="3"><rectangle color="ff000000" width="1" height="1"><place first="1" last="2"/><place first="2" last="3"/></rectangle></symbol>)",
             ""),
         "out of order or overlapping"},
        {"more placements than frames",
         manifest(
             "",
             R"(<symbol class="A" frames="1"><rectangle color="ff000000" width="1" height="1"><place first="1" last="1"/><place first="1" last="1"/></rectangle></symbol>)",
             ""),
         "one placement more than the symbol has frames"},
        {"an infinite matrix value",
         manifest(
             "",
             R"(<symbol class="A" frames="1"><rectangle color="ff000000" width="1" height="1"><place first="1" last="1" tx="inf"/></rectangle></symbol>)",
             ""),
         "no finite number"},
        {"a huge matrix value",
         manifest(
             "",
             R"(<symbol class="A" frames="1"><rectangle color="ff000000" width="1" height="1"><place first="1" last="1" a="1e300"/></rectangle></symbol>)",
             ""),
         "matrix value out of range"},
        {"an alpha above 1",
         manifest(
             "",
             R"(<symbol class="A" frames="1"><rectangle color="ff000000" width="1" height="1"><place first="1" last="1" alpha="2"/></rectangle></symbol>)",
             ""),
         "alpha outside 0..1"},
        {"a short colour",
         manifest("", R"(<symbol class="A" frames="1"><rectangle color="fff" width="1" height="1"/></symbol>)", ""),
         "eight hexadecimal digits"},
        {"a negative rectangle",
         manifest("", R"(<symbol class="A" frames="1"><rectangle color="ff000000" width="-1" height="1"/></symbol>)",
                  ""),
         "size out of range"},
        {"a bad boolean", manifest(R"(<bitmap name="b" image="0" smoothing="yes"/>)", "", ""),
         "neither true nor false"},
        {"an image that is not there", manifest(png, "", ""), "refers to image 0, which does not exist"},
        {"a resolution of 0", manifest(R"(<bitmap name="b" image="0" resolution="0"/>)", "", ""), "resolution", true},
        {"two bitmaps of one name", manifest(png + png, "", ""), "bitmap \"b\" is defined twice", true},
        {"a dangling bitmap", manifest("", R"(<symbol class="A" frames="1"><bitmap ref="ghost"/></symbol>)", ""),
         "shows bitmap \"ghost\", which does not exist"},
        {"a dangling symbol", manifest("", R"(<symbol class="A" frames="1"><instance class="Ghost"/></symbol>)", ""),
         "instance of \"Ghost\", which does not exist"},
        {"a dangling root child", manifest("", kOneFrame, R"(<child name="a" class="Ghost"/>)"),
         "root child \"a\" is an instance of \"Ghost\""},
        {"a root child without a name", manifest("", kOneFrame, R"(<child name="" class="A"/>)"), "has no name"},
        {"two root children of one name",
         manifest("", kOneFrame, R"(<child name="a" class="A"/><child name="a" class="A"/>)"),
         "root child \"a\" is defined twice"},
        {"two symbols of one class", manifest("", kOneFrame + kOneFrame, ""), "symbol \"A\" is defined twice"},
        {"a symbol inside itself", manifest("", R"(<symbol class="A" frames="1"><instance class="A"/></symbol>)", ""),
         "contains itself"},
        {"a cycle through two symbols",
         manifest("",
                  R"(<symbol class="A" frames="1"><instance class="B"><place first="1" last="1"/></instance></symbol>)"
                  R"(<symbol class="B" frames="2"><instance class="A"><place first="2" last="2"/></instance></symbol>)",
                  ""),
         "contains itself"},
    };
    for (const Case& c : cases) {
        // The file gets either one tiny image or none, so the only image index that can exist is
        // 0.
        const auto images = c.withImage ? std::vector<std::vector<std::uint8_t>>{sample::tinyPng()}
                                        : std::vector<std::vector<std::uint8_t>>{};
        EXPECT_TRUE(refused(sample::fileWith(c.manifest, images), c.fault)) << c.what;
    }
}

// Symbol i holds `width` instances of symbol i + 1: small to write, huge to unfold.
std::string chain(int depth, int width) {
    std::string symbols;
    for (int i = 0; i < depth; ++i) {
        symbols += "<symbol class=\"S" + std::to_string(i) + "\" frames=\"1\">";
        // Without this check the last symbol would refer to one that does not exist, and the file
        // would be refused for that instead.
        if (i + 1 < depth) {
            for (int j = 0; j < width; ++j) symbols += "<instance class=\"S" + std::to_string(i + 1) + "\"/>";
        }
        symbols += "</symbol>";
    }
    return symbols;
}

TEST(LibraryReaderTest, NestingAndUnfoldedSizeAreBounded) {
    {
        ErrorCapture errors;
        // A chain of exactly the maximum depth is still accepted; one symbol more is refused
        // below. The expected message spells out 32, so a change of MAX_NESTING has to be made
        // there as well.
        EXPECT_TRUE(
            LibraryReader::read(sample::fileWith(manifest("", chain(LibraryFormat::MAX_NESTING, 1), ""))).has_value());
    }
    EXPECT_TRUE(refused(sample::fileWith(manifest("", chain(LibraryFormat::MAX_NESTING + 1, 1), "")),
                        "nested more than 32 deep"));
    // Ten symbols of ten instances each would make 10^9 objects.
    EXPECT_TRUE(refused(sample::fileWith(manifest("", chain(10, 10), "")), "more than 200000 display objects"));
    // Each symbol is small; the root's children together are not.
    std::string root;
    // Thirty children of about 11111 objects each come to some 333000, over the limit of 200000,
    // though one S0 alone stays far below it.
    for (int i = 0; i < 30; ++i) root += "<child name=\"c" + std::to_string(i) + "\" class=\"S0\"/>";
    EXPECT_TRUE(refused(sample::fileWith(manifest("", chain(5, 10), root)), "the root would hold more than"));
}

TEST(LibraryReaderTest, ContentBuiltInCodeIsCheckedByTheLibraryToo) {
    LibraryData data;
    LibraryData::Symbol symbol;
    symbol.className = "A";
    LibraryData::Child child;
    child.kind = LibraryData::Child::Kind::Symbol;
    // The symbol holds an instance of its own class, which would unfold without end.
    child.ref = "A";
    symbol.children.push_back(child);
    data.symbols.push_back(symbol);
    ErrorCapture errors;
    EXPECT_EQ(Library::build(data), nullptr);
    // The wording starts with "invalid library" and names no source, unlike the reader's
    // "malformed library" reports. The exact comparison also rules out a second report.
    EXPECT_EQ(errors.messages(), (std::vector<std::string>{"invalid library: symbol \"A\" contains itself"}));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace

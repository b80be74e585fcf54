/*
 * Checks that one name can be renamed inside a library's bytes without disturbing the rest.
 * panelLibrary() writes a small library in memory, LibraryRename::rename returns new bytes or
 * nothing, and read() parses those bytes so that the tests compare names instead of raw data. Each
 * rename starts from the original bytes, so none builds on another. The checks by index rely on
 * the order in which panelLibrary() adds its symbols and exports.
 */
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/library/LibraryReader.h"
#include "platform/library/LibraryWriter.h"
#include "tools/sweep/LibraryRename.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::library::LibraryData;
using platform::library::LibraryReader;
using platform::library::LibraryWriter;
using tools::sweep::LibraryRename;

// A panel (an exported symbol holding a button instance named Btn_Play and a picture) and
// a second export of the button's symbol class under a name of its own.
LibraryWriter::Child child(LibraryWriter::Child::Kind kind, const std::string& ref, const std::string& name) {
    LibraryWriter::Child made;
    made.kind = kind;
    made.ref = ref;
    made.name = name;
    made.placements.emplace_back();
    return made;
}

std::vector<std::uint8_t> panelLibrary() {
    LibraryWriter writer;
    // The 2 and the false come back in the first test as the bitmap's resolution and smoothing,
    // which a rename must leave alone.
    writer.addBitmap("Picture_bmp", platform::io::PixelBuffer(2, 2), 2, false);
    LibraryWriter::Symbol button;
    button.className = "Button";
    button.children.push_back(child(LibraryWriter::Child::Kind::Bitmap, "Picture_bmp", ""));
    LibraryWriter::Symbol panel;
    panel.className = "Panel_Complete";
    panel.totalFrames = 2;
    panel.labels = {{2, "done"}};
    panel.children.push_back(child(LibraryWriter::Child::Kind::Symbol, "Button", "Btn_Play"));
    // The button goes in first, so it is symbols[0] and the panel symbols[1] in the checks below.
    writer.addSymbol(button);
    writer.addSymbol(panel);
    writer.exportChild("Panel_Complete", "Panel_Complete");
    // This export's name differs from its class, which lets a test tell a renamed class from a
    // renamed export. The panel's export uses one name for both.
    writer.exportChild("Back_Button", "Button");
    return writer.bytes();
}

LibraryData read(const std::vector<std::uint8_t>& bytes) {
    auto data = LibraryReader::read(bytes);
    // ASSERT macros need a function that returns void, so a failed read is recorded here and an
    // empty library is returned.
    EXPECT_TRUE(data.has_value());
    return data.value_or(LibraryData{});
}

// Whatever a name is in a library, an export, a symbol's class or a child's instance
// name, it is renamed there and wherever the library refers to it, and the file read back
// holds the rest as it was.
TEST(LibraryRenameTest, RenamesTheNameAsAnExportAClassOrAChildAndKeepsTheRest) {
    const auto original = panelLibrary();
    ASSERT_TRUE(LibraryRename::isLibrary(original));

    const auto exported = LibraryRename::rename(original, "Panel_Complete", "Panel_CompleteX");
    ASSERT_TRUE(exported.has_value());
    const LibraryData renamed = read(*exported);
    ASSERT_EQ(renamed.exports.size(), 2u);
    EXPECT_EQ(renamed.exports[0].name, "Panel_CompleteX");
    EXPECT_EQ(renamed.exports[0].className, "Panel_CompleteX");
    EXPECT_EQ(renamed.exports[1].name, "Back_Button");
    ASSERT_EQ(renamed.symbols.size(), 2u);
    EXPECT_EQ(renamed.symbols[1].className, "Panel_CompleteX");
    EXPECT_EQ(renamed.symbols[1].labels, (std::map<int, std::string>{{2, "done"}}));
    ASSERT_EQ(renamed.bitmaps.size(), 1u);
    EXPECT_EQ(renamed.bitmaps[0].resolution, 2);
    EXPECT_FALSE(renamed.bitmaps[0].smoothing);

    // value() throws when nothing was renamed, which fails the test without a separate check.
    const LibraryData instance = read(LibraryRename::rename(original, "Btn_Play", "Btn_PlayX").value());
    EXPECT_EQ(instance.symbols[1].children.at(0).name, "Btn_PlayX");
    EXPECT_EQ(instance.symbols[1].children.at(0).ref, "Button");

    // One rename has to reach three places: the symbol's class, the panel child's ref and the
    // class behind the second export. Back_Button merely contains the name, so it stays.
    const LibraryData symbol = read(LibraryRename::rename(original, "Button", "ButtonX").value());
    EXPECT_EQ(symbol.symbols[0].className, "ButtonX");
    EXPECT_EQ(symbol.symbols[1].children.at(0).ref, "ButtonX");
    EXPECT_EQ(symbol.exports[1].className, "ButtonX");
    EXPECT_EQ(symbol.exports[1].name, "Back_Button");
}

TEST(LibraryRenameTest, ANameTheLibraryLacksOrBytesThatAreNoLibraryGiveNothing) {
    const auto original = panelLibrary();
    EXPECT_EQ(LibraryRename::rename(original, "Picture_bmp", "Picture_bmpX"), std::nullopt) << "a bitmap is no asset";
    // Panel is only the start of Panel_Complete, and part of a name is no match.
    EXPECT_EQ(LibraryRename::rename(original, "Panel", "PanelX"), std::nullopt);
    // The letter e does stand in these bytes, so the refusal comes from their not being a library.
    const std::vector<std::uint8_t> text = {'<', 'e', '>'};
    EXPECT_FALSE(LibraryRename::isLibrary(text));
    EXPECT_EQ(LibraryRename::rename(text, "e", "eX"), std::nullopt);
    // Only the first 40 bytes are kept, so a library that breaks off must give nothing instead of
    // a partial result.
    std::vector<std::uint8_t> cut(original.begin(), original.begin() + 40);
    EXPECT_EQ(LibraryRename::rename(cut, "Panel_Complete", "Panel_CompleteX"), std::nullopt);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/library/LibraryReader.h"
#include "platform/library/LibraryWriter.h"
#include "support/TestOutput.h"
#include "tools/sweep/NameTakeOut.h"
#include "tools/sweep/NamesPlayMeets.h"

namespace {
namespace PELAGRIN_TEST_FILE {

namespace fs = std::filesystem;
using tools::sweep::LookUp;
using tools::sweep::NameTakeOut;
using Edits = std::vector<NameTakeOut::EditedFile>;

// A game of two scenes of one place: the second scene's level file names the place's shared
// sound list in the first's folder; a list every scene plays from; the menu's list.
class NameTakeOutTest : public ::testing::Test {
protected:
    NameTakeOutTest() : app_(test_support::scratchFolder("NameTakeOut") / "app") {
        write("levels/bay/lev",
              "<level><files><soundCommons>soundCommons</soundCommons></files>"
              "<sounds><sound id=\"creak\"/></sounds><e>Snake,1,2|gate,0#creak,1,0</e></level>");
        write("levels/bay/soundCommons", "<sounds><sound id=\"creak\"><file path=\"creak\"/></sound></sounds>");
        write("levels/bay/soundData", "<sounds><sound id=\"waves\"/></sounds>");
        write("levels/dock/lev", "<level><files><soundCommons>../bay/soundCommons</soundCommons></files></level>");
        write("levels/dock/soundData", "<sounds><sound id=\"surf\"/></sounds>");
        write("soundData", "<sounds><sound id=\"walk\"/><sound id=\"creak\"/></sounds>");
        write("mainMenu/soundData", "<sounds><sound id=\"click\"/></sounds>");
    }

    void write(const std::string& file, const std::string& text) const {
        fs::create_directories((app_ / file).parent_path());
        std::ofstream(app_ / file, std::ios::binary) << text;
    }

    Edits edits(const char* kind, const std::string& file, const char* name) const {
        return NameTakeOut::edits({kind, file, name}, app_);
    }

    fs::path app_;
};

// A sound is taken out of the lists play finds it in: a scene's own, its place's shared
// one and the one every scene plays from, or the lists a look-up of the code names.
TEST_F(NameTakeOutTest, ASoundIsTakenOutOfEveryListThatDefinesIt) {
    EXPECT_EQ(
        edits("sound", "levels/dock/lev", "creak"),
        (Edits{{"levels/bay/soundCommons", "<sounds><sound id=\"creakX\"><file path=\"creak\"/></sound></sounds>"},
               {"soundData", "<sounds><sound id=\"walk\"/><sound id=\"creakX\"/></sounds>"}}));
    EXPECT_EQ(edits("sound", "levels/dock/lev", "surf"),
              (Edits{{"levels/dock/soundData", "<sounds><sound id=\"surfX\"/></sounds>"}}));
    EXPECT_EQ(edits("sound", "soundData or mainMenu/soundData", "click"),
              (Edits{{"mainMenu/soundData", "<sounds><sound id=\"clickX\"/></sounds>"}}));
    EXPECT_EQ(edits("sound", "levels/bay/lev", "waves"),
              (Edits{{"levels/bay/soundData", "<sounds><sound id=\"wavesX\"/></sounds>"}}));
}

// Any other name is taken out of the file the look-up names, wherever it stands whole.
TEST_F(NameTakeOutTest, AnyOtherNameIsTakenOutOfTheFileTheLookUpNames) {
    EXPECT_EQ(edits("entity", "levels/bay/lev", "Snake"),
              (Edits{{"levels/bay/lev",
                      "<level><files><soundCommons>soundCommons</soundCommons></files>"
                      "<sounds><sound id=\"creak\"/></sounds><e>SnakeX,1,2|gate,0#creak,1,0</e>"
                      "</level>"}}));
}

// A piece a library holds is taken out of that library, not out of the list that names it
// (the list keeps leading to it); a robot piece, which the menu's data names by number, out
// of the robot's children in the extras screen's library.
TEST_F(NameTakeOutTest, ALibrarysPieceIsTakenOutOfTheLibraryThatHoldsIt) {
    platform::library::LibraryWriter library;
    platform::library::LibraryWriter::Symbol robot;
    robot.className = "Robot";
    for (const char* name : {"piece1", "Boat_Sail"}) {
        platform::library::LibraryWriter::Child child;
        child.kind = platform::library::LibraryWriter::Child::Kind::Rectangle;
        child.width = child.height = 2;
        child.name = name;
        child.placements.emplace_back();
        robot.children.push_back(child);
    }
    library.addSymbol(robot);
    library.exportChild("Robot", "Robot");
    for (const char* file : {"robotConstruction/resources.swf", "levels/bay/bay.swf"}) {
        fs::create_directories((app_ / file).parent_path());
        ASSERT_TRUE(library.writeFile(app_ / file));
    }
    write("levels/bay/lev", "<e>boat,0#Boat_Sail,3,0#</e>");
    const auto childrenOf = [](const std::string& bytes) {
        const auto data = platform::library::LibraryReader::read(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        std::vector<std::string> names;
        if (data) {
            for (const auto& child : data->symbols.at(0).children) names.push_back(child.name);
        }
        return names;
    };

    const Edits boat = edits("clip", "levels/bay/lev or levels/bay/bay.swf", "Boat_Sail");
    ASSERT_EQ(boat.size(), 1u);
    EXPECT_EQ(boat[0].file, "levels/bay/bay.swf");
    EXPECT_EQ(childrenOf(boat[0].bytes), (std::vector<std::string>{"piece1", "Boat_SailX"}));

    const Edits piece = edits("robot piece", "mainMenu/menuData", "1");
    ASSERT_EQ(piece.size(), 1u);
    EXPECT_EQ(piece[0].file, "robotConstruction/resources.swf");
    EXPECT_EQ(childrenOf(piece[0].bytes), (std::vector<std::string>{"piece1X", "Boat_Sail"}));
    EXPECT_EQ(edits("robot piece", "mainMenu/menuData", "2"), Edits{});
}

// What the sweep cannot take out is told apart, never run: a name its file lacks, a file
// that is not there, one outside the application folder.
TEST_F(NameTakeOutTest, ANameNowhereToBeFoundIsNotTakenOut) {
    EXPECT_EQ(edits("entity", "levels/bay/lev", "Snak"), Edits{});
    EXPECT_EQ(edits("sound", "levels/bay/lev", "horn"), Edits{});
    EXPECT_EQ(edits("entity", "levels/cave/lev", "Snake"), Edits{});
    EXPECT_EQ(edits("entity", "../app/levels/bay/lev", "Snake"), Edits{});
    EXPECT_EQ(edits("entity", (app_ / "levels/bay/lev").string(), "Snake"), Edits{});
}

// A look-up's file is recorded as a path in the application folder, each of several.
TEST_F(NameTakeOutTest, ARecordedFileIsMadeRelativeToTheApplicationFolder) {
    const std::string root = app_.string();
    EXPECT_EQ(tools::sweep::NamesPlayMeets::relativeFile(root + "/levels/a/../bay/lev", app_), "levels/bay/lev");
    EXPECT_EQ(tools::sweep::NamesPlayMeets::relativeFile(root + "/soundData or " + root + "/mainMenu/soundData", app_),
              "soundData or mainMenu/soundData");
    EXPECT_EQ(tools::sweep::NamesPlayMeets::relativeFile("/elsewhere/lev", app_), "/elsewhere/lev");
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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

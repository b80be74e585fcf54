#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tools/sweep/TextRename.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using tools::sweep::TextRename;

struct RenameCase {
    const char* name;
    const char* text;
    const char* wanted;
    // Nothing: the name is not there to take out.
    std::optional<std::string> tokens;
    std::optional<std::string> ids;
};

void PrintTo(const RenameCase& renameCase, std::ostream* out) { *out << renameCase.name; }

class TextRenameTest : public ::testing::TestWithParam<RenameCase> {};

// A name is taken out where it stands whole, never out of a longer name that holds it, and
// a list's entry only where its id defines it (not where a file of the same name is
// played).
TEST_P(TextRenameTest, RenamesTheNameWhereItStandsWholeAndOnlyThere) {
    const RenameCase& renameCase = GetParam();
    EXPECT_EQ(TextRename::tokens(renameCase.text, renameCase.wanted), renameCase.tokens);
    EXPECT_EQ(TextRename::framed(renameCase.text, "id=\"", renameCase.wanted, "\""), renameCase.ids);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextRenameTest,
    ::testing::Values(
        RenameCase{"EntityRecordAndItsUsers", "<e>Snake,815,0|SnakeHead,1%0,Bite,Snake,Up|Snake,2</e>", "Snake",
                   "<e>SnakeX,815,0|SnakeHead,1%0,Bite,SnakeX,Up|SnakeX,2</e>", std::nullopt},
        RenameCase{"AtTheTextsEnds", "walk", "walk", "walkX", std::nullopt},
        RenameCase{"InsideLongerNamesOnly", "hero_arm_Blue Ground1x01 aGround1", "Ground1", std::nullopt, std::nullopt},
        RenameCase{"SoundIdNotItsFile", "<sound id=\"click\"><file path=\"click\"/></sound><sound id=\"clicks\"/>",
                   "click", "<sound id=\"clickX\"><file path=\"clickX\"/></sound><sound id=\"clicks\"/>",
                   "<sound id=\"clickX\"><file path=\"click\"/></sound><sound id=\"clicks\"/>"},
        RenameCase{"AnotherAttributeEndingInId", "<a uid=\"HeroWalk\"/><a id=\"HeroWalk\"/>", "HeroWalk",
                   "<a uid=\"HeroWalkX\"/><a id=\"HeroWalkX\"/>", "<a uid=\"HeroWalk\"/><a id=\"HeroWalkX\"/>"},
        RenameCase{"NoName", "<e>Snake</e>", "", std::nullopt, std::nullopt}),
    [](const ::testing::TestParamInfo<RenameCase>& info) { return std::string(info.param.name); });

// A state is taken out of its level file where its record begins, and stays named where
// other records change to it, so that those changes lead nowhere.
TEST(TextRenameTest, AStateIsRenamedWhereItsRecordBeginsNotWhereItIsNamed) {
    EXPECT_EQ(TextRename::framed("gate,0,0,0,Shut%%Shut,0#0,Open,,0#%Open,0,,%Opening,1", "%", "Open", ","),
              "gate,0,0,0,Shut%%Shut,0#0,Open,,0#%OpenX,0,,%Opening,1");
    EXPECT_EQ(TextRename::framed("gate,0,0,0,Shut%%Shut,0", "%", "Open", ","), std::nullopt);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/data/DamageNotice.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/Singletons.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::DamageNotice;
using platform::core::ErrorCapture;
using Weight = DamageNotice::Weight;
using Fault = DamageNotice::Fault;

// The scenes of a place reach its shared files through "..": a damaged file is one line
// a run however a scene spells its way to it, and the line names it without the detour.
TEST(DamageNoticeTest, AFileIsToldOnceHoweverAScenesPathSpellsIt) {
    ErrorCapture errors;
    EXPECT_FALSE(DamageNotice::toldUnplayable());
    const DamageNotice::Loss sounds{.whole = "the place harbour", .role = "its sound list"};
    for (const std::string file : {"/game/levels/harbour/soundCommons", "/game/levels/workshop/../harbour/soundCommons",
                                   "/game/levels/harbour/./soundCommons", "/game/levels//harbour/soundCommons"}) {
        DamageNotice::tell(sounds, file, "told of " + file);
    }
    EXPECT_EQ(errors.notices(), std::vector<std::string>{"the place harbour cannot be played: its sound list "
                                                         "/game/levels/harbour/soundCommons cannot be read (told of "
                                                         "/game/levels/harbour/soundCommons)"});
    EXPECT_TRUE(DamageNotice::toldUnplayable());
    DamageNotice::tell(sounds, "/game/levels/workshop/inventory", "another file");
    EXPECT_EQ(errors.notices().size(), 2u);
    EXPECT_EQ(DamageNotice::fileName("/game/levels/workshop/../harbour/inventory"), "/game/levels/harbour/inventory");
}

// A file first told as costing a look (an item's picture) and later as breaking a scene
// (a rule of the same inventory) is told again: the run is marked, and its line says why.
// So is one that costs the game an extra. What it was told to cost already is not told
// again, whichever scene meets it.
TEST(DamageNoticeTest, AFileIsToldAgainOnlyWhenItCostsSomethingElse) {
    const DamageNotice::Loss looks{.whole = "the scene dock",
                                   .weight = Weight::PlaysWithout,
                                   .part = "some of its pictures",
                                   .role = "its inventory",
                                   .fault = Fault::HasADamagedRecord};
    const DamageNotice::Loss breaks{
        .whole = "the scene dock", .role = "its inventory", .fault = Fault::HasADamagedRecord};
    DamageNotice::Loss breaksAnother = breaks;
    breaksAnother.whole = "the scene harbour";
    const DamageNotice::Loss extra{
        .whole = "the game", .part = "its extra medal", .role = "its inventory", .fault = Fault::HasADamagedRecord};
    const std::string file = "/g/levels/harbour/inventory";
    const std::string looksLine = "the scene dock plays without some of its pictures: its inventory " + file +
                                  " has a damaged record (no picture Icon_keyIcoX)";
    const std::string breaksLine =
        "the scene dock cannot be played: its inventory " + file + " has a damaged record (chest in Opne)";
    const std::string extraLine = "the game cannot be played without its extra medal: its inventory " + file +
                                  " has a damaged record (chest in Opne)";
    const struct {
        std::vector<const DamageNotice::Loss*> told;
        std::vector<std::string> lines;
        bool unplayable;
    } cases[] = {
        {{&looks, &looks}, {looksLine}, false},
        {{&looks, &breaks}, {looksLine, breaksLine}, true},
        {{&breaks, &looks, &breaksAnother, &breaks}, {breaksLine, looksLine}, true},
        {{&breaks, &extra}, {breaksLine, extraLine}, true},
    };
    for (const auto& [told, lines, unplayable] : cases) {
        SCOPED_TRACE(told.size());
        platform::core::Singletons::resetAll();
        ErrorCapture errors;
        for (const DamageNotice::Loss* loss : told) {
            DamageNotice::tell(*loss, "/g/levels/dock/../harbour/inventory",
                               loss == &looks ? "no picture Icon_keyIcoX" : "chest in Opne");
        }
        EXPECT_EQ(errors.notices(), lines);
        EXPECT_EQ(DamageNotice::toldLines(), lines);
        EXPECT_EQ(DamageNotice::toldUnplayable(), unplayable);
    }
}

// Every loss is said in one shape, and only one the game cannot be played without marks
// the run: what the game plays on without ends it as a run that went well.
TEST(DamageNoticeTest, TheLineSaysWhatIsLostAndOnlyAnUnplayableLossMarksTheRun) {
    const struct {
        DamageNotice::Loss loss;
        std::string why;
        std::string line;
        bool unplayable;
    } cases[] = {
        {{.whole = "the game", .role = "the title's library", .fault = Fault::CannotBeLoaded},
         "not a library",
         "the game cannot be played: the title's library /g/t.swf cannot be loaded (not a library)",
         true},
        {{.whole = "the game", .part = "its hero", .role = "the list of common parts"},
         "",
         "the game cannot be played without its hero: the list of common parts /g/t.swf cannot be read",
         true},
        {{.whole = "the scene bay", .weight = Weight::PlaysWithout, .part = "its sounds", .role = "the sound list"},
         "cut short",
         "the scene bay plays without its sounds: the sound list /g/t.swf cannot be read (cut short)",
         false},
        {{.whole = "the scene bay", .role = "its level file", .fault = Fault::HasADamagedRecord},
         "state record with fewer than 11 fields: Moored",
         "the scene bay cannot be played: its level file /g/t.swf has a damaged record (state record with fewer than "
         "11 "
         "fields: Moored)",
         true},
    };
    for (const auto& [loss, why, line, unplayable] : cases) {
        SCOPED_TRACE(line);
        platform::core::Singletons::resetAll();
        ErrorCapture errors;
        DamageNotice::tell(loss, "/g/./t.swf", why);
        EXPECT_EQ(errors.notices(), std::vector<std::string>{line});
        EXPECT_EQ(DamageNotice::toldUnplayable(), unplayable);
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace

/*
 * Checks how a touch script is read and played. Text goes through parse, or through load when it
 * comes from a file, and becomes a list of touches in frame order, or no script and a message. The
 * earlier tests compare that list and those messages directly. The middle ones call send with a
 * frame number against a headless host and record what listeners on its stage hear. The last ones
 * write real files into a scratch folder to check which files load refuses and how it words the
 * refusal.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/ErrorHook.h"

#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/TouchScript.h"
#include "platform/host/TouchTargets.h"
#include "platform/io/FileStore.h"
#include "support/StuckFifo.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::Event;
using platform::display::TouchEvent;
using platform::host::HeadlessHost;
using platform::host::TouchScript;
using Phase = platform::host::TouchScript::Phase;

// The text mixes what the reader must put up with: a tab between fields, leading spaces, a
// carriage return before the line feed, exponents in either case and a last line without a line
// feed. 1e2 and 2E2 come out as 100 and 200, and the three touches of frame 12 stay in the order
// written.
TEST(TouchScriptTest, ReadsFramesPointsAndPhasesSkippingCommentsAndBlankLines) {
    std::string error;
    const auto script = TouchScript::parse(
        "# a drag, then a tap\n"
        "\n"
        "10 100 200 begin\n"
        "  11\t100.5   -3.25 move\r\n"
        "   # indented comment\n"
        "12 1e2 2E2 end\n"
        "12 7 8 begin\n"
        "12 7 8 end",  // no newline at the end
        error);
    ASSERT_TRUE(script) << error;
    const std::vector<TouchScript::Touch> expected = {
        {10, 100, 200, Phase::Begin, ""}, {11, 100.5, -3.25, Phase::Move, ""}, {12, 100, 200, Phase::End, ""},
        {12, 7, 8, Phase::Begin, ""},     {12, 7, 8, Phase::End, ""},
    };
    // Asserted before the loop, which indexes the parsed list by the length of the expected one.
    // The coordinates can be compared exactly because 100.5 and -3.25 have exact binary forms.
    ASSERT_EQ(script->touches().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(script->touches()[i].frame, expected[i].frame) << i;
        EXPECT_EQ(script->touches()[i].x, expected[i].x) << i;
        EXPECT_EQ(script->touches()[i].y, expected[i].y) << i;
        EXPECT_EQ(script->touches()[i].phase, expected[i].phase) << i;
    }
}

// The limit is inclusive on both axes and for both signs: 26880 is kept here, while 26880.001 is
// refused in the table of bad lines further down.
TEST(TouchScriptTest, PointsOffTheScreenUpToTheLimitAreKept) {
    const double limit = TouchScript::MAX_COORDINATE;
    struct Case {
        const char* line;
        double x;
        double y;
    };
    // In the last case the digits 30000 alone would be over the limit, but the exponent makes the
    // value 3000. The limit therefore applies to the finished number, not to its digits.
    const Case cases[] = {
        {"1 26880 -26880 begin", limit, -limit},
        {"1 -26880 26880 move", -limit, limit},
        {"1 -5000.5 30000e-1 end", -5000.5, 3000},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto script = TouchScript::parse(c.line, error);
        ASSERT_TRUE(script) << c.line << ": " << error;
        ASSERT_EQ(script->touches().size(), 1u) << c.line;
        EXPECT_EQ(script->touches()[0].x, c.x) << c.line;
        EXPECT_EQ(script->touches()[0].y, c.y) << c.line;
    }
}

// A script saved with a byte order mark reads as one without; the last frame there is
// is a frame too.
TEST(TouchScriptTest, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    std::string error;
    // The first literal is split after the mark because a hex escape takes in every hex digit that
    // follows it; unsplit, the 2 of the frame number would become part of the escape. The second
    // text puts a comment line behind the mark, so the mark must be gone before a line is judged
    // to be a comment.
    for (const char* text : {"\xEF\xBB\xBF"
                             "2147483647 1 2 begin\n",
                             "\xEF\xBB\xBF"
                             "# a tap\n2147483647 1 2 begin\n"}) {
        const auto script = TouchScript::parse(text, error);
        ASSERT_TRUE(script) << error;
        ASSERT_EQ(script->touches().size(), 1u);
        EXPECT_EQ(script->touches()[0].frame, 2147483647);
    }
}

// Having nothing to play is no error: the result still tests true and its list is empty, so a
// caller can tell an empty script from a refused one.
TEST(TouchScriptTest, AnEmptyScriptHasNoTouches) {
    std::string error;
    for (const char* text : {"", "\n\n", "# nothing\n"}) {
        const auto script = TouchScript::parse(text, error);
        ASSERT_TRUE(script) << error;
        EXPECT_TRUE(script->touches().empty());
    }
}

TEST(TouchScriptTest, ABadLineIsRefusedWithItsNumber) {
    struct Case {
        // A string rather than a pointer, because one case has a zero byte inside its phase. That
        // case passes its length of 13, so the text does not stop at the zero.
        std::string line;
        const char* error;
    };
    const Case cases[] = {
        {"10 1 2", "line 2: a touch is: frame x y phase, or frame @target phase"},
        {"10 1 2 begin extra", "line 2: a touch is: frame x y phase, or frame @target phase"},
        {"0 1 2 begin", "line 2: the frame is a whole number from 1 to 2147483647"},
        {"-1 1 2 begin", "line 2: the frame is a whole number from 1 to 2147483647"},
        {"1.5 1 2 begin", "line 2: the frame is a whole number from 1 to 2147483647"},
        {"+3 1 2 begin", "line 2: the frame is a whole number from 1 to 2147483647"},
        {"99999999999999999999 1 2 begin", "line 2: the frame is a whole number from 1 to 2147483647"},
        {"2147483648 1 2 begin", "line 2: the frame is a whole number from 1 to 2147483647"},
        {"\xEF\xBB\xBF"
         "10 1 2 begin",
         "line 2: the frame is a whole number from 1 to 2147483647"},
        {"10 x 2 begin", "line 2: x is not a number"},
        {"10 1 2px begin", "line 2: y is not a number"},
        {"10 nan 2 begin", "line 2: x is not a finite number"},
        {"10 1 inf begin", "line 2: y is not a finite number"},
        {"10 1 1e999 begin", "line 2: y is out of range"},
        {"10 -1e999 1 begin", "line 2: x is out of range"},
        {"10 -inf 1 begin", "line 2: x is not a finite number"},
        {"10 1e300 1 move", "line 2: x is beyond 26880 either way"},
        {"10 -1e300 1 move", "line 2: x is beyond 26880 either way"},
        {"10 1 1e300 end", "line 2: y is beyond 26880 either way"},
        {"10 26880.001 1 begin", "line 2: x is beyond 26880 either way"},
        {"10 1 -26881 begin", "line 2: y is beyond 26880 either way"},
        {"10 1 2 tap", "line 2: the phase is begin, move or end"},
        {"10 1 2 Begin", "line 2: the phase is begin, move or end"},
        {"10 1 2 begin # note", "line 2: a touch is: frame x y phase, or frame @target phase"},
        {std::string("10 1 2 be\0gin", 13), "line 2: the phase is begin, move or end"},
        {"10 @ begin", "line 2: a touch is: frame x y phase, or frame @target phase"},
        {"10 @Play begin end", "line 2: a touch is: frame x y phase, or frame @target phase"},
        {"10 Play begin", "line 2: a touch is: frame x y phase, or frame @target phase"},
        {"0 @Play begin", "line 2: the frame is a whole number from 1 to 2147483647"},
        {"10 @Play tap", "line 2: the phase is begin, move or end"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The bad line stands between two good ones, so a count starting at 0 or a message about a
        // neighbour would show. One bad line also refuses the whole script, good lines included.
        const auto script = TouchScript::parse(std::string("1 0 0 begin\n") + c.line + "\n3 0 0 end\n", error);
        EXPECT_FALSE(script) << c.line;
        EXPECT_EQ(error, c.error) << c.line;
    }
}

// The sort has to be stable. Frames 20, 10, 20 become 10, 20, 20, and the end written before the
// move at frame 20 must still come before it.
TEST(TouchScriptTest, TouchesOfLaterLinesForEarlierFramesAreSentInFrameOrder) {
    std::string error;
    const auto script = TouchScript::parse("20 5 5 end\n10 5 5 begin\n20 6 6 move\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->touches().size(), 3u);
    EXPECT_EQ(script->touches()[0].phase, Phase::Begin);
    EXPECT_EQ(script->touches()[1].phase, Phase::End) << "lines of one frame keep their order";
    EXPECT_EQ(script->touches()[2].phase, Phase::Move);
}

// Stands for the game: knows one name, at a point that moves each time it is asked for.
class MovingTarget : public platform::host::TouchTargets {
public:
    // Each successful call shifts the next answer: the first gives (100, 50), the second (110,
    // 51). A caller that asks more often than it should is thus caught by its coordinates. An
    // unknown name gives no point and leaves the count as it was.
    std::optional<platform::display::Point> locate(std::string_view name) override {
        if (name != "Panel/Play_Btn") return std::nullopt;
        const platform::display::Point at(100 + 10 * asked_, 50 + asked_);
        ++asked_;
        return at;
    }

private:
    int asked_ = 0;
};

TEST(TouchScriptTest, ANamedTargetIsTouchedWhereItStandsInThatFrameAndAnUnknownOneIsReportedAndSkipped) {
    std::string error;
    const auto script =
        TouchScript::parse("4 @Panel/Play_Btn begin\n4 @Panel/Play_Btn end\n5 @Gone begin\n5 7 8 begin\n", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->touches()[0].target, "Panel/Play_Btn");
    EXPECT_EQ(script->touches()[3].target, "");
    HeadlessHost host;
    std::vector<std::string> seen;
    for (const char* type : {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_END}) {
        host.stage().addEventListener(type, [&seen](Event& event) {
            const auto& touch = static_cast<TouchEvent&>(event);
            seen.push_back(event.type() + " " + std::to_string(static_cast<int>(touch.stageX())) + "," +
                           std::to_string(static_cast<int>(touch.stageY())));
        });
    }
    MovingTarget targets;
    // Stands before the sends so that the report about the unknown name is collected and can be
    // compared.
    platform::core::ErrorCapture errors;
    // If the end asked for the target's place again, it would get (110, 51) and the list below
    // would show touchEnd 110,51.
    script->send(4, host, &targets);
    script->send(5, host, &targets);
    // A tap's end lands where its begin did, though the begin may have moved its target.
    EXPECT_EQ(seen, (std::vector<std::string>{"touchBegin 100,50", "touchEnd 100,50", "touchBegin 7,8"}));
    EXPECT_EQ(errors.messages(), (std::vector<std::string>{"touch script: nothing named Gone to touch at frame 5"}));

    // Without targets no name is found.
    seen.clear();
    // Only the seen list was cleared; the messages go on from the one already collected. Both
    // named lines of frame 4 are now reported, which makes three.
    script->send(4, host);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(errors.messages().size(), 3u);
}

// All touches carry point id 0, across frames too, which makes them one finger. The host is never
// ticked here: send picks the touches by the number it is given, and the listeners have heard them
// by the time it returns.
TEST(TouchScriptTest, SendsTheTouchesOfAFrameToTheHostAsOneFinger) {
    std::string error;
    const auto script = TouchScript::parse("2 10 20 begin\n2 30 40 move\n3 50 60 end\n", error);
    ASSERT_TRUE(script) << error;
    HeadlessHost host;
    std::vector<std::string> seen;
    for (const char* type : {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE, TouchEvent::TOUCH_END}) {
        host.stage().addEventListener(type, [&seen](Event& event) {
            const auto& touch = static_cast<TouchEvent&>(event);
            seen.push_back(event.type() + " " + std::to_string(touch.touchPointID()) + " " +
                           std::to_string(static_cast<int>(touch.stageX())) + "," +
                           std::to_string(static_cast<int>(touch.stageY())));
        });
    }
    script->send(1, host);
    EXPECT_TRUE(seen.empty());
    script->send(2, host);
    EXPECT_EQ(seen, (std::vector<std::string>{"touchBegin 0 10,20", "touchMove 0 30,40"}));
    script->send(3, host);
    EXPECT_EQ(seen.back(), "touchEnd 0 50,60");
    EXPECT_EQ(seen.size(), 3u);
}

// GoogleTest builds a new fixture object for each test, so the folder is asked for again every
// time under the same name. A test writes the files it reads itself and does not count on those of
// another.
class TouchScriptFileTest : public ::testing::Test {
protected:
    std::filesystem::path folder_ = test_support::scratchFolder("TouchScriptFileTest");
};

TEST_F(TouchScriptFileTest, LoadsAFile) {
    const auto path = folder_ / "taps.txt";
    ASSERT_TRUE(platform::io::FileStore::writeText(path, "# one tap\n5 1 2 begin\n5 1 2 end\n"));
    std::string error;
    const auto script = TouchScript::load(path, error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->touches().size(), 2u);
}

// The same error string serves all the refusals, and each is compared whole, so load must replace
// the old text and not add to it.
TEST_F(TouchScriptFileTest, RefusesWhatIsNotASmallRegularFile) {
    std::string error;
    EXPECT_FALSE(TouchScript::load(folder_ / "missing.txt", error));
    EXPECT_EQ(error, "cannot read " + (folder_ / "missing.txt").string() + ": No such file or directory");

    EXPECT_FALSE(TouchScript::load(folder_, error));
    EXPECT_EQ(error, "cannot read " + folder_.string() + ": Is a directory");

    // Opening a pipe for reading normally waits until someone opens it for writing. Load has to
    // refuse it for its kind without getting stuck, so no reader may have needed rescuing.
    test_support::StuckFifo pipe(folder_ / "pipe.txt");
    EXPECT_FALSE(TouchScript::load(pipe.path(), error));
    EXPECT_FALSE(pipe.rescuedAReader());
    EXPECT_EQ(error, "cannot read " + pipe.path().string() + ": Not a regular file");

    // A script of real touches one byte over the limit.
    const auto big = folder_ / "big.txt";
    const std::string line = "1 0 0 move\n";
    std::string text;
    while (text.size() + line.size() <= TouchScript::MAX_BYTES) text += line;
    // A line is 11 bytes, so the loop leaves 0 to 10 bytes free, and 1 to 11 line feeds bring the
    // text to one byte over the limit. Blank lines are skipped by the parser, so size is the only
    // reason left to refuse it.
    text.append(TouchScript::MAX_BYTES + 1 - text.size(), '\n');
    ASSERT_TRUE(platform::io::FileStore::writeText(big, text));
    EXPECT_FALSE(TouchScript::load(big, error));
    EXPECT_EQ(error, "cannot read " + big.string() + ": File too large");

    // Removing one line feed gives exactly MAX_BYTES, so the refused and the accepted file differ
    // by a single byte.
    text.pop_back();
    ASSERT_TRUE(platform::io::FileStore::writeText(big, text));
    EXPECT_TRUE(TouchScript::load(big, error)) << error << ": the limit itself is allowed";
}

// Load puts the path in front of the parser's own message, which keeps its line number.
TEST_F(TouchScriptFileTest, ABadLineNamesTheFile) {
    const auto path = folder_ / "bad.txt";
    ASSERT_TRUE(platform::io::FileStore::writeText(path, "5 1 2 begin\n5 1 2 lift\n"));
    std::string error;
    EXPECT_FALSE(TouchScript::load(path, error));
    EXPECT_EQ(error, path.string() + ": line 2: the phase is begin, move or end");
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace

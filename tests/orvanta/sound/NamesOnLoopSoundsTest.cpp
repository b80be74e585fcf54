/*
 * Checks the lookup that turns a sound name into a factory for a looping clip. The lookup is
 * static and reads a table that outlives the instance which built it, so the fixture constructs an
 * instance before each test. The tests then look up names, call the factories and compare the
 * clips they make or the factories themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clips/flame3.h"
#include "clips/machineIdle.h"
#include "clips/machineIdle2.h"
#include "clips/magic2.h"
#include "clips/mechanicMove18.h"
#include "clips/mechanicTurn.h"
#include "clips/rain2.h"
#include "clips/ticketAlarm.h"
#include "clips/waterFall2.h"
#include "clips/waterFall3.h"
#include "clips/waterFountain.h"
#include "clips/waterMove19.h"
#include "clips/waterSpray.h"
#include "clips/wind3.h"
#include "clips/wind4.h"
#include "orvanta/sound/NamesOnLoopSounds.h"
#include "platform/core/ErrorHook.h"
#include "platform/media/Sound.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::sound::NamesOnLoopSounds;
using platform::core::ErrorCapture;
using platform::media::Sound;

// True when the sound is a Clip or derives from it. A null pointer gives false, so a factory that
// returns nothing fails the check.
template <class Clip>
bool isA(const std::shared_ptr<Sound>& sound) {
    return std::dynamic_pointer_cast<Clip>(sound) != nullptr;
}

struct Entry {
    const char* name;
    std::function<bool(const std::shared_ptr<Sound>&)> isItsClip;
};

// Four names lead to the one ticketAlarm class; the others have a class of their own name.
const std::vector<Entry> TABLE = {
    {"machineIdle2", isA<machineIdle2>},
    {"machineIdle", isA<machineIdle>},
    {"magic2", isA<magic2>},
    {"flame3", isA<flame3>},
    {"mechanicMove18", isA<mechanicMove18>},
    {"mechanicTurn", isA<mechanicTurn>},
    {"wind3", isA<wind3>},
    {"wind4", isA<wind4>},
    {"waterFountain", isA<waterFountain>},
    {"waterMove19", isA<waterMove19>},
    {"waterSpray", isA<waterSpray>},
    {"rain2", isA<rain2>},
    {"waterFall3", isA<waterFall3>},
    {"waterFall2", isA<waterFall2>},
    {"ticketAlarm2", isA<ticketAlarm>},
    {"ticketAlarm3", isA<ticketAlarm>},
    {"ticketAlarm4", isA<ticketAlarm>},
    {"ticketAlarm", isA<ticketAlarm>},
};

class NamesOnLoopSoundsTest : public ::testing::Test {
protected:
    // The table lives for the run; whoever built it first, it is there now.
    void SetUp() override {
        // Once an instance exists, building another reports "instance just once". The capture
        // lives until SetUp returns and keeps that report out of the test.
        ErrorCapture quiet;
        NamesOnLoopSounds names;
    }
};

TEST_F(NamesOnLoopSoundsTest, EveryNameMakesANewReadyInstanceOfItsClip) {
    for (const Entry& entry : TABLE) {
        const NamesOnLoopSounds::ClipClass clip = NamesOnLoopSounds::isLoop(entry.name);
        ASSERT_NE(clip, nullptr) << entry.name;
        const std::shared_ptr<Sound> first = clip();
        const std::shared_ptr<Sound> second = clip();
        EXPECT_TRUE(entry.isItsClip(first)) << entry.name;
        // Both clips are still held here, so differing pointers prove two objects and not one
        // address used again.
        EXPECT_NE(first, second) << entry.name;
        // No host or frame loop runs in this test, so the clip must be ready as soon as the
        // factory returns.
        EXPECT_TRUE(first->isLoaded()) << entry.name;
        EXPECT_GT(first->length(), 0) << entry.name;
    }
}

TEST_F(NamesOnLoopSoundsTest, TheFourAlarmNamesShareOneClip) {
    const NamesOnLoopSounds::ClipClass alarm = NamesOnLoopSounds::isLoop("ticketAlarm");
    for (const char* name : {"ticketAlarm2", "ticketAlarm3", "ticketAlarm4"})
        EXPECT_EQ(NamesOnLoopSounds::isLoop(name), alarm) << name;
    EXPECT_NE(NamesOnLoopSounds::isLoop("wind3"), NamesOnLoopSounds::isLoop("wind4"));
}

TEST_F(NamesOnLoopSoundsTest, NamesAreComparedExactly) {
    // Letter case, a trailing space, a file extension, a shortened name and an unlisted number
    // each make the name unknown, and an unknown name gives null.
    for (const char* name : {"Wind3", "WIND3", "wind3 ", "wind3.mp3", "ticketAlarm5", "TicketAlarm", "wind", ""})
        EXPECT_EQ(NamesOnLoopSounds::isLoop(name), nullptr) << name;
}

TEST_F(NamesOnLoopSoundsTest, ASecondInstanceIsReportedAndKeepsTheSameTable) {
    const NamesOnLoopSounds::ClipClass before = NamesOnLoopSounds::isLoop("rain2");
    ErrorCapture errors;
    // SetUp has already built an instance, so this one is a repeat even when the test runs alone.
    NamesOnLoopSounds again;
    EXPECT_EQ(errors.messages(), (std::vector<std::string>{"instance just once"}));
    EXPECT_EQ(NamesOnLoopSounds::isLoop("rain2"), before);
    for (const Entry& entry : TABLE) EXPECT_NE(NamesOnLoopSounds::isLoop(entry.name), nullptr) << entry.name;
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace

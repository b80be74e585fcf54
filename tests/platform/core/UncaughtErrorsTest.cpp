/*
 * Throws failures of several kinds inside UncaughtErrors::guard and checks the text that an
 * ErrorCapture alive at that moment collected. The guard has to swallow the exception, or the test
 * itself would end. The handler tests swap in a handler of their own and put back the one
 * setHandler returned, since the setting outlasts the guarded call.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/ErrorHook.h"
#include "platform/core/UncaughtErrors.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::ErrorCapture;
using platform::core::ErrorEventError;
using platform::core::RuntimeError;
using platform::core::UncaughtErrors;

TEST(UncaughtErrorsTest, EveryKindOfFailureIsReportedWithItsTextAndTheCallerGoesOn) {
    struct Case {
        std::function<void()> fail;
        std::string report;
    };
    // An empty message reads as "null" unless the third argument gives a text to show in its
    // place. A thrown string keeps its text, while an int has none to give.
    const std::vector<Case> cases = {
        {[] { throw RuntimeError("TypeError", "", "at Hero/walk()"); }, "Error: TypeError at Hero/walk()"},
        {[] { throw RuntimeError("RangeError"); }, "Error: RangeError null"},
        {[] { throw std::out_of_range("index 7"); }, "Error: RangeError index 7"},
        {[] { throw ErrorEventError("Error #2035: URL Not Found."); },
         "Error event caught: Error #2035: URL Not Found."},
        {[] { throw std::string("odd value"); }, "Unknown Error: odd value"},
        {[] { throw 42; }, "Unknown Error: [object Object]"},
    };
    for (const auto& c : cases) {
        ErrorCapture capture;
        UncaughtErrors::guard(c.fail);
        ASSERT_EQ(capture.messages().size(), 1u);
        EXPECT_EQ(capture.messages()[0], c.report);
    }
}

TEST(UncaughtErrorsTest, AnInstalledHandlerReplacesTheDefaultReport) {
    ErrorCapture capture;
    std::string seen;
    auto previous = UncaughtErrors::setHandler([&](const platform::core::UncaughtError& e) { seen = e.name; });
    UncaughtErrors::guard([] { throw RuntimeError("TypeError"); });
    // The handler writes to the local `seen` by reference, so it must not stay installed after the
    // test.
    UncaughtErrors::setHandler(previous);
    EXPECT_EQ(seen, "TypeError");
    EXPECT_TRUE(capture.empty());
}

TEST(UncaughtErrorsTest, AFailingHandlerFallsBackToTheReport) {
    ErrorCapture capture;
    auto previous = UncaughtErrors::setHandler([](const platform::core::UncaughtError&) { throw 1; });
    UncaughtErrors::guard([] { throw RuntimeError("TypeError"); });
    UncaughtErrors::setHandler(previous);
    // The report names the first failure, TypeError, and not the 1 the handler threw.
    EXPECT_EQ(capture.messages(), (std::vector<std::string>{"Error: TypeError null"}));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace

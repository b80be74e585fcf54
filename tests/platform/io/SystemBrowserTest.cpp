/*
 * Checks which addresses SystemBrowser passes to its opener, and what it records when no opener is
 * set. The opener and the request list are static state of SystemBrowser, so the fixture resets
 * both before and after each test. An accepted address must turn up in the opener's list and in
 * the recorded requests; a refused one must raise an error and turn up in neither.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ErrorHook.h"
#include "platform/io/SystemBrowser.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::ErrorCapture;
using platform::io::SystemBrowser;
using platform::io::URLRequest;

class SystemBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        SystemBrowser::setOpener(nullptr);
        SystemBrowser::clearRequests();
    }
    // The opener set by a test captures a local vector by reference, so it must be dropped before
    // a later navigation could call it with that vector gone.
    void TearDown() override { SetUp(); }
};

TEST_F(SystemBrowserTest, OnlyPlainHttpsAddressesAreHandedOnTheRestIsReportedAndDropped) {
    struct Case {
        std::string url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://example.org/game", true},
        {"https://example.org/a?b=c&d=e#top", true},
        {"http://example.org/", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https://example.org/a b", false},
        {"https://example.org/\"; rm -rf ~", false},
        {"https://example.org/\nnext", false},
        {" https://example.org/", false},
        {"", false},
    };
    std::vector<std::string> opened;
    SystemBrowser::setOpener([&](const std::string& url) { opened.push_back(url); });
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A fresh capture for each address ties the errors seen to this one call.
        ErrorCapture errors;
        SystemBrowser::navigateToURL(URLRequest(c.url));
        EXPECT_EQ(errors.empty(), c.accepted);
        if (c.accepted) expected.push_back(c.url);
    }
    // Comparing whole lists also catches an address opened twice or out of order.
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(SystemBrowser::requests(), expected);
}

TEST_F(SystemBrowserTest, WithoutAnOpenerRequestsAreOnlyRecordedInOrder) {
    SystemBrowser::navigateToURL(URLRequest("https://example.org/one"));
    SystemBrowser::navigateToURL(URLRequest("https://example.org/two"));
    EXPECT_EQ(SystemBrowser::requests(),
              (std::vector<std::string>{"https://example.org/one", "https://example.org/two"}));
    SystemBrowser::clearRequests();
    EXPECT_TRUE(SystemBrowser::requests().empty());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace

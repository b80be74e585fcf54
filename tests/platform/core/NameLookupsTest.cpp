#include "platform/core/NameLookups.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::NameLookups;

// Without a recorder a look-up says nothing to anyone; with one, each look-up reaches it
// as it was said, until the recorder it replaced is put back.
TEST(NameLookupsTest, ALookUpReachesTheRecorderInstalledAndNoOneWithout) {
    EXPECT_FALSE(NameLookups::recording());
    NameLookups::record("sound", "/game/soundData", "walk");

    std::vector<std::string> heard;
    const auto recorder = [&heard](std::string_view kind, std::string_view file, std::string_view name) {
        heard.push_back(std::string(kind) + "|" + std::string(file) + "|" + std::string(name));
    };
    EXPECT_FALSE(NameLookups::setRecorder(recorder));
    EXPECT_TRUE(NameLookups::recording());
    NameLookups::record("entity", "/game/levels/lava/lev", "Snake");
    NameLookups::record("entity", "/game/levels/lava/lev", "Snake");

    EXPECT_TRUE(NameLookups::setRecorder(nullptr));
    EXPECT_FALSE(NameLookups::recording());
    NameLookups::record("clip", "/game/comics/intro/resources.swf", "Play_Btn");
    EXPECT_EQ(heard,
              (std::vector<std::string>{"entity|/game/levels/lava/lev|Snake", "entity|/game/levels/lava/lev|Snake"}));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace

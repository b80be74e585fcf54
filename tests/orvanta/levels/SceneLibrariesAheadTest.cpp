#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/levels/SceneLibrariesAhead.h"
#include "platform/core/ErrorHook.h"
#include "platform/io/AppFolders.h"
#include "platform/io/XmlDocument.h"
#include "platform/library/DecodedLibraries.h"
#include "platform/library/SampleLibrary.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::MainData;
using orvanta::levels::SceneLibrariesAhead;
using platform::library::DecodedLibraries;

// Scene "first" of a place leads to scene "next" (an entity's "Level" event); each names
// its own library and the place's common one.
class SceneLibrariesAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = platform::io::AppFolders::applicationFolder();
        platform::io::AppFolders::setApplicationFolder(folder_);
        for (const char* scene : {"first", "next"}) {
            const auto path = folder_ / "levels" / scene;
            std::filesystem::create_directories(path);
            ASSERT_TRUE(sample::writer().writeFile(path / (std::string(scene) + ".swf")));
            ASSERT_TRUE(sample::writer().writeFile(path / "commons.swf"));
            std::ofstream(path / "lev") << "<level><files><assets>" << scene
                                        << ".swf</assets><commons>commons.swf</commons></files><e>" << entities(scene)
                                        << "</e></level>";
        }
    }
    void TearDown() override { platform::io::AppFolders::setApplicationFolder(previous_); }

    static std::string entities(const std::string& scene) {
        if (scene != "first") return "still,0,600,0,Run%%Run,0,,,,###spin,5,1#0,0,0,6#######";
        return "boat,0,600,0,Run%%Run,0,,,,###spin,5,1#0,0,0,6###next,Level,1###";
    }

    std::filesystem::path file(const std::string& scene, const std::string& name) const {
        return folder_ / "levels" / scene / name;
    }

    // Whether a decoding of the file is kept, waiting a while for a worker to finish one.
    // Asked without taking part: a probe that decoded nothing, come before the worker,
    // had the worker wait for its empty result and then decode without keeping.
    static bool keptSoon(const std::filesystem::path& path) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            if (DecodedLibraries::shared().holds(path)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    std::filesystem::path folder_ = test_support::scratchFolder("SceneLibrariesAhead");
    std::filesystem::path previous_;
};

TEST_F(SceneLibrariesAheadTest, APlacesFirstSceneIsDecodedWithTheCommonLibraries) {
    SceneLibrariesAhead::decode("first", true);
    EXPECT_TRUE(keptSoon(file("first", "first.swf")));
    EXPECT_TRUE(keptSoon(file("first", "commons.swf")));
}

// The scenes a started scene leads to are those of its entities' "Level" events
// (ScenesLedTo).
TEST_F(SceneLibrariesAheadTest, TheScenesAStartedSceneLeadsToAreDecodedWithoutThePlacesCommons) {
    const auto document = platform::io::XmlDocument::parse("<level><files/><e>" + entities("first") + "</e></level>");
    ASSERT_NE(document, nullptr);
    orvanta::data::LevelData scene("first");
    com::kovra::errors::RejectedRecords rejected;
    scene.parseData(document->root(), rejected);
    SceneLibrariesAhead::decodeScenesAfter(scene);
    EXPECT_TRUE(keptSoon(file("next", "next.swf")));
    // The scene itself is loaded already, and the place's commons came in with the first.
    const auto notDecoded = [] { return nullptr; };
    EXPECT_EQ(DecodedLibraries::shared().obtain(file("next", "commons.swf"), notDecoded), nullptr);
    EXPECT_EQ(DecodedLibraries::shared().obtain(file("first", "first.swf"), notDecoded), nullptr);
}

TEST_F(SceneLibrariesAheadTest, ASceneWithoutAReadableLevelFileIsLeftToItsLoadingToReport) {
    platform::core::ErrorCapture reports;
    std::ofstream(file("first", "lev")) << "<level><files>";
    SceneLibrariesAhead::decode("first", true);
    SceneLibrariesAhead::decode("missing", true);
    EXPECT_TRUE(reports.empty());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace

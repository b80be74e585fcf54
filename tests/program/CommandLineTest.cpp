#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ProgramRun.h"
#include "platform/io/PngCodec.h"
#include "support/GoldenImage.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

// The program's options for drawing threads and frame statistics, run as a user runs it.

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CommandLineTest : public ::testing::Test {
protected:
    // The exit status; standard output and standard error in `out` and `err`. The run's
    // storage folder starts empty, or as `prepare` fills it.
    int run(const std::string& name, const std::string& options,
            const std::function<void(const std::filesystem::path&)>& prepare = {}) {
        const auto storage = storageOf(name);
        std::filesystem::remove_all(storage);
        if (prepare) prepare(storage);
        const auto done =
            test_app::ProgramRun::of(folder_, name, "--headless --storage \"" + storage.string() + "\" " + options);
        out = done.out;
        err = done.err;
        return done.status;
    }
    std::filesystem::path storageOf(const std::string& name) const { return folder_ / (name + "-storage"); }
    std::filesystem::path shot(const std::string& name, int frame) const {
        char file[32];
        std::snprintf(file, sizeof file, "frame-%05d.png", frame);
        return folder_ / name / file;
    }

    std::filesystem::path folder_ = test_support::scratchFolder("CommandLine");
    std::string out;
    std::string err;
};

// The demo's frames, through the harbour's walk and taps, come out the same byte for
// byte whether one thread draws them or several.
TEST_F(CommandLineTest, AnyNumberOfDrawingThreadsDrawsTheSameFrames) {
    constexpr int frames = 360;
    for (const int threads : {1, 2, 3, 8}) {
        const std::string name = "threads" + std::to_string(threads);
        std::filesystem::remove_all(folder_ / name);
        ASSERT_EQ(run(name, "--frames " + std::to_string(frames) + " --every 90 --render-threads " +
                                std::to_string(threads) + " --screenshot \"" + (folder_ / name).string() + "\""),
                  0)
            << err;
    }
    for (int frame = 90; frame <= frames; frame += 90) {
        const std::string expected = fileBytes(shot("threads1", frame));
        ASSERT_FALSE(expected.empty()) << frame;
        for (const int threads : {2, 3, 8}) {
            EXPECT_TRUE(fileBytes(shot("threads" + std::to_string(threads), frame)) == expected)
                << "frame " << frame << ", " << threads << " threads";
        }
    }
}

// A run draws only the frames it keeps, and those are the pictures a run drawing every
// frame keeps (--stats draws every one): through the intro video, the title and taps that
// change the stage in the frame they come. Large layers drawn at one scale for a few
// frames in a row are drawn from a scaled copy, which may round a channel by one.
TEST_F(CommandLineTest, ARunKeepingSomeFramesKeepsThePicturesOfARunDrawingEveryFrame) {
    const std::vector<int> kept{1, 30, 200, 431, 480, 481, 506, 606, 700};
    std::string shots;
    for (const int frame : kept) shots += (shots.empty() ? "" : ",") + std::to_string(frame);
    const std::string script = std::string(PELAGRIN_FIXTURES) + "/playthrough/full.touches";
    for (const char* name : {"every", "kept"}) {
        std::filesystem::remove_all(folder_ / name);
        ASSERT_EQ(
            run(name, std::string("--frames 700 --touches \"") + script + "\" --shots " + shots + " --screenshot \"" +
                          (folder_ / name).string() + "\"" + (std::string(name) == "every" ? " --stats" : "")),
            0)
            << err;
    }
    for (const int frame : kept) {
        const auto expected = platform::io::PngCodec::readFile(shot("every", frame));
        const auto actual = platform::io::PngCodec::readFile(shot("kept", frame));
        ASSERT_TRUE(expected && actual) << "frame " << frame;
        EXPECT_EQ(test_support::golden::difference(*actual, *expected, 1, 0), "") << "frame " << frame;
    }
}

TEST_F(CommandLineTest, StatsPrintTheMeanFramesShareOfTheBudget) {
    ASSERT_EQ(run("stats", "--frames 30 --stats"), 0) << err;
    // One line: the label and a decimal number.
    const std::string label = "frame time budget fraction: ";
    ASSERT_EQ(out.rfind(label, 0), 0u) << out;
    ASSERT_FALSE(out.empty());
    ASSERT_EQ(out.back(), '\n') << out;
    const std::string number = out.substr(label.size(), out.size() - label.size() - 1);
    ASSERT_EQ(number.find_first_not_of("0123456789."), std::string::npos) << out;
    ASSERT_EQ(std::count(number.begin(), number.end(), '.'), 1) << out;
    EXPECT_GT(std::stod(number), 0);
    // Without the option nothing is printed.
    ASSERT_EQ(run("quiet", "--frames 30"), 0) << err;
    EXPECT_EQ(out, "");
}

TEST_F(CommandLineTest, RenderThreadsTakesAWholeNumberFromOneToEight) {
    for (const char* bad : {"0", "9", "-1", "two", "2.5", ""}) {
        EXPECT_EQ(run("bad", std::string("--frames 1 --render-threads \"") + bad + "\""), 2) << bad;
        EXPECT_NE(err.find("--render-threads takes a whole number from 1 to 8"), std::string::npos) << bad << err;
    }
    EXPECT_EQ(run("missing", "--frames 1 --render-threads"), 2);
    for (const char* good : {"1", "8"}) EXPECT_EQ(run("good", std::string("--frames 1 --render-threads ") + good), 0);
}

// An option the run would set aside stops the program before it plays, naming the option:
// an empty folder name would stand for the default folder, and frames to write without a
// folder, or past the last frame, would be written nowhere, with the run looking as if it
// had kept them.
TEST_F(CommandLineTest, AnOptionTheRunWouldSetAsideStopsTheProgram) {
    const auto shots = folder_ / "set-aside-shots";
    std::filesystem::remove_all(shots);
    const struct {
        std::string options;
        std::string error;
    } cases[] = {
        {"--app \"\"", "--app takes a folder"},
        {"--storage \"\"", "--storage takes a folder"},
        {"--every 1", "--every needs --screenshot"},
        {"--shots 1", "--shots needs --screenshot"},
        {"--screenshot \"" + shots.string() + "\" --shots 1,2", "--shots: frame 2 is past the last frame (--frames 1)"},
    };
    for (const auto& [options, error] : cases) {
        EXPECT_EQ(run("set-aside", "--frames 1 " + options), 2) << options;
        EXPECT_EQ(err.rfind("pelagrin: " + error + "\nusage: ", 0), 0u) << err;
        EXPECT_EQ(out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(shots)) << "nothing is written";
}

// Temporary files that writes killed in the last run left in the storage folder, or in the
// folders of the game service and the cloud copy, are gone once the program has started.
TEST_F(CommandLineTest, TheStartRemovesWhatKilledWritesLeftBehind) {
    const std::vector<std::string> leftovers{".level.tmp-Ab12Cd", "cloud/.levelData.txt.tmp-x0Y9zQ",
                                             "gameService/.achievements.txt.tmp-QQQQQQ"};
    const auto leave = [&](const std::filesystem::path& storage) {
        for (const std::string& name : leftovers) {
            std::filesystem::create_directories((storage / name).parent_path());
            std::ofstream(storage / name) << "cut short";
        }
        std::ofstream(storage / "cloud" / "keep.txt") << "3";
    };
    ASSERT_EQ(run("leftovers", "--frames 1", leave), 0) << err;
    for (const std::string& name : leftovers) {
        EXPECT_FALSE(std::filesystem::exists(storageOf("leftovers") / name)) << name;
    }
    EXPECT_EQ(fileBytes(storageOf("leftovers") / "cloud" / "keep.txt"), "3");
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace

/*
 * Runs the built program headless through the shell and judges it by exit status, standard error
 * and the bytes of a screenshot. A level script is first joined behind the recorded title touches,
 * then played in a run with its own screenshot and storage folders. One test compares the last
 * frames of several such runs; the other hands unusable scripts straight to the program and
 * expects it to refuse them.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

// A file that can't be opened reads as an empty string, so callers check for empty before they
// compare.
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TouchScriptRunTest : public ::testing::Test {
protected:
    // The program starts at the title: the script plays after the taps that lead from its
    // first frame into the place (scripts/join-touches).
    int run(const std::filesystem::path& levelScript, const std::string& name, int frames = FRAMES) {
        const auto script = folder_ / (name + ".touches");
        const std::string prefix = std::string("\"") + PELAGRIN_FIXTURES + "/../../scripts/join-touches\" \"" +
                                   PELAGRIN_FIXTURES + "/playthrough/title-first-play.touches\" \"" +
                                   levelScript.string() + "\" > \"" + script.string() + "\"";
        // -1 lies outside the 0 to 255 of an exit status, so a failed join can't pass for a result
        // of the program. `errors` then still holds the text of the run before.
        if (std::system(prefix.c_str()) != 0) return -1;
        return runScript(script, name, PREFIX_FRAMES + frames);
    }
    // The program's exit status, with its standard error in `errors`.
    int runScript(const std::filesystem::path& script, const std::string& name, int frames) {
        const auto shots = folder_ / name;
        const auto storage = folder_ / (name + "-storage");
        // Leftovers must go first: an old screenshot could be read as this run's, and kept storage
        // could make two runs of one script differ.
        std::filesystem::remove_all(shots);
        std::filesystem::remove_all(storage);
        const auto errorFile = folder_ / (name + "-errors.txt");
        // `--every` gets the same number as `--frames`, so the picture asked for is that of the
        // last frame. Each path is quoted for the shell, as it may hold spaces.
        const std::string command = std::string("\"") + PELAGRIN_PROGRAM + "\" --headless --frames " +
                                    std::to_string(frames) + " --every " + std::to_string(frames) + " --screenshot \"" +
                                    shots.string() + "\" --storage \"" + storage.string() + "\" --touches \"" +
                                    script.string() + "\" 2> \"" + errorFile.string() + "\"";
        const int status = std::system(command.c_str());
        errors = fileBytes(errorFile);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string lastFrame(const std::string& name) const {
        char file[32];
        // 480 + 240 gives frame-00720.png, so this finds only runs made with the default `frames`.
        std::snprintf(file, sizeof file, "frame-%05d.png", PREFIX_FRAMES + FRAMES);
        return fileBytes(folder_ / name / file);
    }

    static constexpr int FRAMES = 240;
    // The length of tests/fixtures/playthrough/title-first-play.touches.
    static constexpr int PREFIX_FRAMES = 480;
    std::filesystem::path fixtures_ = std::filesystem::path(PELAGRIN_FIXTURES) / "touches";
    std::filesystem::path folder_ = test_support::scratchFolder("TouchScriptRun");
    std::string errors;
};

// A script that walks the hero in the harbour, where the program starts: the same frames
// twice, and other frames than a walk the other way or no touches at all.
TEST_F(TouchScriptRunTest, TheSameScriptDrawsTheSameFramesAndItsTouchesCount) {
    const auto walk = fixtures_ / "harbour-walk.txt";
    ASSERT_EQ(run(walk, "walk0"), 0) << errors;
    ASSERT_EQ(run(walk, "walk1"), 0) << errors;
    const std::string frame = lastFrame("walk0");
    // Two missing pictures would both be empty and compare equal.
    ASSERT_FALSE(frame.empty());
    EXPECT_TRUE(frame == lastFrame("walk1")) << "the same script, the same frame byte for byte";

    ASSERT_EQ(run(fixtures_ / "harbour-open.txt", "open"), 0) << errors;
    const std::string open = lastFrame("open");
    ASSERT_FALSE(open.empty());
    EXPECT_FALSE(frame == open) << "each tap walks the hero where it was made";

    const auto none = folder_ / "none.txt";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // join reads it.
    std::ofstream(none) << "# frames 0\n# no touches\n";
    ASSERT_EQ(run(none, "none"), 0) << errors;
    const std::string still = lastFrame("none");
    ASSERT_FALSE(still.empty());
    EXPECT_FALSE(open == still) << "the tap on the floor moved the hero";
}

TEST_F(TouchScriptRunTest, ABadScriptStopsTheProgramWithItsLineAndTheUsage) {
    const auto bad = folder_ / "bad.txt";
    std::ofstream(bad) << "# a tap\n10 5 5 begin\n10 5 5 lift\n";
    EXPECT_EQ(runScript(bad, "bad", 1), 2);
    EXPECT_EQ(errors.substr(0, errors.find('\n')),
              "pelagrin: --touches: " + bad.string() + ": line 3: the phase is begin, move or end");
    EXPECT_NE(errors.find("usage: pelagrin"), std::string::npos);
    // `runScript` removed this folder beforehand, so finding it would mean that this run made it.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "bad")) << "nothing ran";

    EXPECT_EQ(runScript(folder_, "folder", 1), 2);
    EXPECT_EQ(errors.substr(0, errors.find('\n')),
              "pelagrin: --touches: cannot read " + folder_.string() + ": Is a directory");
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace

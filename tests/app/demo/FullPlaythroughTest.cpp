#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/inventory/InventoryData.h"
#include "orvanta/data/menu/MenuData.h"
#include "orvanta/menu/GameStatusDB.h"
#include "platform/core/ErrorHook.h"
#include "platform/io/AppFolders.h"
#include "platform/io/PngCodec.h"
#include "platform/io/XmlDocument.h"
#include "support/GoldenImage.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

namespace fs = std::filesystem;

// A segment's picture is taken at the last multiple of SHOT_STEP before it ends: a screen
// at rest, a few frames clear of the tap that leaves it.
constexpr int SHOT_STEP = 10;
// A comic's page has come up and rests this many frames after its entry was tapped.
constexpr int COMIC_PAGE_FRAME = 50;
// Segments shorter than this only tap; the screen they end on is the one before them.
constexpr int SHORTEST_SCREEN = 100;

fs::path playthroughFolder() { return fs::path(PELAGRIN_FIXTURES) / "playthrough"; }
fs::path recipeFile() { return playthroughFolder() / "full.recipe"; }
fs::path fullScript() { return playthroughFolder() / "full.touches"; }
fs::path joinScript() { return fs::path(PELAGRIN_FIXTURES) / ".." / ".." / "scripts" / "join-touches"; }

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string output(const std::string& command) {
    std::string text;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return text;
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) text.append(buffer.data(), read);
    return text;
}

// A script's length, from its first line "# frames N"; -1 when it has none.
int scriptFrames(const fs::path& file) {
    const std::string text = fileBytes(file);
    const std::string head = "# frames ";
    if (text.compare(0, head.size(), head) != 0) return -1;
    return std::atoi(text.c_str() + head.size());
}

// One segment of the recipe: its file relative to the playthrough folder, its kind (the
// folder: "levels", "comics", "menu", or "" for the title's), its name and where it
// starts in the joined script.
struct Segment {
    std::string file;
    std::string kind;
    std::string name;
    int start = 0;
    int frames = 0;
};

std::vector<Segment> recipe() {
    std::vector<Segment> segments;
    std::ifstream in(recipeFile());
    std::string line;
    int start = 0;
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        Segment segment;
        segment.file = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        const fs::path path(segment.file);
        segment.kind = path.parent_path().string();
        segment.name = path.stem().string();
        segment.start = start;
        segment.frames = scriptFrames(playthroughFolder() / path);
        start += segment.frames;
        segments.push_back(segment);
    }
    return segments;
}

std::unique_ptr<platform::io::XmlDocument> xmlFile(const fs::path& path) {
    return platform::io::XmlDocument::parse(fileBytes(path));
}

// The demo's menu entries, in menu order.
std::vector<std::shared_ptr<orvanta::data::menu::MenuButtonData>> menuEntries() {
    const auto document = xmlFile(fs::path(PELAGRIN_DEMO_APP) / "mainMenu" / "menuData");
    if (document == nullptr) return {};
    com::kovra::errors::RejectedRecords rejected;
    return orvanta::data::menu::MenuData(document->root(), rejected).buttons;
}

// The extras a level's inventory offers.
std::set<std::string> levelExtras(const std::string& level) {
    const fs::path folder = fs::path(PELAGRIN_DEMO_APP) / "levels" / level;
    const auto lev = xmlFile(folder / "lev");
    if (lev == nullptr) return {};
    const std::string inventoryFile = lev->root().child("files").child("inventory").text();
    const auto inventory = xmlFile(folder / inventoryFile);
    if (inventory == nullptr) return {};
    std::set<std::string> extras;
    com::kovra::errors::RejectedRecords rejected;
    const orvanta::data::inventory::InventoryData items(inventory->root(), rejected);
    for (const auto& item : items.items()) {
        if (item->isExtra) extras.insert(item->name);
    }
    return extras;
}

// The level index in the "level" file: four bytes, big-endian; -1 when there is none.
int levelFile(const fs::path& storage) {
    const std::string bytes = fileBytes(storage / "level");
    if (bytes.size() != 4) return -1;
    int value = 0;
    for (const char byte : bytes) value = (value << 8) | static_cast<unsigned char>(byte);
    return value;
}

std::string frameFile(int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05d.png", frame);
    return name;
}

TEST(FullPlaythroughTest, TheScriptIsTheJoinOfItsRecipe) {
    const std::string remake =
        "scripts/join-touches --recipe tests/fixtures/playthrough/full.recipe > "
        "tests/fixtures/playthrough/full.touches";
    const std::string joined =
        output("python3 \"" + joinScript().string() + "\" --recipe \"" + recipeFile().string() + "\" 2>&1");
    ASSERT_EQ(joined.rfind("# frames ", 0), 0u) << joined;
    EXPECT_TRUE(joined == fileBytes(fullScript()))
        << "full.touches is not the join of full.recipe; remake it with\n  " << remake;
}

// What the recipe completes: the menu entries that a level or comic segment plays, and
// the extras those levels hide.
struct Completion {
    int entries = 0;
    bool finished = false;
    std::set<std::string> extras;
};

Completion recipeCompletion(const std::vector<Segment>& segments) {
    const auto entries = menuEntries();
    std::map<std::string, bool> entryIsComic;
    for (const auto& entry : entries) entryIsComic[entry->name] = entry->isComic;
    Completion completion;
    for (const auto& segment : segments) {
        if (segment.kind != "levels" && segment.kind != "comics") continue;
        const auto entry = entryIsComic.find(segment.name);
        if (entry == entryIsComic.end()) continue;
        ++completion.entries;
        if (!entry->second) completion.extras.merge(levelExtras(segment.name));
    }
    completion.finished = !entries.empty() && completion.entries == static_cast<int>(entries.size());
    return completion;
}

// Plays the script with the program on `device` from a fresh storage folder, whole or its
// first `frames`, taking screenshots of `shotFrames` (comma-separated) when there are any.
// Returns the storage folder; a failed run or any report fails the test.
fs::path playScript(const std::string& device, const std::string& shotFrames, int frames = -1) {
    const auto folder = test_support::scratchFolder("FullPlaythrough-" + device);
    const auto storage = folder / "storage";
    const auto shots = folder / "shots";
    fs::remove_all(storage);
    fs::remove_all(shots);
    const auto errorFile = folder / "errors.txt";
    std::string command = std::string("\"") + PELAGRIN_PROGRAM + "\" --headless --verbose --device " + device +
                          " --frames " + std::to_string(frames < 0 ? scriptFrames(fullScript()) : frames) +
                          " --storage \"" + storage.string() + "\" --touches \"" + fullScript().string() + "\"";
    // The phone's run draws every frame (as --stats does), so that every picture of the
    // game goes through the renderer, under the sanitizers too; the other devices' runs
    // draw none, since their pictures are not checked.
    if (!shotFrames.empty()) {
        command += " --stats --screenshot \"" + shots.string() + "\" --shots " + shotFrames + " > /dev/null";
    }
    command += " 2> \"" + errorFile.string() + "\"";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << fileBytes(errorFile);
    EXPECT_EQ(fileBytes(errorFile), "") << "nothing was reported";
    return storage;
}

// The files and the game's own reading of them hold every completed entry, the extras
// found and viewed, and the token achievements they earn.
void expectProgress(const fs::path& storage, const Completion& completion) {
    // No "/level" is written before the first completion.
    EXPECT_EQ(levelFile(storage), completion.entries == 0 ? -1 : completion.entries);
    EXPECT_EQ(fileBytes(storage / "firstTime"), "1");
    EXPECT_EQ(fileBytes(storage / "completed") == "1", completion.finished);

    platform::core::ErrorCapture errors;
    platform::io::AppFolders::setStorageFolder(storage);
    {
        orvanta::menu::GameStatusDB database;
        EXPECT_EQ(database.level(), completion.entries);
        database.loadExtras();
        std::set<std::string> stored;
        std::set<std::string> viewed;
        for (const auto& [name, extra] : database.extras()) {
            if (extra.isStored) stored.insert(name);
            if (extra.isStored && extra.isViewed) viewed.insert(name);
        }
        EXPECT_EQ(stored, completion.extras);
        // The extras screen's segment plays the clips of these two cells.
        EXPECT_EQ(viewed, (std::set<std::string>{"lavaEmber", "nightComet"}));
    }
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;

    // Every tenth extra found unlocks a token achievement with the local game service.
    const std::string achievements = fileBytes(storage / "gameService" / "achievements.txt");
    for (std::size_t tokens = 10; tokens <= completion.extras.size(); tokens += 10) {
        const std::string id = "Collect" + std::to_string(tokens) + "MirelTokensZell\n";
        EXPECT_NE(achievements.find(id), std::string::npos) << id << " in " << achievements;
    }
    EXPECT_GE(completion.extras.size(), 20u) << "a playthrough reaches the first two token achievements";
}

// The program plays the whole script from its first frame on a fresh storage folder; the
// menu entries whose segments the recipe plays are completed, in the files as in the
// game's own reading of them, and every screen on the way looks as it should.
TEST(FullPlaythroughTest, TheProgramPlaysTheRecipeAndKeepsEveryCompletedEntry) {
    const auto segments = recipe();
    ASSERT_FALSE(segments.empty());
    ASSERT_EQ(scriptFrames(fullScript()), segments.back().start + segments.back().frames);
    for (const auto& segment : segments) {
        ASSERT_GE(segment.frames, 0) << segment.file << " starts with \"# frames N\"";
    }

    // A golden at each screen: the title before its Play, each level at its completion
    // panel, each comic's page, the menu at rest after each of its longer segments, the
    // extras screen. The title after the ending shows the finished game's hero, then its
    // credits and dialogs. Only those frames are written.
    std::vector<std::pair<std::string, int>> goldens;
    std::map<std::string, int> seen;
    for (const auto& segment : segments) {
        int frame = segment.start + segment.frames;
        if (segment.kind == "comics") frame = segment.start + COMIC_PAGE_FRAME;
        frame -= frame % SHOT_STEP;
        if (segment.kind == "menu" && segment.frames < SHORTEST_SCREEN) continue;
        std::string name = "full_" + (segment.kind.empty() ? "" : segment.kind + "_") + segment.name;
        if (++seen[name] > 1) name += "_" + std::to_string(seen[name]);
        goldens.emplace_back(name, frame);
    }
    ASSERT_FALSE(goldens.empty());
    std::string shotFrames;
    for (const auto& [name, frame] : goldens) shotFrames += (shotFrames.empty() ? "" : ",") + std::to_string(frame);

    const auto storage = playScript("phone", shotFrames);
    expectProgress(storage, recipeCompletion(segments));

    const auto shots = storage.parent_path() / "shots";
    for (const auto& [name, frame] : goldens) {
        const auto shot = platform::io::PngCodec::readFile(shots / frameFile(frame));
        ASSERT_TRUE(shot.has_value()) << "no screenshot of frame " << frame;
        EXPECT_TRUE(test_support::matchesGolden(*shot, name)) << name << " at frame " << frame;
    }
}

// Each place of the harbour is come back to from its dock at the same point of its
// level's script: this is the dock's last frame, the next one the place's first.
constexpr int DOCK_LAST_FRAME_IN_LEVEL = 1357;

// A lit lamp's bulb: a warm yellow that none of the places' skies has.
bool isLitBulb(std::uint32_t pixel) {
    const auto channel = [pixel](int shift) { return static_cast<int>((pixel >> shift) & 0xFF); };
    return channel(16) > 220 && channel(8) > 200 && channel(0) < 160;
}

// The lamp was lit before the boat left: the place shows it lit again from its first
// frame, and the dock's last frame keeps the view of the frame before it.
TEST(FullPlaythroughTest, APlaceComeBackToFromItsDockShowsItsLampLitFromItsFirstFrame) {
    struct Case {
        std::string level;
        int bulbX;  // the bulb's centre on the phone's screen in the place's first frame
        int bulbY;
    };
    const std::vector<Case> cases = {{"harbour", 857, 243}, {"harbourBay", 1029, 204}, {"harbourNight", 857, 243}};
    std::map<std::string, int> dockLastFrame;
    for (const auto& segment : recipe()) {
        if (segment.kind == "levels") dockLastFrame.emplace(segment.name, segment.start + DOCK_LAST_FRAME_IN_LEVEL);
    }
    std::string shotFrames;
    int lastFrame = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(dockLastFrame.contains(c.level)) << c.level;
        const int dock = dockLastFrame[c.level];
        for (const int frame : {dock - 1, dock, dock + 1}) {
            shotFrames += (shotFrames.empty() ? "" : ",") + std::to_string(frame);
        }
        lastFrame = std::max(lastFrame, dock + 1);
    }

    const auto shots = playScript("phone", shotFrames, lastFrame).parent_path() / "shots";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const int dock = dockLastFrame[c.level];
        const auto before = platform::io::PngCodec::readFile(shots / frameFile(dock - 1));
        const auto last = platform::io::PngCodec::readFile(shots / frameFile(dock));
        const auto place = platform::io::PngCodec::readFile(shots / frameFile(dock + 1));
        ASSERT_TRUE(before && last && place);
        // The boat sails on and the crab scuttles: a few pixels change, not the view.
        const int fewPixels = before->width * before->height / 20;
        EXPECT_EQ(test_support::golden::difference(*last, *before, 16, fewPixels), "")
            << "the view jumps on the dock's last frame " << dock;
        EXPECT_TRUE(isLitBulb(place->at(c.bulbX, c.bulbY)))
            << "the lamp at frame " << dock + 1 << " shows " << std::hex << place->at(c.bulbX, c.bulbY);
    }
}

// The script names its targets, so it plays to the ending on every other device too and
// leaves the same progress; the pictures are the phone's to check. Each device is a suite
// of its own, so that the runs go side by side.
class FullPlaythroughDeviceTest : public testing::TestWithParam<const char*> {};

TEST_P(FullPlaythroughDeviceTest, TheProgramPlaysTheRecipeToTheEnding) {
    const auto segments = recipe();
    ASSERT_FALSE(segments.empty());
    expectProgress(playScript(GetParam(), ""), recipeCompletion(segments));
}

INSTANTIATE_TEST_SUITE_P(PhoneX, FullPlaythroughDeviceTest, testing::Values("phone-x"));
INSTANTIATE_TEST_SUITE_P(PhoneMax, FullPlaythroughDeviceTest, testing::Values("phone-max"));
INSTANTIATE_TEST_SUITE_P(PhoneWide, FullPlaythroughDeviceTest, testing::Values("phone-wide"));
INSTANTIATE_TEST_SUITE_P(Tablet, FullPlaythroughDeviceTest, testing::Values("tablet"));

}  // namespace PELAGRIN_TEST_FILE
}  // namespace

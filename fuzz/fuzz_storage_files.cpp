#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/gameCenter/GameCenterController.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/menu/MenuData.h"
#include "orvanta/menu/GameStatus.h"
#include "orvanta/menu/GameStatusDB.h"
#include "platform/core/EventQueue.h"
#include "platform/io/AppFolders.h"
#include "platform/io/XmlDocument.h"
#include "platform/services/LocalGameService.h"

// Any bytes as the files the game keeps in its storage folder: the first byte picks
// them. The local game service's achievements and scores lists must read back what they
// hold after a new line is added (the achievements: each line of the file that holds
// something); the progress files "/level", "/completed" and "/firstTime" must start a
// progress whose level index lies on the menu and whose flags follow the files.
namespace {

namespace fs = std::filesystem;
using orvanta::menu::GameStatus;

constexpr int MENU_ENTRIES = 5;

// The progress database stands aside: only the small files are under test, and an
// SQLite file opened per input would cost more than everything else together.
class NoDatabase : public orvanta::menu::GameStatusDB {
public:
    NoDatabase() : GameStatusDB(NoFile{}) {}
    int level() override { return -1; }
    void changeLevel(int) override {}
};

fs::path storage;

// Written with the system's calls: a file stream would allocate and fill its buffer for
// every input, costing more under the sanitizers than the reading under test.
void put(const fs::path& file, std::string_view bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) std::abort();
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    ::close(fd);
}

// The lines of a text that hold something, as the service keeps them.
std::vector<std::string_view> filledLines(std::string_view text) {
    std::vector<std::string_view> found;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (end > start) found.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return found;
}

void gameServiceAchievements(std::string_view text) {
    put(storage / "gameService/achievements.txt", text);
    auto service = platform::services::LocalGameService::create({.alreadySignedIn = true});
    service->unlockAchievement("fuzzAchievement");
    // What the file held, and the new one after it unless it was there already.
    std::vector<std::string_view> expected = filledLines(text);
    if (std::find(expected.begin(), expected.end(), "fuzzAchievement") == expected.end()) {
        expected.push_back("fuzzAchievement");
    }
    const std::vector<std::string> unlocked = service->unlockedAchievements();
    if (!std::equal(unlocked.begin(), unlocked.end(), expected.begin(), expected.end())) std::abort();
}

void gameServiceScores(std::string_view text) {
    put(storage / "gameService/scores.txt", text);
    platform::services::GameServiceSettings settings{.alreadySignedIn = true};
    settings.leaderboards = {"board"};
    auto service = platform::services::LocalGameService::create(settings);
    const auto before = service->submittedScores();
    for (const auto& [board, score] : before) {
        if (board.find('\n') != std::string::npos) std::abort();
    }
    service->submitScore("board", 42, "");
    const auto after = service->submittedScores();
    if (after.size() != before.size() + 1 || !std::equal(before.begin(), before.end(), after.begin()) ||
        after.back() != std::pair<std::string, int>("board", 42)) {
        std::abort();
    }
}

// Which files exist is the second byte; the third and fourth give the lengths of the
// level and completed files, the rest is the first-play file.
void progressFiles(std::string_view bytes) {
    if (bytes.size() < 3) return;
    const auto present = static_cast<unsigned char>(bytes[0]);
    std::size_t levelLength = std::min<std::size_t>(static_cast<unsigned char>(bytes[1]) % 8, bytes.size() - 3);
    std::size_t completedLength =
        std::min<std::size_t>(static_cast<unsigned char>(bytes[2]) % 8, bytes.size() - 3 - levelLength);
    const std::string_view level = bytes.substr(3, levelLength);
    const std::string_view completed = bytes.substr(3 + levelLength, completedLength);
    const std::string_view firstTime = bytes.substr(3 + levelLength + completedLength);
    const struct {
        const char* name;
        std::string_view text;
        bool there;
    } files[] = {{"level", level, (present & 1) != 0},
                 {"completed", completed, (present & 2) != 0},
                 {"firstTime", firstTime, (present & 4) != 0}};
    for (const auto& file : files) {
        if (file.there) {
            put(storage / file.name, file.text);
        } else {
            fs::remove(storage / file.name);
        }
    }
    // A flag file holding nothing is what a power loss may leave of a rename: not set.
    const auto isSet = [](const auto& flag) { return flag.there && !flag.text.empty() && flag.text != "0"; };
    auto& gameCenter = com::kovra::gameCenter::GameCenterController::getInstance();
    const GameStatus status(std::make_unique<NoDatabase>(), gameCenter);
    if (status.currentShipIdx() < 0 || status.currentShipIdx() > MENU_ENTRIES) std::abort();
    if (status.hasCompletedGame != isSet(files[1])) std::abort();
    if (!files[0].there && status.currentShipIdx() != 0) std::abort();
    if (status.currentShipIdx() == 0 && status.hasDoneFirstTime != isSet(files[2])) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Files go to memory where the system has it: the atomic writes flush every file.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    storage = base / ("pelagrin-fuzz-storage-" + std::to_string(getpid()));
    fs::create_directories(storage / "gameService");
    platform::io::AppFolders::setStorageFolder(storage);
    std::string menu = "<menu>";
    for (int entry = 0; entry < MENU_ENTRIES; ++entry) {
        menu += "<button i=\"" + std::to_string(entry) + "\" level=\"level" + std::to_string(entry) + "\"/>";
    }
    menu += "</menu>";
    com::kovra::errors::RejectedRecords rejected;
    orvanta::data::MainData::menuData =
        std::make_shared<orvanta::data::menu::MenuData>(platform::io::XmlDocument::parse(menu)->root(), rejected);
    std::atexit([] { fs::remove_all(storage); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0: gameServiceAchievements(bytes); break;
        case 1: gameServiceScores(bytes); break;
        default: progressFiles(bytes); break;
    }
    // The service's answers are never delivered here: dropped, so the queue stays empty.
    platform::core::EventQueue::main().clear();
    return 0;
}

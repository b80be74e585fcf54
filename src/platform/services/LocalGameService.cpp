/*
 * Plays the game service on the local machine, with settings that choose between success and error
 * answers. Requests decide their outcome at once, then post an event to the main queue, which
 * dispatches it on the service or on its achievements or leaderboards part after the set delay.
 * Achievements and scores live in two text files, one entry a line. A write reads the old text
 * with fileText and hands it to appendLine, which writes the whole file again; the queries read
 * the same files through lines.
 */
#include "platform/services/LocalGameService.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string_view>

#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/io/AppFolders.h"
#include "platform/io/FileAside.h"
#include "platform/io/FileStore.h"
#include "platform/services/GameServiceEvent.h"

namespace platform::services {

namespace {
// The files hold a few lines each; anything larger is not ours.
constexpr std::uintmax_t MAX_FILE_BYTES = 1024 * 1024;

// Calls visit(line) for each line of the text that holds something, as a view of it.
template <class Visit>
void eachLine(std::string_view text, Visit&& visit) {
    // For "a\n\nb" the starts are 0, 2 and 3: "a" is visited, the empty line at 2 is skipped, and
    // "b" ends at the text's size, 4, for want of a break. The next start, 5, ends the loop.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (end > start) visit(text.substr(start, end - start));
        start = end + 1;
    }
}
}  // namespace

std::shared_ptr<LocalGameService> LocalGameService::create(GameServiceSettings settings) {
    return std::shared_ptr<LocalGameService>(new LocalGameService(std::move(settings)));
}

bool LocalGameService::isSupported() const { return !settings_.unsupported; }

bool LocalGameService::isServiceSupported(const std::string& service) const {
    return isSupported() && service == PLATFORM_SERVICE;
}

// A request for another service is dropped without an event, so a caller waiting for an answer
// should ask isServiceSupported first.
void LocalGameService::initialise(const GameServiceDescription& description) {
    if (!isServiceSupported(description.service)) return;
    description_ = description;
    answer(*this, std::make_shared<GameServiceEvent>(GameServiceEvent::INITIALISED));
}

// The setting is read at each call, while signedIn_ stays true once a sign-in has been answered.
bool LocalGameService::isSignedIn() const { return signedIn_ || (isSupported() && settings_.alreadySignedIn); }

void LocalGameService::signIn(bool /*silent*/) {
    if (!isSupported()) return;
    if (settings_.failing) {
        answer(*this, std::make_shared<GameServiceEvent>(GameServiceEvent::SIGN_IN_FAILED));
        return;
    }
    // Signed in from the moment the player hears of it, not before.
    std::weak_ptr<LocalGameService> self = weak_from_this();
    core::EventQueue::main().post(
        [self] {
            // The lock holds the service until the dispatch is over, even if a listener drops the
            // last other owner.
            const auto alive = self.lock();
            if (!alive) return;
            // Set before the dispatch, so that a listener may load achievements or submit a score
            // straight from the success event.
            alive->signedIn_ = true;
            GameServiceEvent event(GameServiceEvent::SIGN_IN_SUCCESS);
            alive->dispatchEvent(event);
        },
        settings_.delayMilliseconds);
}

bool LocalGameService::achievementsSupported() const { return isSupported() && !settings_.achievementsUnsupported; }

void LocalGameService::loadAchievements(bool /*forceReload*/) {
    // Settled when the request is made: a sign-in that completes during the delay does not turn
    // this error into a success.
    const bool fails = settings_.failing || !isSignedIn() || !achievementsSupported();
    answer(achievements_, std::make_shared<GameServiceEvent>(fails ? GameServiceEvent::ACHIEVEMENTS_ERROR
                                                                   : GameServiceEvent::ACHIEVEMENTS_LOADED));
}

void LocalGameService::unlockAchievement(const std::string& id) {
    // A line per achievement: an id with a line break in it would read back as two.
    if (!isSignedIn() || !achievementsSupported() || settings_.failing) return;
    if (id.empty() || id.find_first_of("\r\n") != std::string::npos) return;
    // No value means the old file could neither be read nor moved away; writing then would lose
    // its lines. An empty text is fine and starts a new file.
    const std::optional<std::string> unlocked = fileText(ACHIEVEMENTS_FILE);
    if (!unlocked) return;
    bool known = false;
    // An id already in the file is not written again, so repeated unlocks leave one line.
    eachLine(*unlocked, [&](std::string_view line) { known = known || line == id; });
    if (!known) appendLine(ACHIEVEMENTS_FILE, *unlocked, id);
}

void LocalGameService::showAchievements() {
    if (isSignedIn()) ++achievementsScreensShown_;
}

void LocalGameService::loadLeaderboards(bool /*forceReload*/) {
    if (settings_.failing || !isSignedIn()) {
        answer(leaderboards_, std::make_shared<GameServiceEvent>(GameServiceEvent::LEADERBOARDS_ERROR));
        return;
    }
    // The event takes its own copy of the list, so changing the settings during the delay does not
    // alter this answer.
    answer(leaderboards_,
           std::make_shared<GameServiceEvent>(GameServiceEvent::LEADERBOARDS_LOADED, settings_.leaderboards));
}

void LocalGameService::loadTopScores(const std::string& /*leaderboardId*/, int /*maxScores*/,
                                     const std::string& /*timeSpan*/, const std::string& /*collection*/,
                                     bool /*forceReload*/) {
    const bool fails = settings_.failing || !isSignedIn();
    answer(leaderboards_, std::make_shared<GameServiceEvent>(fails ? GameServiceEvent::TOP_SCORES_ERROR
                                                                   : GameServiceEvent::TOP_SCORES_LOADED));
}

void LocalGameService::submitScore(const std::string& leaderboardId, int score, const std::string& /*tag*/) {
    // A score without a known leaderboard has nowhere to go.
    bool known = false;
    // The id must equal a listed one exactly; with an empty list every score is answered with the
    // error event.
    for (const std::string& id : settings_.leaderboards) known = known || id == leaderboardId;
    const bool fails = settings_.failing || !isSignedIn() || !known;
    if (!fails) {
        if (const std::optional<std::string> submitted = fileText(SCORES_FILE)) {
            appendLine(SCORES_FILE, *submitted, leaderboardId + " " + std::to_string(score));
        }
    }
    answer(leaderboards_, std::make_shared<GameServiceEvent>(fails ? GameServiceEvent::SUBMIT_SCORE_ERROR
                                                                   : GameServiceEvent::SUBMIT_SCORE_SUCCESS));
}

// Though a query, this can change the disk: fileText moves a file it cannot read aside.
std::vector<std::string> LocalGameService::unlockedAchievements() const { return lines(ACHIEVEMENTS_FILE); }

std::vector<std::pair<std::string, int>> LocalGameService::submittedScores() const {
    const std::vector<std::string> found = lines(SCORES_FILE);
    std::vector<std::pair<std::string, int>> scores;
    scores.reserve(found.size());
    for (const std::string& line : found) {
        // The last space parts id from score, so an id may hold spaces itself: "my board 120"
        // gives "my board" and 120.
        const auto space = line.rfind(' ');
        if (space == std::string::npos) continue;
        int score = 0;
        const char* end = line.data() + line.size();
        const auto [ptr, error] = std::from_chars(line.data() + space + 1, end, score);
        // The number must fill the rest of the line and fit an int. "levels 12x" stops at the x
        // and is skipped, as is a line that ends in its space; the other lines still count.
        if (error != std::errc() || ptr != end) continue;
        scores.emplace_back(line.substr(0, space), score);
    }
    return scores;
}

// The part is captured by reference, so it must live as long as the service: the weak pointer
// guards the service alone, and part is touched only after the lock succeeds.
void LocalGameService::answer(core::EventDispatcher& part, std::shared_ptr<GameServiceEvent> event) {
    // A service dropped before its answer is due answers nothing.
    std::weak_ptr<LocalGameService> self = weak_from_this();
    core::EventQueue::main().post(
        [self, &part, event] {
            if (const auto alive = self.lock()) part.dispatchEvent(*event);
        },
        settings_.delayMilliseconds);
}

// Three results matter to callers: the text read, an empty text when there is nothing to keep, and
// no value when an unreadable file is still in place and must not be overwritten.
std::optional<std::string> LocalGameService::fileText(const char* fileName) {
    const auto path = io::AppFolders::inStorageFolder(std::string(FOLDER) + fileName);
    // With no storage path there is nothing to read; appendLine meets the same condition and
    // writes nothing.
    if (!path) return std::string();
    io::FileStore::FileError error;
    std::optional<std::string> text = io::FileStore::readText(*path, MAX_FILE_BYTES, &error);
    if (text) return text;
    // Opened without asking first whether it is there: a file not yet written is the
    // common case, and one question to the system is cheaper than two.
    if (error.number == ENOENT || error.number == ENOTDIR) return std::string();
    return setAside(*path, fileName, error.message);
}

std::vector<std::string> LocalGameService::lines(const char* fileName) {
    const std::string text = fileText(fileName).value_or(std::string());
    std::vector<std::string> found;
    // The count of breaks plus one covers a last line without a break; blank lines only make it
    // too large.
    found.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    eachLine(text, [&found](std::string_view line) { found.emplace_back(line); });
    return found;
}

// Gives an empty text once the old file is out of the way, so that the caller may start a new one,
// and no value while it still stands there.
std::optional<std::string> LocalGameService::setAside(const std::filesystem::path& path, const char* fileName,
                                                      const std::string& reason) {
    // A file is written whole with every line it had: one that could not be read would
    // be replaced by the new line alone.
    std::string report = std::string("game service file ") + fileName + " could not be read: " + reason;
    std::error_code failure;
    const auto aside = io::FileAside::move(path, failure);
    if (!aside) {
        core::ErrorHook::report(report + "; it could not be set aside (" + failure.message() + "), nothing is written");
        return std::nullopt;
    }
    core::ErrorHook::report(report + "; set aside as " + aside->filename().string());
    return std::string();
}

void LocalGameService::appendLine(const char* fileName, std::string_view kept, const std::string& line) {
    const auto path = io::AppFolders::inStorageFolder(std::string(FOLDER) + fileName);
    if (!path) return;
    std::string text;
    // The two extra bytes are the new line's break and one for a last kept line that lacks its
    // own: "a\nb" with "c" becomes "a\nb\nc\n", 3 + 1 + 2 = 6 bytes.
    text.reserve(kept.size() + line.size() + 2);
    // Rebuilding line by line ends each kept line with a break, so the new one cannot run into the
    // last; blank lines drop out.
    eachLine(kept, [&text](std::string_view keptLine) { (text += keptLine) += '\n'; });
    (text += line) += '\n';
    // The folder may not exist before the first write.
    if (io::FileStore::makeFoldersFor(*path)) io::FileStore::writeText(*path, text);
}

}  // namespace platform::services

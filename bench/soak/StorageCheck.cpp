#include "soak/StorageCheck.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>

#include "platform/io/FileAside.h"
#include "platform/io/SolCodec.h"
#include "platform/io/SqliteCompanionFiles.h"
#include "platform/io/SqliteDatabase.h"
#include "platform/io/SqliteStatement.h"

namespace soak {

namespace {

std::optional<std::string> contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string databaseProblem(const std::filesystem::path& file) {
    platform::io::SqliteDatabase database;
    if (!database.open(file)) return "does not open as a database";
    auto check = database.prepare("PRAGMA integrity_check");
    std::string answer;
    while (check.step()) answer += check.columnText(0);
    if (check.failed()) return "the integrity check did not run";
    return answer == "ok" ? "" : "integrity check: " + answer;
}

// The level index: four bytes, big-endian, not negative.
std::string levelProblem(const std::string& bytes) {
    if (bytes.size() != 4) return "not four bytes";
    return static_cast<unsigned char>(bytes[0]) & 0x80 ? "a negative index" : "";
}

std::string sharedObjectProblem(const std::string& bytes) {
    std::string error;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return platform::io::SolCodec::read(std::span<const std::uint8_t>(data, bytes.size()), &error) ? "" : error;
}

bool isWord(std::string_view text, std::string_view alsoAllowed = "") {
    return !text.empty() && std::all_of(text.begin(), text.end(), [&](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || alsoAllowed.find(c) != std::string_view::npos;
    });
}

bool isInteger(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Zero or more lines, each ended by a line break and each a `line`.
bool isLines(std::string_view text, bool (*line)(std::string_view)) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos || !line(text.substr(0, end))) return false;
        text.remove_prefix(end + 1);
    }
    return true;
}

// "name,0/other,1": nothing, or flags by name separated by "/".
bool isExtras(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('/'), text.size());
        const std::string_view item = text.substr(0, end);
        const std::size_t comma = item.find(',');
        if (comma == std::string_view::npos || !isWord(item.substr(0, comma))) return false;
        if (item.substr(comma + 1) != "0" && item.substr(comma + 1) != "1") return false;
        if (end == text.size()) return true;
        text.remove_prefix(end + 1);
        if (text.empty()) return false;
    }
    return true;
}

bool isAchievement(std::string_view line) { return isWord(line, "."); }

bool isScore(std::string_view line) {
    const std::size_t space = line.find(' ');
    return space != std::string_view::npos && isWord(line.substr(0, space), ".") && isInteger(line.substr(space + 1));
}

// Whether the text is what a file at that place in the folder holds; nothing when the
// place is unknown.
std::optional<bool> textIsValid(const std::string& relative, std::string_view text) {
    if (relative == "firstTime" || relative == "completed") return text == "0" || text == "1";
    if (relative == "cloud/levelData.txt") return isInteger(text);
    if (relative == "cloud/extrasData.txt") return isExtras(text);
    if (relative == "gameService/achievements.txt") return isLines(text, &isAchievement);
    if (relative == "gameService/scores.txt") return isLines(text, &isScore);
    return std::nullopt;
}

// What the game moved aside because it could not use it (FileAside's names: ".unreadable",
// then "-2", "-3", ..., a database's log after it): kept for a person to look at, whatever
// it holds. The game reported each when it moved it.
bool isSetAside(const std::string& name) {
    constexpr std::string_view SUFFIX = platform::io::FileAside::SUFFIX;
    const std::size_t at = name.rfind(SUFFIX);
    if (at == std::string::npos || at == 0) return false;
    std::string_view rest = std::string_view(name).substr(at + SUFFIX.size());
    constexpr std::string_view LOG = platform::io::SqliteCompanionFiles::LOG;
    if (rest.ends_with(LOG)) rest.remove_suffix(LOG.size());
    if (rest.empty()) return true;
    const std::string_view number = rest.substr(1);
    return rest.front() == '-' && !number.empty() && number.front() != '0' &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string fileProblem(const std::filesystem::path& file, const std::string& relative) {
    if (relative == "status.db") return databaseProblem(file);
    // The database's write-ahead log and its index live while it is open: the game closes
    // it at its end, which takes the log back into the file.
    using platform::io::SqliteCompanionFiles;
    if (relative == SqliteCompanionFiles::log("status.db").string() ||
        relative == SqliteCompanionFiles::logIndex("status.db").string()) {
        return "left behind: the database was not closed";
    }
    const std::optional<std::string> bytes = contents(file);
    if (!bytes) return "cannot be read";
    if (relative == "level") return levelProblem(*bytes);
    if (file.extension() == ".sol") return sharedObjectProblem(*bytes);
    const std::optional<bool> valid = textIsValid(relative, *bytes);
    if (!valid) return "a file of no known kind";
    return *valid ? "" : "does not parse: \"" + bytes->substr(0, 80) + "\"";
}

}  // namespace

std::vector<std::string> StorageCheck::problems(const std::filesystem::path& folder) {
    std::vector<std::string> found;
    std::error_code error;
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        const std::string relative = entry->path().lexically_relative(folder).generic_string();
        if (isSetAside(entry->path().filename().string())) {
            entry.disable_recursion_pending();
            continue;
        }
        // Never followed: the game makes no link, and one would lead out of the folder.
        std::error_code ignored;
        if (entry->is_symlink(ignored)) {
            found.push_back(relative + ": a symbolic link");
            continue;
        }
        if (!entry->is_regular_file(ignored)) continue;
        // The database's own journal lives only while a transaction is open.
        if (relative == "status.db-journal") {
            found.push_back(relative + ": a journal was left behind");
            continue;
        }
        const std::string problem = fileProblem(entry->path(), relative);
        if (!problem.empty()) found.push_back(relative + ": " + problem);
    }
    if (error) found.push_back(folder.string() + ": " + error.message());
    return found;
}

}  // namespace soak

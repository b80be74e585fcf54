#include "soak/StorageCheck.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <span>

#include "platform/io/SolCodec.h"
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

bool matches(const std::string& text, const char* pattern) { return std::regex_match(text, std::regex(pattern)); }

// What the file must look like, by its place in the folder; null when it is unknown.
const char* textPattern(const std::string& relative) {
    if (relative == "firstTime" || relative == "completed") return "[01]";
    if (relative == "cloud/levelData.txt") return "-?[0-9]+";
    if (relative == "cloud/extrasData.txt") return "([A-Za-z0-9_]+,[01](/[A-Za-z0-9_]+,[01])*)?";
    if (relative == "gameService/achievements.txt") return "([A-Za-z0-9_.]+\n)*";
    if (relative == "gameService/scores.txt") return "([A-Za-z0-9_.]+ -?[0-9]+\n)*";
    return nullptr;
}

std::string fileProblem(const std::filesystem::path& file, const std::string& relative) {
    if (relative == "status.db") return databaseProblem(file);
    const std::optional<std::string> bytes = contents(file);
    if (!bytes) return "cannot be read";
    if (relative == "level") return levelProblem(*bytes);
    if (file.extension() == ".sol") return sharedObjectProblem(*bytes);
    const char* pattern = textPattern(relative);
    if (pattern == nullptr) return "a file of no known kind";
    return matches(*bytes, pattern) ? "" : "does not parse: \"" + bytes->substr(0, 80) + "\"";
}

}  // namespace

std::vector<std::string> StorageCheck::problems(const std::filesystem::path& folder) {
    std::vector<std::string> found;
    std::error_code error;
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        if (!entry->is_regular_file()) continue;
        const std::string relative = entry->path().lexically_relative(folder).generic_string();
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

#include "platform/io/FileAside.h"

#include <string>
#include <utility>

#include "platform/io/SqliteCompanionFiles.h"

namespace platform::io {
namespace {

namespace fs = std::filesystem;

constexpr int MAX_ATTEMPTS = 1000;

std::optional<fs::path> freeName(const fs::path& file) {
    for (int attempt = 1; attempt <= MAX_ATTEMPTS; ++attempt) {
        fs::path candidate = file;
        candidate += FileAside::SUFFIX;
        if (attempt > 1) candidate += "-" + std::to_string(attempt);
        std::error_code ignored;
        if (!fs::exists(fs::symlink_status(candidate, ignored))) return candidate;
    }
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> FileAside::move(const fs::path& file, std::error_code& failure) {
    const std::optional<fs::path> aside = freeName(file);
    if (!aside) {
        failure = std::make_error_code(std::errc::file_exists);
        return std::nullopt;
    }
    fs::rename(file, *aside, failure);
    if (failure) return std::nullopt;
    return aside;
}

void FileAside::moveDatabaseLogAlong(const fs::path& file, const fs::path& aside) {
    using Companions = SqliteCompanionFiles;
    const std::pair<fs::path, fs::path> moves[] = {{Companions::log(file), Companions::log(aside)},
                                                   {Companions::journal(file), Companions::journal(aside)}};
    std::error_code failure;
    for (const auto& [log, logAside] : moves) {
        if (fs::symlink_status(log, failure).type() == fs::file_type::regular) {
            fs::rename(log, logAside, failure);
            if (failure) fs::remove(log, failure);
        }
    }
    fs::remove(Companions::logIndex(file), failure);
}

}  // namespace platform::io

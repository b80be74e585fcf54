#include "com/kovra/utils/FileUtils.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "com/kovra/errors/throwError.h"
#include "platform/io/AppFolders.h"
#include "platform/io/FileStore.h"

namespace com::kovra::utils {
namespace {

namespace fs = std::filesystem;
using platform::io::AppFolders;
using platform::io::FileStore;

enum class Use { Read, Write };

// The file a caller's path names, when it lies inside the application or the storage
// folder. The game only builds paths there; anything else is a fault to refuse. A path
// that is not a full one and does not lead into a folder as it stands (the folders may
// be given relative to the working folder) names a file inside the folder of its use.
// When there is none, `why` tells the reason: a path the system could not resolve (a
// loop of links) is no path outside the folders.
std::optional<fs::path> resolve(std::string_view text, Use use, FileStore::FileError& why) {
    // A storage file is known by where it lies: were links resolved here, one in the
    // storage folder would lead its reads and writes wherever it points. The file layer
    // sets such links aside.
    if (text.find('\0') == std::string_view::npos && AppFolders::belowStorageFolder(std::string(text))) {
        return fs::path(std::string(text)).lexically_normal();
    }
    std::error_code unresolved;
    if (std::optional<fs::path> file = AppFolders::alreadyInApplicationFolder(text, &unresolved)) return file;
    if (std::optional<fs::path> file = AppFolders::alreadyInStorageFolder(text, &unresolved)) return file;
    std::optional<fs::path> file;
    if (!fs::path(std::string(text)).is_absolute()) {
        file = use == Use::Read ? AppFolders::inApplicationFolder(text) : AppFolders::inStorageFolder(text);
    }
    if (!file) {
        why = unresolved ? FileStore::FileError{unresolved.value(), unresolved.message()}
                         : FileStore::FileError{EACCES, "Path outside the application and storage folders"};
    }
    return file;
}

// Missing only when the system says nothing is there: a path it cannot look at (a loop
// of links) is read, and the read reports why it fails. A link in the storage folder, or
// anything else the next write there sets aside, counts as missing.
bool absent(const fs::path& file) { return !FileStore::exists(file); }

void readFailed(std::string_view path, const FileStore::FileError& error) {
    errors::throwError("Error reading data " + std::string(path) + " " + std::to_string(error.number) + " " +
                       error.message);
}

void saveFailed(std::string_view path, const FileStore::FileError& error) {
    errors::throwError("error saving file " + std::string(path) + " " + std::to_string(error.number) + " " +
                       error.message);
}

// What `read` makes of the file a game path names; nothing, reported (and its cause in
// `why` when given), for a path outside the folders, a missing file or a failed read.
auto load(std::string_view path, auto&& read, std::string* why = nullptr) -> decltype(read(fs::path(), nullptr)) {
    FileStore::FileError error;
    const auto failed = [&] {
        readFailed(path, error);
        if (why != nullptr) *why = error.message;
    };
    const std::optional<fs::path> file = resolve(path, Use::Read, error);
    if (!file) {
        failed();
        return std::nullopt;
    }
    if (absent(*file)) {
        errors::throwError("Missing file " + std::string(path));
        if (why != nullptr) *why = std::strerror(ENOENT);
        return std::nullopt;
    }
    auto value = read(*file, &error);
    if (!value) failed();
    return value;
}

bool save(std::string_view path, auto&& write) {
    FileStore::FileError error;
    const std::optional<fs::path> file = resolve(path, Use::Write, error);
    if (!file) {
        saveFailed(path, error);
        return false;
    }
    // Opening a file for writing makes the folders that lead to it.
    if (!FileStore::makeFoldersFor(*file, &error) || !write(*file, &error)) {
        saveFailed(path, error);
        return false;
    }
    return true;
}

}  // namespace

std::string FileUtils::applicationPath() {
    std::string path = AppFolders::applicationFolder().string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool FileUtils::isFile(std::string_view filePath) {
    FileStore::FileError outside;
    const std::optional<fs::path> file = resolve(filePath, Use::Read, outside);
    std::error_code unknown;
    return file && !absent(*file) && fs::is_regular_file(*file, unknown);
}

std::optional<std::string> FileUtils::loadData(std::string_view filePath, std::string* why) {
    return load(
        filePath,
        [](const fs::path& file, FileStore::FileError* error) {
            return FileStore::readText(file, FileStore::DEFAULT_MAX_BYTES, error);
        },
        why);
}

std::int32_t FileUtils::loadInt(std::string_view filePath) {
    return load(filePath,
                [](const fs::path& file, FileStore::FileError* error) { return FileStore::readInt32(file, error); })
        .value_or(0);
}

std::vector<std::uint8_t> FileUtils::loadByteArrayDataToFile(std::string_view filePath, std::string* why) {
    std::optional<std::vector<std::uint8_t>> bytes = load(
        filePath,
        [](const fs::path& file, FileStore::FileError* error) {
            return FileStore::readBytes(file, FileStore::DEFAULT_MAX_BYTES, error);
        },
        why);
    return bytes ? std::move(*bytes) : std::vector<std::uint8_t>{};
}

bool FileUtils::saveStringDataToFile(std::string_view path, std::string_view data) {
    return save(path, [&](const fs::path& file, FileStore::FileError* error) {
        return FileStore::writeText(file, data, error);
    });
}

bool FileUtils::saveIntegerToFile(std::string_view path, std::int32_t data) {
    return save(path, [&](const fs::path& file, FileStore::FileError* error) {
        return FileStore::writeInt32(file, data, error);
    });
}

}  // namespace com::kovra::utils

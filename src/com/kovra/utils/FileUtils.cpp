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
std::optional<fs::path> resolve(std::string_view text, Use use) {
    if (std::optional<fs::path> file = AppFolders::alreadyInApplicationFolder(text)) return file;
    if (std::optional<fs::path> file = AppFolders::alreadyInStorageFolder(text)) return file;
    if (fs::path(std::string(text)).is_absolute()) return std::nullopt;
    return use == Use::Read ? AppFolders::inApplicationFolder(text) : AppFolders::inStorageFolder(text);
}

const FileStore::FileError OUTSIDE{EACCES, "Path outside the application and storage folders"};

void readFailed(std::string_view path, const FileStore::FileError& error) {
    errors::throwError("Error reading data " + std::string(path) + " " + std::to_string(error.number) + " " +
                       error.message);
}

void saveFailed(std::string_view path, const FileStore::FileError& error) {
    errors::throwError("error saving file " + std::string(path) + " " + std::to_string(error.number) + " " +
                       error.message);
}

bool save(std::string_view path, auto&& write) {
    const std::optional<fs::path> file = resolve(path, Use::Write);
    if (!file) {
        saveFailed(path, OUTSIDE);
        return false;
    }
    FileStore::FileError error;
    std::error_code ignored;
    // Opening a file for writing makes the folders that lead to it.
    if (file->has_parent_path()) fs::create_directories(file->parent_path(), ignored);
    if (!write(*file, &error)) {
        saveFailed(path, error);
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> FileUtils::loadData(std::string_view filePath) {
    const std::optional<fs::path> file = resolve(filePath, Use::Read);
    if (!file) {
        readFailed(filePath, OUTSIDE);
        return std::nullopt;
    }
    if (!FileStore::exists(*file)) {
        errors::throwError("Missing file " + std::string(filePath));
        return std::nullopt;
    }
    FileStore::FileError error;
    std::optional<std::string> text = FileStore::readText(*file, FileStore::DEFAULT_MAX_BYTES, &error);
    if (!text) readFailed(filePath, error);
    return text;
}

std::int32_t FileUtils::loadInt(std::string_view filePath) {
    const std::optional<fs::path> file = resolve(filePath, Use::Read);
    if (!file) {
        readFailed(filePath, OUTSIDE);
        return 0;
    }
    if (!FileStore::exists(*file)) {
        errors::throwError("Missing file " + std::string(filePath));
        return 0;
    }
    FileStore::FileError error;
    const std::optional<std::int32_t> value = FileStore::readInt32(*file, &error);
    if (!value) {
        readFailed(filePath, error);
        return 0;
    }
    return *value;
}

std::vector<std::uint8_t> FileUtils::loadByteArrayDataToFile(std::string_view filePath) {
    const std::optional<fs::path> file = resolve(filePath, Use::Read);
    if (!file) {
        readFailed(filePath, OUTSIDE);
        return {};
    }
    if (!FileStore::exists(*file)) {
        errors::throwError("Missing file " + std::string(filePath));
        return {};
    }
    FileStore::FileError error;
    std::optional<std::vector<std::uint8_t>> bytes = FileStore::readBytes(*file, FileStore::DEFAULT_MAX_BYTES, &error);
    if (!bytes) {
        readFailed(filePath, error);
        return {};
    }
    return std::move(*bytes);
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

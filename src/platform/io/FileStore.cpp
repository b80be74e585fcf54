#include "platform/io/FileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/core/ErrorHook.h"
#include "platform/core/Singletons.h"
#include "platform/io/AppFolders.h"
#include "platform/io/DiskSync.h"
#include "platform/io/StoragePlaces.h"

namespace platform::io {
namespace {
// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons = core::Singletons::atReset([] {
    FileStore::setWriteHook(nullptr);
    FileStore::setStorageWriteFailed(nullptr);
    FileStore::setPlaceCheckedHook(nullptr);
});

FileStore::PlaceCheckedHook& placeCheckedHook() {
    static FileStore::PlaceCheckedHook hook;
    return hook;
}

FileStore::WriteHook& writeHook() {
    static FileStore::WriteHook hook;
    return hook;
}

FileStore::StorageWriteFailed& storageWriteFailed() {
    static FileStore::StorageWriteFailed listener;
    return listener;
}

FileStore::FileError systemError(int number) { return {number, std::strerror(number)}; }

// A write's temporary file is "." + the target's name + TEMP_INFIX + what mkostemp puts
// in place of TEMP_UNIQUE.
constexpr std::string_view TEMP_INFIX = ".tmp-";
constexpr std::string_view TEMP_UNIQUE = "XXXXXX";

bool isLeftoverTemporary(std::string_view name) {
    const std::size_t infix = name.size() - std::min(name.size(), TEMP_INFIX.size() + TEMP_UNIQUE.size());
    if (infix < 2 || name.front() != '.' || name.substr(infix, TEMP_INFIX.size()) != TEMP_INFIX) return false;
    return std::ranges::all_of(name.substr(infix + TEMP_INFIX.size()), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// The error a test's hook makes the step fail with; 0 when it goes on.
int injectedFailure(FileStore::WriteStep step) {
    const FileStore::WriteHook& hook = writeHook();
    return hook ? static_cast<int>(hook(step)) : 0;
}

// Closes the descriptor when it goes out of scope, keeping errno as it was.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            const int saved = errno;
            ::close(fd_);
            errno = saved;
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    // Closes now so that a failing close is seen.
    bool close() {
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// What a storage file meets when what is on its way stays there: it is not used.
FileStore::FileError refused(const StoragePlaces::Obstacle& obstacle) {
    return {obstacle.number, std::string("Is ") + obstacle.what};
}

// Opens a file for reading only when it is a regular file: the game's data never comes
// from pipes, devices or folders. The open itself does not wait (a named pipe with no
// writer would hold it until one came); on a regular file that changes nothing. A save
// file is never opened through a link: what is on its way is set aside first, and a
// link that appears after that fails the open. Its other names, if any, are read as
// they are: the write that follows replaces the file and leaves them as they were.
int openRegular(const std::filesystem::path& path, struct stat& info, FileStore::FileError& failure) {
    const bool save = StoragePlaces::holdsSave(path);
    if (save) {
        if (const std::optional<StoragePlaces::Obstacle> stays =
                StoragePlaces::clear(path, StoragePlaces::Kind::File)) {
            failure = refused(*stays);
            return -1;
        }
        if (const FileStore::PlaceCheckedHook& hook = placeCheckedHook()) hook(path);
    }
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (save ? O_NOFOLLOW : 0)));
    if (fd.get() < 0) {
        failure = systemError(errno);
        return -1;
    }
    if (::fstat(fd.get(), &info) != 0) {
        failure = systemError(errno);
        return -1;
    }
    if (S_ISDIR(info.st_mode)) {
        failure = systemError(EISDIR);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        failure = {EINVAL, "Not a regular file"};
        return -1;
    }
    return fd.release();
}

DiskSync::Failure syncFailure(const std::filesystem::path& path, int number) {
    return {path, number, std::strerror(number)};
}

// The syncs of a file renamed into place: its bytes, through `descriptor` (taken over),
// then its folder's entry, which holds the rename.
DiskSync::Job syncOfRenamed(const std::filesystem::path& path, int descriptor) {
    auto file = std::make_shared<Descriptor>(descriptor);
    auto sync = [path, file]() -> std::optional<DiskSync::Failure> {
        if (const int number = DiskSync::sync(file->get(), path)) return syncFailure(path, number);
        file->close();
        const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
        const Descriptor entry(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // A folder that cannot be opened any more (removed since) has nothing to keep.
        if (entry.get() < 0) return std::nullopt;
        if (const int number = DiskSync::sync(entry.get(), folder)) return syncFailure(path, number);
        return std::nullopt;
    };
    auto tell = [](const DiskSync::Failure& failure) {
        FileStore::tellLateFailure(failure.path, {failure.number, failure.message});
    };
    return {path, std::move(sync), std::move(tell)};
}

// openRegular for a file of at most maxBytes: a larger one fails with EFBIG before a byte
// of it is read.
int openWithin(const std::filesystem::path& path, std::uintmax_t maxBytes, struct stat& info,
               FileStore::FileError& failure) {
    Descriptor fd(openRegular(path, info, failure));
    if (fd.get() >= 0 && static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        failure = systemError(EFBIG);
        return -1;
    }
    return fd.release();
}

}  // namespace

FileStore::WriteHook FileStore::setWriteHook(WriteHook hook) { return std::exchange(writeHook(), std::move(hook)); }

FileStore::StorageWriteFailed FileStore::setStorageWriteFailed(StorageWriteFailed listener) {
    return std::exchange(storageWriteFailed(), std::move(listener));
}

void FileStore::tellLateFailure(const std::filesystem::path& path, const FileError& cause) {
    if (const StorageWriteFailed& listener = storageWriteFailed();
        listener && AppFolders::belowStorageFolder(path).has_value()) {
        listener(path, cause);
    }
    fail(path, "sync", cause, nullptr);
}

bool FileStore::failWrite(const std::filesystem::path& path, FileError value, FileError* error) {
    // Callers report a failed write as a detail, or not at all (a store that tries again
    // later); the one who runs the program must hear that what they save is not kept.
    if (const StorageWriteFailed& listener = storageWriteFailed();
        listener && AppFolders::belowStorageFolder(path).has_value()) {
        listener(path, value);
    }
    return fail(path, "write", std::move(value), error);
}

FileStore::PlaceCheckedHook FileStore::setPlaceCheckedHook(PlaceCheckedHook hook) {
    return std::exchange(placeCheckedHook(), std::move(hook));
}

bool FileStore::fail(const std::filesystem::path& path, const char* action, FileError value, FileError* error) {
    if (error) {
        *error = std::move(value);
    } else {
        platform::core::ErrorHook::report(std::string("Cannot ") + action + " " + path.string() + ": " +
                                          std::to_string(value.number) + " " + value.message);
    }
    return false;
}

bool FileStore::exists(const std::filesystem::path& path) {
    // Asking changes nothing: what the read or write that follows sets aside is not
    // there for it.
    if (StoragePlaces::find(path, StoragePlaces::Kind::File)) return false;
    // Missing only when the system says nothing is there: a path it cannot look at (a
    // loop of links outside the storage folder) is there, and the read that follows says why.
    std::error_code unknown;
    return std::filesystem::status(path, unknown).type() != std::filesystem::file_type::not_found;
}

namespace {
// The whole of a file of at most maxBytes into bytes (a byte vector or a string), read
// straight into the container its caller keeps; nothing, with failure set, when it
// cannot be.
template <class Bytes>
std::optional<Bytes> readWhole(const std::filesystem::path& path, std::uintmax_t maxBytes,
                               FileStore::FileError& failure) {
    struct stat info {};
    Descriptor fd(openWithin(path, maxBytes, info, failure));
    if (fd.get() < 0) return std::nullopt;
    Bytes bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t chunk[16384];
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            failure = systemError(errno);
            return std::nullopt;
        }
        if (got == 0) break;
        // The file may grow while it is read.
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            failure = systemError(EFBIG);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    if (!fd.close()) {
        failure = systemError(errno);
        return std::nullopt;
    }
    return bytes;
}
}  // namespace

std::optional<std::vector<std::uint8_t>> FileStore::readBytes(const std::filesystem::path& path,
                                                              std::uintmax_t maxBytes, FileError* error) {
    FileError failure;
    std::optional<std::vector<std::uint8_t>> bytes = readWhole<std::vector<std::uint8_t>>(path, maxBytes, failure);
    if (!bytes) fail(path, "read", std::move(failure), error);
    return bytes;
}

std::optional<std::string> FileStore::readText(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                               FileError* error) {
    FileError failure;
    std::optional<std::string> text = readWhole<std::string>(path, maxBytes, failure);
    if (!text) fail(path, "read", std::move(failure), error);
    return text;
}

int FileStore::openForReading(const std::filesystem::path& path, std::uintmax_t maxBytes, std::uintmax_t& size,
                              FileError* error) {
    struct stat info {};
    FileError failure;
    const int fd = openWithin(path, maxBytes, info, failure);
    if (fd < 0) {
        fail(path, "read", std::move(failure), error);
        return -1;
    }
    size = static_cast<std::uintmax_t>(info.st_size);
    return fd;
}

std::optional<std::int32_t> FileStore::readInt32(const std::filesystem::path& path, FileError* error) {
    // Only the first 4 bytes count, but a file of any size may hold them.
    struct stat info {};
    FileError failure;
    Descriptor fd(openRegular(path, info, failure));
    if (fd.get() < 0) {
        fail(path, "read", std::move(failure), error);
        return std::nullopt;
    }
    std::uint8_t bytes[4];
    std::size_t have = 0;
    while (have < sizeof bytes) {
        const ssize_t got = ::read(fd.get(), bytes + have, sizeof bytes - have);
        if (got < 0) {
            if (errno == EINTR) continue;
            fail(path, "read", systemError(errno), error);
            return std::nullopt;
        }
        if (got == 0) {
            fail(path, "read", FileError{ENODATA, "End of file was encountered"}, error);
            return std::nullopt;
        }
        have += static_cast<std::size_t>(got);
    }
    const std::uint32_t value = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                                (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
    return static_cast<std::int32_t>(value);
}

bool FileStore::makeFoldersFor(const std::filesystem::path& path, FileError* error) {
    if (const auto stays = StoragePlaces::clear(path, StoragePlaces::Kind::File)) {
        return failWrite(path, refused(*stays), error);
    }
    if (!path.has_parent_path()) return true;
    std::error_code failure;
    std::filesystem::create_directories(path.parent_path(), failure);
    return !failure || failWrite(path, FileError{failure.value(), failure.message()}, error);
}

bool FileStore::writeBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, FileError* error) {
    if (path.filename().empty()) return failWrite(path, systemError(EISDIR), error);
    // The rename below would replace a link rather than follow it, but a link to a folder
    // on the way would take the file elsewhere, and a link in the file's place is set
    // aside for a person to look at, not dropped.
    if (const auto stays = StoragePlaces::clear(path, StoragePlaces::Kind::File)) {
        return failWrite(path, refused(*stays), error);
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // The temporary file lies in the target's folder: a rename within one file system
    // is what makes the replacement all-or-nothing.
    std::string temp =
        (folder / ("." + path.filename().string() + std::string(TEMP_INFIX) + std::string(TEMP_UNIQUE))).string();
    Descriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) return failWrite(path, systemError(errno), error);

    auto abandon = [&](int number) {
        ::unlink(temp.c_str());
        return failWrite(path, systemError(number), error);
    };
    if (const int injected = injectedFailure(WriteStep::TempCreated)) return abandon(injected);
    if (!writeAll(fd.get(), bytes.data(), bytes.size())) return abandon(errno);
    if (const int injected = injectedFailure(WriteStep::DataWritten)) return abandon(injected);
    // The file's sync goes through a descriptor of its own: the close below still sees
    // the failures a close reports (a network file system's late write).
    Descriptor forSync(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
    if (forSync.get() < 0) return abandon(errno);
    if (!fd.close()) return abandon(errno);
    if (const int injected = injectedFailure(WriteStep::TempClosed)) return abandon(injected);
    if (const int injected = injectedFailure(WriteStep::Renaming)) return abandon(injected);
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon(errno);
    // A disk busy with another program's writes takes seconds to sync; the caller is done.
    DiskSync::ask(syncOfRenamed(path, forSync.release()));
    return true;
}

bool FileStore::writeText(const std::filesystem::path& path, std::string_view text, FileError* error) {
    return writeBytes(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}

bool FileStore::writeInt32(const std::filesystem::path& path, std::int32_t value, FileError* error) {
    const auto bits = static_cast<std::uint32_t>(value);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
                                   static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)};
    return writeBytes(path, bytes, error);
}

void FileStore::removeLeftoverTemporaries(const std::filesystem::path& folder) {
    // A storage folder's subfolder that is a link would have files elsewhere removed.
    if (StoragePlaces::clear(folder, StoragePlaces::Kind::Folder)) return;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (isLeftoverTemporary(it->path().filename().string()) && it->is_regular_file(ignored) &&
            !it->is_symlink(ignored)) {
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

}  // namespace platform::io

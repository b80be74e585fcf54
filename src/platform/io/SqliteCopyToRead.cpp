#include "platform/io/SqliteCopyToRead.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/io/SqliteCompanionFiles.h"

namespace platform::io {
namespace {

namespace fs = std::filesystem;

struct Closed {
    int fd;
    ~Closed() {
        if (fd >= 0) ::close(fd);
    }
};

// Copies the regular file `from` into `to`, made for the owner alone, taking its size from
// `budget`. Answers 0, or the system's reason.
int copyFile(const std::string& from, const fs::path& to, std::uintmax_t& budget) {
    const Closed in{::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (in.fd < 0) return errno;
    struct stat info {};
    if (::fstat(in.fd, &info) != 0) return errno;
    if (!S_ISREG(info.st_mode)) return ENXIO;
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > budget) return EFBIG;
    budget -= size;
    const Closed out{::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
    if (out.fd < 0) return errno;
    // The size as the file was looked at: a log that grows meanwhile ends, for the copy,
    // in a frame cut short, which the engine passes over as a commit never finished.
    for (std::uintmax_t left = size; left > 0;) {
        const ssize_t sent = ::sendfile(out.fd, in.fd, nullptr, left);
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0) return errno;
        if (sent == 0) break;
        left -= static_cast<std::uintmax_t>(sent);
    }
    return 0;
}

// A new folder of the system's temporary folder that only the owner may enter, removed
// with all it holds when this goes.
class PrivateFolder {
public:
    explicit PrivateFolder(const std::string& prefix) {
        std::error_code failure;
        // The engine refuses a link anywhere on a path it is told not to follow links on.
        const fs::path temporary = fs::canonical(fs::temp_directory_path(failure), failure);
        if (failure) {
            systemError_ = failure.value();
            return;
        }
        std::string pattern = (temporary / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            systemError_ = errno;
            return;
        }
        path_ = pattern;
    }
    ~PrivateFolder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // Empty when the folder could not be made, systemError() saying why.
    const fs::path& path() const { return path_; }
    int systemError() const { return systemError_; }

private:
    fs::path path_;
    int systemError_ = 0;
};

}  // namespace

int SqliteCopyToRead::open(const std::string& database, const char* layer, sqlite3** connection, int& systemError) {
    *connection = nullptr;
    const std::string name = fs::path(database).filename().string();
    const PrivateFolder folder(name + "-read");
    if (folder.path().empty()) {
        systemError = folder.systemError();
        return SQLITE_CANTOPEN;
    }
    const fs::path copy = folder.path() / name;
    std::uintmax_t budget = MAX_BYTES;
    systemError = copyFile(database, copy, budget);
    if (systemError == 0) {
        systemError =
            copyFile(database + std::string(SqliteCompanionFiles::LOG), SqliteCompanionFiles::log(copy), budget);
        // A file closed cleanly since has taken its log in.
        if (systemError == ENOENT) systemError = 0;
    }
    if (systemError != 0) return SQLITE_CANTOPEN;
    const int code = sqlite3_open_v2(copy.c_str(), connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, layer);
    if (code != SQLITE_OK) return code;
    sqlite3_db_config(*connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The locking mode must be set before the log is first read; the first read opens the
    // log, which must happen before the copies go.
    return sqlite3_exec(*connection,
                        "PRAGMA locking_mode=EXCLUSIVE; PRAGMA query_only=ON; SELECT count(*) FROM sqlite_master",
                        nullptr, nullptr, nullptr);
}

}  // namespace platform::io

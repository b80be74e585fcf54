#include "platform/io/SqliteDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/io/DiskSync.h"
#include "platform/io/FileStore.h"
#include "platform/io/SqliteCompanionFiles.h"
#include "platform/io/SqliteCopyToRead.h"
#include "platform/io/SqliteNoWaitLayer.h"

namespace platform::io {
namespace {

SqliteError notOpen() { return SqliteError::fromCode(SQLITE_CANTOPEN); }

// How long a statement waits for another connection's lock (another program on the same
// file) before it fails as busy: their commits take milliseconds.
constexpr int BUSY_WAIT_MILLISECONDS = 1000;

// The engine refuses, when told not to follow links, a link anywhere on the path: the
// folders on the way are the user's, so only the file's own name is left to it.
std::filesystem::path resolvedFolder(const std::filesystem::path& file) {
    if (!file.has_parent_path()) return file;
    std::error_code failure;
    const std::filesystem::path folder = std::filesystem::canonical(file.parent_path(), failure);
    return failure ? file : folder / file.filename();
}

// The engine makes a new file readable by everyone, and its log and index after it.
// Answers 0 when the file was made here, else the system's reason (EEXIST: it was there).
int makeOwnerOnly(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

bool isMissing(const std::filesystem::path& file) {
    std::error_code failure;
    return std::filesystem::symlink_status(file, failure).type() == std::filesystem::file_type::not_found;
}

void removeWhenEmpty(const std::filesystem::path& file) {
    std::error_code failure;
    if (std::filesystem::file_size(file, failure) == 0 && !failure) std::filesystem::remove(file, failure);
}

// Whether the file is empty or begins with the engine's header; one that cannot be read
// is left to the engine.
bool startsAsADatabase(const std::string& name) {
    constexpr char HEADER[] = "SQLite format 3";
    const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return true;
    char start[sizeof HEADER] = {};
    const ssize_t got = ::pread(fd, start, sizeof start, 0);
    ::close(fd);
    return got <= 0 || (got == static_cast<ssize_t>(sizeof start) && std::memcmp(start, HEADER, sizeof start) == 0);
}

// A log or index that was not there before the open and is still missing, with the
// system's reason, found by making it as the engine does; one made now was no cause, and
// is removed again at once. Nothing when each can be made now, or when the answer is of
// the path rather than the file (a folder on the way gone, a path too long to take).
struct Unmade {
    std::filesystem::path file;
    int number = 0;
};
std::optional<Unmade> companionNotMade(const std::filesystem::path& database, bool logWasMissing,
                                       bool indexWasMissing) {
    for (const auto& [missing, file] : {std::pair{logWasMissing, SqliteCompanionFiles::log(database)},
                                        std::pair{indexWasMissing, SqliteCompanionFiles::logIndex(database)}}) {
        if (!missing || !isMissing(file)) continue;
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        const int number = fd < 0 ? errno : 0;
        if (fd >= 0) {
            ::close(fd);
            ::unlink(file.c_str());
        } else if (number != ENOENT && number != ENAMETOOLONG) {
            return Unmade{file, number};
        }
    }
    return std::nullopt;
}

bool isEmpty(const std::filesystem::path& file) {
    std::error_code failure;
    const std::uintmax_t size = std::filesystem::file_size(file, failure);
    return failure || size == 0;
}

// The storage layer's sync of an open `descriptor` (taken over) of `keeps`; a failure is
// told as a failed write of the file is.
DiskSync::Job syncOf(const std::filesystem::path& keeps, int descriptor, bool coveredByWaiting) {
    const int opened = descriptor >= 0 ? 0 : errno;
    const std::shared_ptr<int> held(new int(descriptor), [](const int* fd) {
        if (*fd >= 0) ::close(*fd);
        delete fd;
    });
    auto sync = [keeps, held, opened]() -> std::optional<DiskSync::Failure> {
        const int number = opened != 0 ? opened : DiskSync::sync(*held, keeps);
        if (number == 0) return std::nullopt;
        return DiskSync::Failure{keeps, number, std::strerror(number)};
    };
    auto tell = [](const DiskSync::Failure& failure) {
        FileStore::tellLateFailure(failure.path, {failure.number, failure.message});
    };
    return {keeps, std::move(sync), std::move(tell), coveredByWaiting};
}

std::chrono::milliseconds until(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

// Connections whose close a deadline cut short: never closed, so that no close of the
// engine's takes the log into the file with its syncs; the process's end lets go of them.
void keepUntilTheEnd(sqlite3* connection, std::unique_ptr<SqliteLongPath> longPath) {
    static std::mutex guard;
    static auto& kept = *new std::vector<std::pair<sqlite3*, std::unique_ptr<SqliteLongPath>>>();
    const std::lock_guard lock(guard);
    kept.emplace_back(connection, std::move(longPath));
}

SqliteError noLayerThatOpensWithoutWaiting(const char* base) {
    const std::string below = base != nullptr ? "layer \"" + std::string(base) + "\"" : "default layer";
    return SqliteError{SQLITE_CANTOPEN,
                       "no layer that opens files without waiting could be set up over the database engine's " + below};
}

}  // namespace

SqliteDatabase::SqliteDatabase() : error_(notOpen()) {}

SqliteDatabase::~SqliteDatabase() { close(); }

bool SqliteDatabase::open(const std::filesystem::path& file, Access access) {
    close();
    systemError_ = 0;
    readsACopy_ = false;
    const std::filesystem::path path = resolvedFolder(file);
    const bool creates = access == Access::Create;
    // The storage layer's open removes nothing: the game's connection may be using the
    // log's index that open found missing.
    const bool tracks = access != Access::Existing;
    made_ = {path, false, tracks && isMissing(SqliteCompanionFiles::log(path)),
             tracks && isMissing(SqliteCompanionFiles::logIndex(path))};
    const int making = creates ? makeOwnerOnly(path) : EEXIST;
    made_.database = making == 0;
    std::string name = path.string();
    // The engine's default layer, or the one that takes a long path's name as it stands.
    const char* base = nullptr;
    if (!SqliteLongPath::fitsEngine(path)) {
        longPath_ = std::make_unique<SqliteLongPath>(path);
        if (longPath_->name().empty()) {
            error_ = SqliteError{SQLITE_CANTOPEN, "its path of " + std::to_string(path.native().size()) +
                                                      " bytes is longer than the database engine takes (" +
                                                      std::to_string(SqliteLongPath::engineLimit()) + ")"};
            systemError_ = longPath_->systemError();
            return abandonOpen();
        }
        name = longPath_->name();
        base = SqliteLongPath::engineLayer();
        if (base == nullptr) {
            error_ = SqliteError{SQLITE_CANTOPEN,
                                 "the layer that names a file of a long path could not be registered "
                                 "with the database engine (" +
                                     SqliteLongPath::registrationRefused() + ")"};
            return abandonOpen();
        }
    }
    // Without its own layer the engine would open a pipe or a device where it looks for
    // a journal, and wait on it.
    const char* const layer = SqliteNoWaitLayer::over(base);
    if (layer == nullptr) {
        error_ = noLayerThatOpensWithoutWaiting(base);
        return abandonOpen();
    }
    sqlite3* connection = nullptr;
    const int mode = access == Access::ReadOnly ? SQLITE_OPEN_READONLY
                     : creates                  ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                : SQLITE_OPEN_READWRITE;
    const int code = sqlite3_open_v2(name.c_str(), &connection, mode | SQLITE_OPEN_NOFOLLOW, layer);
    // A failed open still hands over a connection, which carries the message.
    connection_ = connection;
    if (code != SQLITE_OK) {
        fail(code);
        abandonOpen();
        // A missing file that could not be made fails for that reason (a folder it may not
        // write in), not for the engine's last try, a read-only open of a file not there.
        if (making != EEXIST && making != 0) systemError_ = making;
        return false;
    }
    sqlite3_busy_timeout(connection_, BUSY_WAIT_MILLISECONDS);
    name_ = name;
    // Reading the schema makes the engine look at the file's header and first page (and
    // play back the journal a crash left).
    if (!exec("SELECT count(*) FROM sqlite_master")) {
        // Where the folder cannot be written in (or the disk is full), the engine cannot
        // make the log's index it reads through; without a log before the open, the file
        // holds every commit, and is read as it stands; with one, from a copy of both. A
        // file held busy is another connection's, which may be writing it.
        if (access != Access::ReadOnly || error_.isBusy() ||
            !(made_.log ? openAsItStands(name, layer) : openCopy(name))) {
            return abandonOpen();
        }
    }
    // The engine takes a file too short for a header as a database without pages, and
    // would write over it; and it reads a first page its log holds in place of the
    // file's, so a file damaged from its first byte would pass for one damaged further in.
    if ((pageCount() == 0 && !isEmpty(file)) || !startsAsADatabase(name)) {
        // Its close would take the log into it.
        sqlite3_db_config(connection_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        abandon();
        error_ = SqliteError::fromCode(SQLITE_NOTADB);
        return false;
    }
    error_ = {};
    return true;
}

bool SqliteDatabase::openAsItStands(const std::string& name, const char* layer) {
    sqlite3_close_v2(connection_);
    connection_ = nullptr;
    removeMade();
    // The engine takes the setting in a name of its URI form only.
    std::string uri = "file:";
    for (const char c : name) {
        if (c == '%' || c == '?' || c == '#') {
            constexpr const char* HEX = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(c);
            uri += {'%', HEX[byte >> 4], HEX[byte & 0xF]};
        } else {
            uri += c;
        }
    }
    uri += "?immutable=1";
    sqlite3* connection = nullptr;
    const int code =
        sqlite3_open_v2(uri.c_str(), &connection, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, layer);
    connection_ = connection;
    if (code != SQLITE_OK) return fail(code);
    return exec("SELECT count(*) FROM sqlite_master");
}

bool SqliteDatabase::openCopy(const std::string& name) {
    sqlite3_close_v2(connection_);
    connection_ = nullptr;
    removeMade();
    sqlite3* connection = nullptr;
    const int code = SqliteCopyToRead::open(name, SqliteNoWaitLayer::over(nullptr), &connection, systemError_);
    connection_ = connection;
    if (connection_ == nullptr) return false;
    if (code != SQLITE_OK) return fail(code);
    readsACopy_ = true;
    return true;
}

bool SqliteDatabase::abandonOpen() {
    SqliteError failure = error_;
    int number = connection_ != nullptr ? sqlite3_system_errno(connection_) : systemError_;
    // The engine opens a log or index it could not make for reading instead, and keeps that
    // open's failure, a file not there, as its last: the file it could not make, and why,
    // are the cause.
    if (number == ENOENT && !isMissing(made_.file)) {
        if (const std::optional<Unmade> unmade = companionNotMade(made_.file, made_.log, made_.logIndex)) {
            failure.message += ": " + unmade->file.string() + " cannot be made";
            number = unmade->number;
        }
    }
    abandon();
    error_ = failure;
    systemError_ = number;
    return false;
}

void SqliteDatabase::abandon() {
    const Made made = made_;
    close();
    made_ = made;
    removeMade();
    made_ = {};
}

void SqliteDatabase::removeMade() const {
    const Made& made = made_;
    // Were they left, the next start would meet an empty file or log it never had, or an
    // index of no use (the engine rebuilds it from the log whenever it is missing).
    if (made.database) removeWhenEmpty(made.file);
    if (made.log) removeWhenEmpty(SqliteCompanionFiles::log(made.file));
    std::error_code failure;
    if (made.logIndex) std::filesystem::remove(SqliteCompanionFiles::logIndex(made.file), failure);
}

bool SqliteDatabase::leaveSyncsToStorage() {
    if (connection_ == nullptr || isReadOnly()) return false;
    {
        SqliteStatement mode = prepare("PRAGMA journal_mode");
        const bool logged = mode.step() && mode.columnText(0) == "wal";
        if (!logged) {
            error_ = mode.failed() ? mode.error() : SqliteError{};
            return false;
        }
    }
    if (!startLog()) return false;
    // The same file the engine writes its log to, found as the engine names it.
    log_ = ::open((name_ + std::string(SqliteCompanionFiles::LOG)).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (log_ < 0) {
        error_ = SqliteError{SQLITE_CANTOPEN, std::string("its log cannot be opened: ") + std::strerror(errno)};
        return false;
    }
    // In place of the engine's automatic checkpoints, which sync the disk in the middle
    // of a commit and would leave the next commit to start the log afresh.
    sqlite3_wal_hook(connection_, &SqliteDatabase::committed, this);
    return true;
}

bool SqliteDatabase::startLog() {
    // The database's own number, written again as it stands: a commit of one page, the
    // log's first when it has none, which writes and syncs the log's header.
    if (!exec("BEGIN IMMEDIATE")) return false;
    std::optional<std::int64_t> number;
    {
        SqliteStatement version = prepare("PRAGMA user_version");
        version.step();
        const std::int64_t read = version.columnInt(0);
        if (version.failed()) {
            error_ = version.error();
        } else {
            number = read;
        }
    }
    if (number && exec("PRAGMA user_version=" + std::to_string(*number)) && exec("COMMIT")) return true;
    const SqliteError failure = error_;
    exec("ROLLBACK");
    error_ = failure;
    return false;
}

int SqliteDatabase::committed(void* database, sqlite3* /*connection*/, const char* /*name*/, int /*pages*/) {
    const auto* self = static_cast<const SqliteDatabase*>(database);
    // Named as the log, so that a failure of it, or a stop's list of what the disk has not
    // kept, says which file.
    DiskSync::ask(syncOf(SqliteCompanionFiles::log(self->made_.file), ::fcntl(self->log_, F_DUPFD_CLOEXEC, 0), true));
    return SQLITE_OK;
}

bool SqliteDatabase::closeWithin(std::chrono::steady_clock::time_point deadline) {
    if (log_ < 0) {
        close();
        return true;
    }
    // The commits are on the disk once the syncs of their log are done.
    if (!DiskSync::settle(until(deadline))) return keepOpen();
    // Taken into the file without the engine's syncs, which would be the caller's; the
    // log stays whole until the file's sync is done.
    int logFrames = -1;
    int taken = -1;
    const bool checkpointed =
        exec("PRAGMA synchronous=OFF") &&
        sqlite3_wal_checkpoint_v2(connection_, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &taken) == SQLITE_OK;
    exec("PRAGMA synchronous=NORMAL");
    // Another connection reading the log keeps part of it out of the file; the engine's
    // close, the last connection's, would take that part with its syncs.
    if (!checkpointed || taken != logFrames) return keepOpen();
    // The log goes only once the file holds it on the disk: a sync that failed leaves it.
    DiskSync::Job fileSync = syncOf(made_.file, ::open(name_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC), false);
    const auto synced = std::make_shared<bool>(false);
    fileSync.sync = [sync = std::move(fileSync.sync), synced] {
        std::optional<DiskSync::Failure> failure = sync();
        *synced = !failure;
        return failure;
    };
    DiskSync::ask(std::move(fileSync));
    if (!DiskSync::settle(until(deadline)) || !*synced) return keepOpen();
    // Nothing is left for the engine's close to take: it removes the log and its index
    // without a sync.
    close();
    return true;
}

bool SqliteDatabase::keepOpen() {
    if (log_ >= 0) ::close(log_);
    log_ = -1;
    keepUntilTheEnd(std::exchange(connection_, nullptr), std::move(longPath_));
    made_ = {};
    error_ = notOpen();
    return false;
}

void SqliteDatabase::close() {
    if (log_ >= 0) ::close(log_);
    log_ = -1;
    if (connection_ != nullptr) {
        // Every statement is finalized by its owner before the connection goes; v2 keeps
        // the connection alive until then should one still be around.
        if (sqlite3_close(connection_) != SQLITE_OK) {
            sqlite3_close_v2(connection_);
            if (longPath_) longPath_->keepFolderOpen();
        }
        connection_ = nullptr;
    }
    longPath_.reset();
    made_ = {};
    error_ = notOpen();
}

bool SqliteDatabase::exec(std::string_view sql) {
    if (connection_ == nullptr) {
        error_ = notOpen();
        return false;
    }
    // sqlite3_exec takes a terminated text.
    const std::string text(sql);
    const int code = sqlite3_exec(connection_, text.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return fail(code);
    error_ = {};
    return true;
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql) {
    if (connection_ == nullptr) return SqliteStatement(notOpen());
    if (sql.size() > static_cast<std::size_t>(INT_MAX)) return SqliteStatement(SqliteError::fromCode(SQLITE_TOOBIG));
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v2(connection_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(statement);
        return SqliteStatement(SqliteError{code, sqlite3_errmsg(connection_)});
    }
    if (statement == nullptr) {
        // Text with no statement in it (blank, or only a comment) has nothing to run.
        return SqliteStatement(SqliteError{SQLITE_MISUSE, "no statement to prepare"});
    }
    return SqliteStatement(connection_, statement);
}

std::int64_t SqliteDatabase::pageCount() {
    SqliteStatement count = prepare("PRAGMA page_count");
    count.step();
    const std::int64_t pages = count.columnInt(0);
    return count.failed() ? -1 : pages;
}

int SqliteDatabase::systemError() const {
    if (connection_ == nullptr) return systemError_;
    // The engine keeps the number of its last I/O failure while later failures of other
    // kinds (a full disk, a busy file) have none of their own.
    const int code = sqlite3_errcode(connection_);
    return code == SQLITE_IOERR || code == SQLITE_CANTOPEN ? sqlite3_system_errno(connection_) : 0;
}

bool SqliteDatabase::isReadOnly() const {
    return connection_ != nullptr && (readsACopy_ || sqlite3_db_readonly(connection_, "main") == 1);
}

int SqliteDatabase::changes() const { return connection_ != nullptr ? sqlite3_changes(connection_) : 0; }

bool SqliteDatabase::fail(int code) {
    error_ = SqliteError{code, sqlite3_errmsg(connection_)};
    return false;
}

}  // namespace platform::io

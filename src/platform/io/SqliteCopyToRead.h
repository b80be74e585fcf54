#pragma once

#include <cstdint>
#include <string>

struct sqlite3;

namespace platform::io {

// A database whose write-ahead log the engine cannot read where it lies: it reads a log
// through the log's index, a file it makes beside the log when it is missing (a backup
// copy may leave it out), which a folder it may not write in, or a full disk, refuses.
// The file and its log are copied into a new folder of the system's temporary folder that
// only the owner may enter, and read there. The copy's connection keeps the index in its
// own memory (an exclusive lock on a file nobody else knows), refuses every change and
// never takes the log into its file, so nothing is written back; the copies are removed
// as soon as the connection holds them open, so none outlives it however the program
// ends.
class SqliteCopyToRead {
public:
    SqliteCopyToRead() = delete;

    // The most the file and its log may hold together, the system's temporary folder
    // being memory on many systems.
    static constexpr std::uintmax_t MAX_BYTES = std::uintmax_t{16} << 20;

    // Opens a copy of `database`, and of its log when there is one, through the engine's
    // layer named `layer`, the schema and the log read. Answers the engine's result, with
    // `connection` handed over as sqlite3_open_v2 hands it (carrying the message of a
    // failure). When no copy can be made, the answer is SQLITE_CANTOPEN without a
    // connection, and `systemError` says why (EFBIG: larger than MAX_BYTES together;
    // ENXIO: not a regular file). Neither file is opened through a link, nor is a pipe's
    // open waited on.
    static int open(const std::string& database, const char* layer, sqlite3** connection, int& systemError);
};

}  // namespace platform::io

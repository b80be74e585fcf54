#pragma once

#include <string>

namespace platform::io {

// A failure of the SQLite engine: its result code and its message. The database classes
// never report; they hand this to the caller, which reports it in its own words.
struct SqliteError {
    int number = 0;
    std::string message;

    // The engine's code with the engine's own text for it.
    static SqliteError fromCode(int code);
    // A read that needed a row where the result had none left.
    static SqliteError noRow();
    // A value of another type than the column is meant to hold.
    static SqliteError mismatch();
    // A file the engine cannot open at all.
    static SqliteError cannotOpen();

    // The file holds no database the engine can read (foreign bytes, or a damaged
    // header or schema): no statement will ever run on it as it stands.
    bool isUnreadableFile() const;
    // Another connection held the file longer than the wait for it: the file itself may
    // be fine.
    bool isBusy() const;
};

}  // namespace platform::io

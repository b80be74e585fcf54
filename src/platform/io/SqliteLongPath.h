#pragma once

#include <filesystem>
#include <string>

namespace platform::io {

// A database file whose full path is longer than the SQLite engine takes (a few hundred
// bytes: it keeps every path in a buffer of a fixed size), named to the engine through
// its folder held open: "/proc/self/fd/N/" and the file's own name. The engine opens the
// file, its log and the log's index by that name, and the system resolves it with no
// limit of the engine's. Only the folder is reached that way: the file, its log and
// their index are still never opened through a symbolic link.
class SqliteLongPath {
public:
    // The engine's layer that takes such a name as it stands, for sqlite3_open_v2;
    // registered with the engine the first time it is asked for. Null while the engine
    // refuses the registration (asked again the next time), registrationRefused() saying why.
    static const char* engineLayer();
    static std::string registrationRefused();
    // A test's way to have the registration refused with the engine's result `code`
    // (SQLITE_OK: the engine answers), from the next engineLayer() on.
    static void setRegistrationFault(int code);

    // Whether the engine takes the full path itself, with the names of its journal.
    static bool fitsEngine(const std::filesystem::path& file);
    // The longest full path the engine takes.
    static std::size_t engineLimit();

    // Opens the file's folder; without it (the system refused, or has no /proc) the name
    // is empty and systemError() says why.
    explicit SqliteLongPath(const std::filesystem::path& file);
    // Closes the folder, unless kept open.
    ~SqliteLongPath();
    SqliteLongPath(const SqliteLongPath&) = delete;
    SqliteLongPath& operator=(const SqliteLongPath&) = delete;

    const std::string& name() const { return name_; }
    int systemError() const { return systemError_; }
    // For a connection the engine keeps past its close (statements still about): it may
    // still open or remove files by the name, so the folder is never let go.
    void keepFolderOpen();

private:
    int folder_ = -1;
    std::string name_;
    int systemError_ = 0;
};

}  // namespace platform::io

#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace soak {

// Whether every file the game left in its storage folder still reads as what it is: the
// progress database passes SQLite's integrity check, the small progress files (level
// index, flags, the cloud documents, the game service's lines, shared objects) parse.
// A file of a kind it does not know is a problem too, so that a new kind gets a check;
// so are a symbolic link and the database's log left after the game's end. What the game
// set aside (".unreadable") is kept as it is and not looked into.
class StorageCheck {
public:
    StorageCheck() = delete;

    // One line per problem; empty when every file is valid.
    static std::vector<std::string> problems(const std::filesystem::path& folder);
};

}  // namespace soak

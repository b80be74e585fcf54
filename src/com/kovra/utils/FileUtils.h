#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace com::kovra::utils {

// Every file the game reads or writes, whole and at once. Failures are reported through
// throwError and answered with a neutral value (no text, 0, no bytes); nothing is ever
// thrown at the caller.
//
// Paths are the full paths the callers build from the application folder (data) or the
// storage folder (progress) followed by "/" and a name. A path that is not a full one
// and does not lead into either folder as it stands is taken inside the application
// folder for reads and inside the storage folder for writes; a path that leads out of
// both folders is refused, and so is every path into a folder that is not set yet.
class FileUtils {
public:
    // The application folder's native path, without a trailing separator.
    static std::string applicationPath();

    // Whether the path names a file that the reads look for where they do, and that is
    // there (not a folder); asking reports nothing.
    static bool isFile(std::string_view filePath);
    // The whole file as UTF-8 text; nothing when it is missing or cannot be read, and then
    // the cause in the system's words in `why`, when given (the report is made all the same).
    static std::optional<std::string> loadData(std::string_view filePath, std::string* why = nullptr);
    // The first 4 bytes as a signed big-endian integer; 0 when the file is missing,
    // shorter or cannot be read.
    static std::int32_t loadInt(std::string_view filePath);
    // The whole file as bytes; empty when it is missing or cannot be read, and then the
    // cause in `why`, when given, as for loadData.
    static std::vector<std::uint8_t> loadByteArrayDataToFile(std::string_view filePath, std::string* why = nullptr);

    // Replace the file whole, atomically: after a crash the file holds the old content
    // or the new, never a part. False (and reported) when the file was not written.
    static bool saveStringDataToFile(std::string_view path, std::string_view data);
    static bool saveIntegerToFile(std::string_view path, std::int32_t data);
};

}  // namespace com::kovra::utils

/*
 * Reads saved progress from outside the program under test, taking the level from its file
 * directly and the database through the sqlite3 command.
 */
#include "support/SavedProgress.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

namespace test_support {

std::string commandOutput(const std::string& command) {
    std::string text;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return text;
    // Longer lines arrive in pieces of up to 255 characters and are joined again in text.
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr) text += buffer.data();
    return text;
}

int savedLevelIndex(const std::filesystem::path& storage) {
    std::ifstream in(storage / "level", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A missing file reads as no bytes, so it ends here too.
    if (bytes.size() != 4) return -1;
    int value = 0;
    // Bytes 00 00 01 02 give 258. Without the cast, a byte from 80 up could be negative and
    // overwrite the higher bits.
    for (const char byte : bytes) value = (value << 8) | static_cast<unsigned char>(byte);
    return value;
}

std::string queryProgress(const std::filesystem::path& storage, const std::string& sql) {
    // The shell receives sql inside double quotes, so text literals in it need single quotes.
    return commandOutput("sqlite3 \"" + (storage / "status.db").string() + "\" \"" + sql + "\"");
}

}  // namespace test_support

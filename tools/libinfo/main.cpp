#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/ErrorHook.h"
#include "platform/library/LibraryReader.h"
#include "platform/library/LibrarySummary.h"

// libinfo FILE: prints the summary of a resource library on standard output, or why it
// cannot be read on standard error (exit status 1).
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: libinfo FILE\n");
        return 2;
    }
    // The reader's reports are this tool's error messages.
    platform::core::ErrorHook::setSink(
        [](const platform::core::ErrorHook::Report& report) { std::fprintf(stderr, "%s\n", report.message.c_str()); });

    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "libinfo: cannot open %s\n", argv[1]);
        return 1;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto data = platform::library::LibraryReader::read(bytes, argv[1]);
    if (!data) return 1;
    std::fputs(("library " + std::string(argv[1]) + "\n").c_str(), stdout);
    std::fputs(platform::library::LibrarySummary::describe(*data).c_str(), stdout);
    return 0;
}

#include <cstdio>
#include <exception>
#include <string>

#include "tools/content/DemoContent.h"

// make_demo_content OUTPUT_FOLDER CONTENT_SOURCES: writes the demo game's application folder.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_demo_content OUTPUT_FOLDER CONTENT_SOURCES\n");
        return 2;
    }
    std::string error;
    tools::content::DemoContent content(argv[1], argv[2]);
    try {
        if (content.writeAll(error)) return 0;
    } catch (const std::exception& failure) {
        // A font that cannot be read, or a text that no font can draw.
        error = failure.what();
    }
    std::fprintf(stderr, "make_demo_content: %s\n", error.c_str());
    return 1;
}

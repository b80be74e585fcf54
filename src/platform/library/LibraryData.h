#pragma once

#include <string>
#include <vector>

#include "platform/display/Matrix.h"
#include "platform/io/PixelBuffer.h"
#include "platform/library/LibraryChild.h"
#include "platform/library/LibrarySymbol.h"

namespace platform::library {

// The content of a resource-library file as plain records: what the reader gives and a
// Library is built from. Symbols and their children are the records the writer takes.
struct LibraryData {
    struct Bitmap {
        std::string name;
        // Index into `images`.
        int image = 0;
        double resolution = 1;
        bool smoothing = true;
    };
    using Child = LibraryChild;
    using Symbol = LibrarySymbol;
    // A child of the root clip: an instance of a symbol under an instance name.
    struct Export {
        std::string name;
        std::string className;
        display::Matrix matrix;
    };

    std::vector<Bitmap> bitmaps;
    std::vector<Symbol> symbols;
    std::vector<Export> exports;
    std::vector<io::PixelBuffer> images;
};

}  // namespace platform::library

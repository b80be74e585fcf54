#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/display/Matrix.h"
#include "platform/io/PixelBuffer.h"
#include "platform/library/LibraryChild.h"
#include "platform/library/LibrarySymbol.h"

namespace platform::library {

// Builds a resource-library file: bitmaps, symbols (movie clips) and the exported root
// children. Used by the content generator and by tests; the reader checks everything
// it writes.
class LibraryWriter {
public:
    using Child = LibraryChild;
    using Symbol = LibrarySymbol;

    // A bitmap drawn at `resolution` times its display size: its instances show it
    // scaled by 1 / resolution.
    void addBitmap(std::string name, io::PixelBuffer image, double resolution = 1, bool smoothing = true);
    void addSymbol(Symbol symbol);
    // A child of the library's root clip: an instance of a symbol, by instance name.
    void exportChild(std::string instanceName, std::string className, display::Matrix matrix = {});

    // The file; empty, with the failure reported, when an image cannot be encoded.
    std::vector<std::uint8_t> bytes() const;
    bool writeFile(const std::filesystem::path& path) const;

private:
    struct Bitmap {
        std::string name;
        io::PixelBuffer image;
        double resolution = 1;
        bool smoothing = true;
    };
    struct Export {
        std::string instanceName;
        std::string className;
        display::Matrix matrix;
    };

    std::string manifest() const;

    std::vector<Bitmap> bitmaps_;
    std::vector<Symbol> symbols_;
    std::vector<Export> exports_;
};

}  // namespace platform::library

#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/display/Matrix.h"
#include "platform/display/Timeline.h"
#include "platform/io/PixelBuffer.h"

namespace platform::library {

// Builds a resource-library file: bitmaps, symbols (movie clips) and the exported root
// children. Used by the content generator and by tests; the reader checks everything
// it writes.
class LibraryWriter {
public:
    // A child instance inside a symbol.
    struct Child {
        enum class Kind { Bitmap, Rectangle, Symbol };
        Kind kind = Kind::Bitmap;
        // Bitmap: the bitmap's name. Symbol: the symbol's class name.
        std::string ref;
        // Rectangle: its colour (unmultiplied 0xAARRGGBB) and size, from its origin.
        std::uint32_t color = 0xFF000000;
        double width = 0;
        double height = 0;
        // The instance name ("" for none).
        std::string name;
        // The frame ranges on which the child is present, with its placement there.
        std::vector<display::Timeline::Placement> placements;
    };

    struct Symbol {
        std::string className;
        int totalFrames = 1;
        std::map<int, std::string> labels;  // frame (from 1) to label
        std::set<int> stops;                // frames the clip stops on when it reaches them
        std::vector<Child> children;        // depth order, bottom first
    };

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

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/display/Matrix.h"
#include "platform/library/LibraryWriter.h"

namespace tools::content {

// Small builders for the symbols the generator writes: placements, children of the
// three kinds and whole clips.
class Clips {
public:
    using Matrix = platform::display::Matrix;
    using Placement = platform::display::Timeline::Placement;
    using Child = platform::library::LibraryWriter::Child;
    using Symbol = platform::library::LibraryWriter::Symbol;

    static Matrix at(double x, double y) { return Matrix(1, 0, 0, 1, x, y); }
    static Matrix scaledAt(double scale, double x, double y) { return Matrix(scale, 0, 0, scale, x, y); }
    // Turned by `degrees` about the image point (pivotX, pivotY), which lands on (x, y).
    static Matrix turned(double degrees, double pivotX, double pivotY, double x, double y);

    // One placement over frames first..last.
    static Placement placement(int first, int last, Matrix matrix = {}, double alpha = 1, bool visible = true) {
        return Placement{first, last, matrix, alpha, visible};
    }
    // One placement over frames 1..frames.
    static std::vector<Placement> steady(int frames, Matrix matrix);
    // A placement per frame, with an alpha per frame when one is given.
    static std::vector<Placement> perFrame(int frames, const std::function<Matrix(int frame)>& matrixAt,
                                           const std::function<double(int frame)>& alphaAt = nullptr);

    static Child bitmap(std::string name, std::vector<Placement> placements, std::string instance = "");
    static Child symbol(std::string className, std::vector<Placement> placements, std::string instance = "");

    // A clip of `frames` frames; a one-shot one stops on its last frame.
    static Symbol clip(std::string name, int frames, bool stopAtEnd, std::vector<Child> children);
    // A one-frame clip showing one bitmap with its top-left corner at (x, y).
    static Symbol still(std::string name, const std::string& bitmap, double x, double y);
    // Adds the symbol and exports it under its own name.
    static void exportClip(platform::library::LibraryWriter& library, Symbol symbol);
};

}  // namespace tools::content

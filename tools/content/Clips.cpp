/*
 * Builds timeline placements, wraps them with a bitmap or symbol reference into children, gathers
 * children into clips, and hands finished clips to a library writer.
 */
#include "tools/content/Clips.h"

#include <cmath>
#include <utility>

namespace tools::content {

Clips::Matrix Clips::turned(double degrees, double pivotX, double pivotY, double x, double y) {
    // The pivot moves to the origin first, so the turn leaves it in place and the final shift
    // alone carries it to (x, y). With pivot (10, 0) and target (100, 50), the point goes to (0,
    // 0), stays there, then lands on (100, 50).
    Matrix m(1, 0, 0, 1, -pivotX, -pivotY);
    m.rotate(degrees * M_PI / 180.0);
    m.translate(x, y);
    return m;
}

std::vector<Clips::Placement> Clips::steady(int frames, Matrix matrix) {
    return {Placement{1, frames, matrix, 1, true}};
}

std::vector<Clips::Placement> Clips::perFrame(int frames, const std::function<Matrix(int frame)>& matrixAt,
                                              const std::function<double(int frame)>& alphaAt) {
    std::vector<Placement> placements;
    // Frames count from 1, and a count of 0 gives an empty list. Without an alpha function the
    // placements are opaque.
    for (int frame = 1; frame <= frames; ++frame) {
        placements.push_back(Placement{frame, frame, matrixAt(frame), alphaAt ? alphaAt(frame) : 1, true});
    }
    return placements;
}

Clips::Child Clips::bitmap(std::string name, std::vector<Placement> placements, std::string instance) {
    Child child;
    child.kind = Child::Kind::Bitmap;
    child.ref = std::move(name);
    child.name = std::move(instance);
    child.placements = std::move(placements);
    return child;
}

Clips::Child Clips::symbol(std::string className, std::vector<Placement> placements, std::string instance) {
    Child child;
    child.kind = Child::Kind::Symbol;
    child.ref = std::move(className);
    child.name = std::move(instance);
    child.placements = std::move(placements);
    return child;
}

Clips::Symbol Clips::clip(std::string name, int frames, bool stopAtEnd, std::vector<Child> children) {
    Symbol symbol;
    symbol.className = std::move(name);
    symbol.totalFrames = frames;
    // Frame numbers start at 1, so the last frame's number equals the frame count.
    if (stopAtEnd) symbol.stops.insert(frames);
    symbol.children = std::move(children);
    return symbol;
}

Clips::Symbol Clips::still(std::string name, const std::string& bitmapName, double x, double y) {
    return clip(std::move(name), 1, false, {bitmap(bitmapName, steady(1, at(x, y)))});
}

void Clips::exportClip(platform::library::LibraryWriter& library, Symbol symbol) {
    // The name is copied first because the symbol is moved away on the next line.
    const std::string name = symbol.className;
    library.addSymbol(std::move(symbol));
    library.exportChild(name, name);
}

}  // namespace tools::content

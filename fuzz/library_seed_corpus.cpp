/*
 * Builds each library in memory with a LibraryWriter and then writes it to its own file. place()
 * and child() shorten the building of symbols; everyKind() and nested() return finished writers,
 * and main() adds an empty one.
 */
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/display/Matrix.h"
#include "platform/io/PixelBuffer.h"
#include "platform/library/LibraryWriter.h"

// library_seed_corpus FOLDER: writes small valid libraries into FOLDER, each reaching
// other parts of the reader: an empty library, one of every kind of child with labels,
// stops and several placements, and nested symbols.
namespace {

using platform::display::Matrix;
using platform::display::Timeline;
using platform::library::LibraryWriter;

// Frames count from 1 and both ends are included, so place(1, 1) lasts a single frame.
Timeline::Placement place(int first, int last, Matrix matrix = {}, double alpha = 1, bool visible = true) {
    Timeline::Placement placement;
    placement.firstFrame = first;
    placement.lastFrame = last;
    placement.matrix = matrix;
    placement.alpha = alpha;
    placement.visible = visible;
    return placement;
}

// One size and colour serve every child, so callers pass only what differs. `ref` is the name of a
// bitmap or the class name of a symbol, and is empty for a rectangle.
LibraryWriter::Child child(LibraryWriter::Child::Kind kind, std::string ref, std::string name,
                           std::vector<Timeline::Placement> placements) {
    LibraryWriter::Child result;
    result.kind = kind;
    result.ref = std::move(ref);
    result.name = std::move(name);
    result.width = 4;
    result.height = 3;
    result.color = 0x80FF8000;
    result.placements = std::move(placements);
    return result;
}

LibraryWriter everyKind() {
    using Kind = LibraryWriter::Child::Kind;
    LibraryWriter writer;
    writer.addBitmap("pixel", platform::io::PixelBuffer(2, 2, 0xFF336699), 2, false);
    LibraryWriter::Symbol symbol;
    symbol.className = "Every";
    symbol.totalFrames = 5;
    symbol.labels = {{1, "start"}, {4, "end_1"}};
    symbol.stops = {3, 5};
    // The bitmap is there in all five frames but changes its matrix at frame 3. The rectangle
    // covers frames 2 to 4, half transparent and not visible, so frames 1 and 5 hold the bitmap
    // alone.
    symbol.children = {child(Kind::Bitmap, "pixel", "bmp", {place(1, 2), place(3, 5, Matrix(0.5, 0, 0, 2, 1, -1))}),
                       child(Kind::Rectangle, "", "", {place(2, 4, {}, 0.5, false)})};
    writer.addSymbol(symbol);
    writer.exportChild("every", "Every", Matrix(1, 0.25, -0.25, 1, 10, 20));
    return writer;
}

LibraryWriter nested() {
    using Kind = LibraryWriter::Child::Kind;
    LibraryWriter writer;
    LibraryWriter::Symbol leaf;
    leaf.className = "Leaf";
    leaf.totalFrames = 2;
    leaf.children = {child(Kind::Rectangle, "", "box", {place(1, 2)})};
    LibraryWriter::Symbol branch;
    branch.className = "Branch";
    branch.totalFrames = 3;
    // "a" leaves in frame 2 and comes back in frame 3, where "b" is still placed, so that frame
    // holds two children of the same symbol.
    branch.children = {child(Kind::Symbol, "Leaf", "a", {place(1, 1), place(3, 3)}),
                       child(Kind::Symbol, "Leaf", "b", {place(2, 3)})};
    LibraryWriter::Symbol tree;
    tree.className = "Tree";
    tree.totalFrames = 2;
    tree.children = {child(Kind::Symbol, "Branch", "Glow", {place(1, 2)})};
    // Added from the outside in, so each `ref` names a class that is added only after it.
    writer.addSymbol(tree);
    writer.addSymbol(branch);
    writer.addSymbol(leaf);
    writer.exportChild("tree", "Tree");
    // Leaf is exported by itself as well as being used inside Branch.
    writer.exportChild("leaf", "Leaf");
    return writer;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: library_seed_corpus FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    // The && stops at the first file that cannot be written, and the later libraries are then not
    // built.
    const bool written = LibraryWriter().writeFile(folder / "empty.lib") &&
                         everyKind().writeFile(folder / "every-kind.lib") && nested().writeFile(folder / "nested.lib");
    if (!written) {
        std::fprintf(stderr, "library_seed_corpus: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}

/*
 * Checks a library's records against the format's limits and its rules on references, and gives
 * the text of the first rule broken. The checks run in a fixed order because later ones lean on
 * earlier ones: bitmap names and the symbol index are collected first, the children's references
 * are checked against them, and only then does SymbolGraph follow those references to measure
 * nesting and object counts. The root's children come last and use the graph's counts. The sets
 * and maps hold views of strings inside the LibraryData, which must therefore stay unchanged
 * during the check.
 */
#include "platform/library/LibraryValidator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "platform/library/LibraryFormat.h"

namespace platform::library {
namespace {

using Limits = LibraryFormat;

// Every rule below throws this with its text; problemIn turns it into the answer.
struct Broken {
    std::string text;
};

[[noreturn]] void fail(std::string text) { throw Broken{std::move(text)}; }

// The limit counts bytes, not characters. Instance names of children and frame labels may be
// empty; bitmaps, symbols and root children are found by name and may not.
void checkName(std::string_view name, const std::string& what, bool mayBeEmpty) {
    if (!mayBeEmpty && name.empty()) fail(what + " has no name");
    if (name.size() > Limits::MAX_NAME_BYTES) fail(what + " has a name longer than the limit");
}

void checkCount(std::size_t count, std::size_t limit, const std::string& what) {
    if (count > limit) fail("more than " + std::to_string(limit) + " " + what);
}

// Infinities and NaN are refused along with values beyond the limit on either side of zero.
bool withinCoordinates(double value) { return std::isfinite(value) && std::fabs(value) <= Limits::MAX_COORDINATE; }

void checkMatrix(const display::Matrix& m, const std::string& what) {
    for (const double value : {m.a, m.b, m.c, m.d, m.tx, m.ty}) {
        if (!withinCoordinates(value)) fail(what + " has a matrix value out of range");
    }
}

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The symbol graph: which symbols each symbol places, so that nesting can be measured.
class SymbolGraph {
public:
    // Keeps references to both arguments, so they must outlive the graph. A symbol's position in
    // data.symbols is also its index in the three vectors.
    SymbolGraph(const LibraryData& data, const std::map<std::string_view, std::size_t>& symbolIndex)
        : data_(data),
          symbolIndex_(symbolIndex),
          state_(data.symbols.size(), State::New),
          depth_(data.symbols.size(), 0),
          objects_(data.symbols.size(), 0) {}

    // Depth-first with a mark on the symbols being visited: reaching a marked one is a
    // cycle. The recursion stops at the nesting limit, so it stays shallow.
    void visit(std::size_t index, int level) {
        const auto& symbol = data_.symbols[index];
        // A symbol placed in many others is measured once and its results reused, so the work
        // grows with the number of children and not with the number of unfolded copies.
        if (state_[index] == State::Done) return;
        if (state_[index] == State::Visiting) fail("symbol " + inQuotes(symbol.className) + " contains itself");
        // This bounds the recursion itself: the level is that of the current path, 1 for the
        // symbol the walk started from.
        if (level > Limits::MAX_NESTING) {
            fail("symbols are nested more than " + std::to_string(Limits::MAX_NESTING) + " deep");
        }
        state_[index] = State::Visiting;
        // A symbol counts itself, so one without nested symbols has depth 1. If A places B and B
        // places C, the depths are 3 for A, 2 for B and 1 for C.
        int depth = 1;
        std::int64_t objects = 0;
        for (const auto& child : symbol.children) {
            std::int64_t childObjects = 1;
            if (child.kind == LibraryData::Child::Kind::Symbol) {
                // Throws for an unknown class name, so checkSymbol must have passed every symbol
                // before the walk.
                const std::size_t inner = symbolIndex_.at(child.ref);
                visit(inner, level + 1);
                depth = std::max(depth, depth_[inner] + 1);
                // A nested clip is one object plus all it holds. A symbol of two rectangles holds
                // 2, so a symbol placing it three times holds 3 * (1 + 2) = 9. Children on
                // different frames are added up too, which makes the sum an upper bound for what
                // is present at once.
                childObjects += objects_[inner];
            }
            objects += childObjects;
            // Tested after each child, so a stored count never passes the limit and the sums stay
            // far from overflowing.
            if (objects > Limits::MAX_OBJECTS) tooManyObjects(symbol.className);
        }
        // The level test above cannot see depth below a symbol that is already done. With the
        // innermost symbols first in the file, each walk goes only one step down, and a chain of
        // 33 is found here alone.
        if (depth > Limits::MAX_NESTING) {
            fail("symbols are nested more than " + std::to_string(Limits::MAX_NESTING) + " deep");
        }
        depth_[index] = depth;
        objects_[index] = objects;
        state_[index] = State::Done;
    }

    // Holds the real count only once visit() has finished that symbol; until then it is 0.
    std::int64_t objects(std::size_t index) const { return objects_[index]; }

    [[noreturn]] static void tooManyObjects(const std::string& where) {
        fail(where + " would hold more than " + std::to_string(Limits::MAX_OBJECTS) + " display objects");
    }

private:
    // Visiting marks the symbols on the current path; Done means that depth and object count are
    // final.
    enum class State { New, Visiting, Done };
    const LibraryData& data_;
    const std::map<std::string_view, std::size_t>& symbolIndex_;
    std::vector<State> state_;
    std::vector<int> depth_;
    std::vector<std::int64_t> objects_;
};

// Fills `names` with the bitmaps' names, which the children's references are checked against
// later.
void checkBitmaps(const LibraryData& data, std::set<std::string_view>& names) {
    checkCount(data.images.size(), Limits::MAX_IMAGES, "images");
    std::int64_t pixels = 0;
    for (std::size_t i = 0; i < data.images.size(); ++i) {
        const auto& image = data.images[i];
        // The pixel data must match the sides exactly: an image of 100 by 50 needs 5000 pixels.
        if (image.width < 1 || image.height < 1 ||
            image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
            fail("image " + std::to_string(i) + " has no valid size");
        }
        pixels += static_cast<std::int64_t>(image.width) * image.height;
        if (pixels > Limits::MAX_TOTAL_PIXELS) fail("the images hold more pixels than the limit");
    }

    checkCount(data.bitmaps.size(), Limits::MAX_BITMAPS, "bitmaps");
    for (const auto& bitmap : data.bitmaps) {
        checkName(bitmap.name, "a bitmap", false);
        const std::string what = "bitmap " + inQuotes(bitmap.name);
        if (!names.insert(bitmap.name).second) fail(what + " is defined twice");
        if (bitmap.image < 0 || static_cast<std::size_t>(bitmap.image) >= data.images.size()) {
            fail(what + " refers to image " + std::to_string(bitmap.image) + ", which does not exist");
        }
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // as well.
        if (!(bitmap.resolution >= Limits::MIN_RESOLUTION && bitmap.resolution <= Limits::MAX_RESOLUTION)) {
            fail(what + " has a resolution out of range");
        }
    }
}

void checkChild(const LibraryData::Child& child, const LibraryData::Symbol& symbol, const std::string& what,
                const std::set<std::string_view>& bitmaps, const std::map<std::string_view, std::size_t>& symbols) {
    using Kind = LibraryData::Child::Kind;
    checkName(child.name, what, true);
    switch (child.kind) {
        case Kind::Bitmap:
            if (!bitmaps.contains(child.ref))
                fail(what + " shows bitmap " + inQuotes(child.ref) + ", which does not exist");
            break;
        case Kind::Symbol:
            if (!symbols.contains(child.ref)) {
                fail(what + " is an instance of " + inQuotes(child.ref) + ", which does not exist");
            }
            break;
        case Kind::Rectangle:
            // The coordinate test lets negative values through, as matrices need them, so sides
            // are tested for that separately. A side of 0 is allowed.
            if (!withinCoordinates(child.width) || !withinCoordinates(child.height) || child.width < 0 ||
                child.height < 0) {
                fail(what + " has a size out of range");
            }
            break;
        // An enum can hold a value outside its named ones, for instance after a cast.
        default: fail(what + " is of no known kind");
    }
    // Frames count from 1, so 0 lets the first placement start anywhere. After frames 1-5 the next
    // may start at 6, while one starting at 5 overlaps and is refused. A child without placements
    // passes.
    int previousLast = 0;
    for (const auto& placement : child.placements) {
        if (placement.firstFrame < 1 || placement.lastFrame < placement.firstFrame ||
            placement.lastFrame > symbol.totalFrames) {
            fail(what + " is placed on frames outside 1.." + std::to_string(symbol.totalFrames));
        }
        if (placement.firstFrame <= previousLast) fail(what + " has placements out of order or overlapping");
        previousLast = placement.lastFrame;
        checkMatrix(placement.matrix, what);
        // Negated for the same reason as the resolution test: NaN must fail.
        if (!(placement.alpha >= 0 && placement.alpha <= 1)) fail(what + " has an alpha outside 0..1");
    }
}

void checkSymbol(const LibraryData::Symbol& symbol, const std::set<std::string_view>& bitmaps,
                 const std::map<std::string_view, std::size_t>& symbols) {
    const std::string what = "symbol " + inQuotes(symbol.className);
    if (symbol.totalFrames < 1 || symbol.totalFrames > Limits::MAX_TOTAL_FRAMES) {
        fail(what + " has a frame count outside 1.." + std::to_string(Limits::MAX_TOTAL_FRAMES));
    }
    for (const auto& [frame, label] : symbol.labels) {
        if (frame < 1 || frame > symbol.totalFrames) fail(what + " has a label on frame " + std::to_string(frame));
        checkName(label, what + "'s label", true);
    }
    for (const int frame : symbol.stops) {
        if (frame < 1 || frame > symbol.totalFrames) fail(what + " stops on frame " + std::to_string(frame));
    }
    checkCount(symbol.children.size(), Limits::MAX_CHILDREN, "children in " + what);
    for (std::size_t i = 0; i < symbol.children.size(); ++i) {
        // Children are numbered from 1 in the messages.
        checkChild(symbol.children[i], symbol, "child " + std::to_string(i + 1) + " of " + what, bitmaps, symbols);
    }
}

}  // namespace

// The helpers throw Broken at the first fault, so one problem is told even when there are several.
// Other exceptions pass through to the caller.
std::optional<std::string> LibraryValidator::problemIn(const LibraryData& data) {
    try {
        std::set<std::string_view> bitmaps;
        checkBitmaps(data, bitmaps);

        checkCount(data.symbols.size(), Limits::MAX_SYMBOLS, "symbols");
        std::map<std::string_view, std::size_t> symbols;
        // The index is complete before a single child is checked, so a symbol may place one that
        // comes later in the list.
        for (std::size_t i = 0; i < data.symbols.size(); ++i) {
            const auto& className = data.symbols[i].className;
            checkName(className, "a symbol", false);
            if (!symbols.emplace(className, i).second) fail("symbol " + inQuotes(className) + " is defined twice");
        }
        for (const auto& symbol : data.symbols) checkSymbol(symbol, bitmaps, symbols);

        SymbolGraph graph(data, symbols);
        // Each symbol is a starting point, so cycles among symbols that the root never uses are
        // found too.
        for (std::size_t i = 0; i < data.symbols.size(); ++i) graph.visit(i, 1);

        checkCount(data.exports.size(), Limits::MAX_EXPORTS, "root children");
        std::set<std::string_view> exportNames;
        std::int64_t objects = 0;
        for (const auto& child : data.exports) {
            checkName(child.name, "a root child", false);
            const std::string what = "root child " + inQuotes(child.name);
            if (!exportNames.insert(child.name).second) fail(what + " is defined twice");
            const auto symbol = symbols.find(child.className);
            if (symbol == symbols.end())
                fail(what + " is an instance of " + inQuotes(child.className) + ", which does not exist");
            checkMatrix(child.matrix, what);
            // Two root children of a symbol holding 9 objects make 2 * (1 + 9) = 20. The limit
            // holds for the sum, since the root holds all of them together.
            objects += 1 + graph.objects(symbol->second);
            if (objects > Limits::MAX_OBJECTS) SymbolGraph::tooManyObjects("the root");
        }
    } catch (const Broken& broken) {
        return broken.text;
    }
    return std::nullopt;
}

}  // namespace platform::library

/*
 * Turns a library's records into indented text for a person to read: exports first, then bitmaps,
 * then symbols with their children. The helpers each render one value or child and return it
 * without a line end; describe() adds the indentation and line breaks and joins everything into
 * one string. Nothing is changed or validated on the way, and names and references are printed as
 * they stand.
 */
#include "platform/library/LibrarySummary.h"

#include <charconv>
#include <cstdio>

namespace platform::library {
namespace {

// Without a format argument to_chars gives the shortest text that reads back as the same double,
// whatever the locale: 0.5 gives "0.5". That never needs more than 32 characters, so the error
// code is not looked at.
std::string number(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

// Brings its own leading space, so an identity matrix adds nothing at all to the line. A pure move
// by 10 and 20.5 gives " at (10, 20.5)"; any other matrix lists all six values.
std::string matrixText(const display::Matrix& m) {
    if (m == display::Matrix()) return "";
    if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1) return " at (" + number(m.tx) + ", " + number(m.ty) + ")";
    return " matrix (" + number(m.a) + " " + number(m.b) + " " + number(m.c) + " " + number(m.d) + " " + number(m.tx) +
           " " + number(m.ty) + ")";
}

// Placements on frames 1 to 1 and 5 to 9 give "frames 1, 5-9".
std::string rangesText(const std::vector<display::Timeline::Placement>& placements) {
    if (placements.empty()) return "on no frame";
    std::string text = "frames ";
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const auto& p = placements[i];
        if (i > 0) text += ", ";
        text += std::to_string(p.firstFrame);
        if (p.lastFrame != p.firstFrame) text += "-" + std::to_string(p.lastFrame);
    }
    return text;
}

std::string childText(const LibraryData::Child& child) {
    using Kind = LibraryData::Child::Kind;
    std::string text;
    switch (child.kind) {
        case Kind::Bitmap: text = "bitmap " + inQuotes(child.ref); break;
        case Kind::Rectangle: {
            char color[16];
            // Eight digits with the alpha first, so opaque red is "#ffff0000".
            std::snprintf(color, sizeof color, "#%08x", child.color);
            text = "rectangle " + number(child.width) + "x" + number(child.height) + " " + color;
            break;
        }
        case Kind::Symbol: text = "instance of " + child.ref; break;
    }
    if (!child.name.empty()) text += " named " + inQuotes(child.name);
    return text + ", " + rangesText(child.placements);
}

}  // namespace

std::string LibrarySummary::describe(const LibraryData& data) {
    std::string out = "assets: " + std::to_string(data.exports.size()) + "\n";
    for (const auto& child : data.exports) {
        out += "  " + child.name + " (" + child.className + ")" + matrixText(child.matrix) + "\n";
    }

    out += "bitmaps: " + std::to_string(data.bitmaps.size()) + "\n";
    for (const auto& bitmap : data.bitmaps) {
        out += "  " + bitmap.name;
        const auto index = static_cast<std::size_t>(bitmap.image);
        // An index that points at no image only leaves the size out of the line.
        if (bitmap.image >= 0 && index < data.images.size()) {
            out += " " + std::to_string(data.images[index].width) + "x" + std::to_string(data.images[index].height);
        }
        out += ", resolution " + number(bitmap.resolution) + (bitmap.smoothing ? ", smoothed" : "") + "\n";
    }

    out += "symbols: " + std::to_string(data.symbols.size()) + "\n";
    for (const auto& symbol : data.symbols) {
        out += "  " + symbol.className + ": " + std::to_string(symbol.totalFrames) +
               (symbol.totalFrames == 1 ? " frame" : " frames") + "\n";
        if (!symbol.labels.empty()) {
            out += "    labels:";
            for (const auto& [frame, label] : symbol.labels) out += " " + std::to_string(frame) + " " + inQuotes(label);
            out += "\n";
        }
        if (!symbol.stops.empty()) {
            out += "    stops:";
            for (const int frame : symbol.stops) out += " " + std::to_string(frame);
            out += "\n";
        }
        for (const auto& child : symbol.children) out += "    " + childText(child) + "\n";
    }
    return out;
}

}  // namespace platform::library

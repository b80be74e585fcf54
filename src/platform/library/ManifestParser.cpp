/*
 * Turns the manifest's XML into LibraryData records, strictly and in document order. parse() lets
 * pugixml build the tree, then walks the bitmaps, symbols and root sections, each found as the
 * sibling right after the one before. The read functions append to one LibraryData and take
 * attributes through small typed helpers, which check form and range. Any fault throws Malformed
 * through fail(); parse() catches it and turns it into the error text, so a half-filled
 * LibraryData is never returned.
 */
#include "platform/library/ManifestParser.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <system_error>
#include <utility>

#include "platform/library/LibraryFormat.h"

namespace platform::library {
namespace {

using Limits = LibraryFormat;

// Thrown by fail() and caught in parse(); it does not derive from std::exception, so a handler for
// that type would miss it.
struct Malformed {
    std::string text;
};

// Being [[noreturn]], it lets callers such as booleanOf() end in a failure without a return value.
[[noreturn]] void fail(std::string text) { throw Malformed{std::move(text)}; }

// The byte offset counts from the start of the manifest text, so a fault can be found even among
// many elements of the same name.
std::string where(const pugi::xml_node& node) {
    return "<" + std::string(node.name()) + "> at byte " + std::to_string(node.offset_debug());
}

// Refuses attributes the element does not have, and any attribute given twice.
void allowOnly(const pugi::xml_node& node, std::initializer_list<std::string_view> names) {
    // One bit for each allowed name, by its place in the list: with {"name", "image",
    // "resolution"}, "resolution" has bit 4, and meeting it again finds that bit set. A list may
    // therefore hold at most 32 names; the longest here has ten.
    std::uint32_t seen = 0;
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        std::uint32_t bit = 1;
        bool known = false;
        for (const std::string_view name : names) {
            if (name == attribute.name()) {
                known = true;
                break;
            }
            bit <<= 1;
        }
        // Tested before the bit is used: for an unknown name the loop has shifted the bit past the
        // whole list, where it stands for no attribute.
        if (!known) fail(where(node) + " has an unknown attribute \"" + attribute.name() + "\"");
        if ((seen & bit) != 0) fail(where(node) + " has the attribute \"" + attribute.name() + "\" twice");
        seen |= bit;
    }
}

// Only elements inside elements: text would be ignored data, so it is refused.
void refuseText(const pugi::xml_node& node) {
    for (const pugi::xml_node& child : node.children()) {
        // The default parse options already drop comments and whitespace between elements, so an
        // indented manifest passes; other text and CDATA stay in the tree and are refused. The
        // message names the parent, since a text node has no name.
        if (child.type() != pugi::node_element) fail(where(node) + " holds text");
    }
}

// Tells an absent attribute (none) from an empty one (an empty view). The view points into the XML
// document, so it must not outlive it.
std::optional<std::string_view> optionalText(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) return std::nullopt;
    return std::string_view(attribute.value());
}

std::string_view requiredText(const pugi::xml_node& node, const char* name) {
    const auto text = optionalText(node, name);
    if (!text) fail(where(node) + " lacks the attribute \"" + name + "\"");
    return *text;
}

// An absent optional name becomes the empty string. Required asks only that the attribute is
// there: name="" passes. The limit counts bytes of UTF-8, not characters, and the result is a copy
// that can outlive the document.
std::string nameText(const pugi::xml_node& node, const char* name, bool required) {
    const std::string_view text = required ? requiredText(node, name) : optionalText(node, name).value_or("");
    if (text.size() > Limits::MAX_NAME_BYTES) fail(where(node) + " has a \"" + name + "\" longer than the limit");
    return std::string(text);
}

int integerOf(const pugi::xml_node& node, const char* name, int min, int max) {
    const std::string_view text = requiredText(node, name);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end must be checked too:
    // "12px" gives 12 but ends at "p" and is refused. Leading spaces and a plus sign are refused
    // as well, and a number too large for int fails here, not in the range check below.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        fail(where(node) + " has a \"" + name + "\" that is no whole number");
    }
    // Both bounds are allowed values.
    if (value < min || value > max) fail(where(node) + " has a \"" + name + "\" out of range");
    return value;
}

// The fallback stands in only for an absent attribute; an empty or broken value is a fault, never
// the default.
double numberOf(const pugi::xml_node& node, const char* name, double fallback) {
    const auto text = optionalText(node, name);
    if (!text) return fallback;
    double value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars also reads "inf" and "nan" as numbers, hence the test for finite values.
    if (error != std::errc() || end != text->data() + text->size() || text->empty() || !std::isfinite(value)) {
        fail(where(node) + " has a \"" + name + "\" that is no finite number");
    }
    return value;
}

bool booleanOf(const pugi::xml_node& node, const char* name, bool fallback) {
    const auto text = optionalText(node, name);
    if (!text) return fallback;
    if (*text == "true") return true;
    if (*text == "false") return false;
    fail(where(node) + " has a \"" + name + "\" that is neither true nor false");
}

std::uint32_t colorOf(const pugi::xml_node& node, const char* name) {
    const std::string_view text = requiredText(node, name);
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // Exactly eight digits fill the 32 bits, so the value cannot overflow: "80FF0000" gives
    // 0x80FF0000. A "0x" prefix is not accepted, and shorter forms are refused rather than padded.
    if (text.size() != 8 || error != std::errc() || end != text.data() + text.size()) {
        fail(where(node) + " has a \"" + name + "\" that is not eight hexadecimal digits");
    }
    return value;
}

display::Matrix matrixOf(const pugi::xml_node& node) {
    return display::Matrix(numberOf(node, "a", 1), numberOf(node, "b", 0), numberOf(node, "c", 0),
                           numberOf(node, "d", 1), numberOf(node, "tx", 0), numberOf(node, "ty", 0));
}

// The single element of that name that must follow `previous` (or open `parent`).
pugi::xml_node section(const pugi::xml_node& parent, const pugi::xml_node& previous, const char* name) {
    // An empty `previous` asks for the first child. Since only the very next sibling is looked at,
    // sections that are missing, swapped or separated by another element all fail here.
    const pugi::xml_node node = previous ? previous.next_sibling() : parent.first_child();
    if (!node || std::string_view(node.name()) != name) fail(where(parent) + " lacks its <" + name + "> section");
    allowOnly(node, {});
    refuseText(node);
    return node;
}

void readBitmaps(const pugi::xml_node& bitmaps, LibraryData& data) {
    for (const pugi::xml_node& node : bitmaps.children()) {
        if (std::string_view(node.name()) != "bitmap") fail(where(node) + " is not a bitmap");
        // Tested before the record is added, so the list never grows past the limit, however long
        // the manifest is.
        if (data.bitmaps.size() == Limits::MAX_BITMAPS) fail("more bitmaps than the limit");
        allowOnly(node, {"name", "image", "resolution", "smoothing"});
        if (node.first_child()) fail(where(node) + " has content");
        LibraryData::Bitmap bitmap;
        bitmap.name = nameText(node, "name", true);
        // Images are numbered from 0, so the highest index is one below the limit. Whether the
        // file holds that image is not checked here.
        bitmap.image = integerOf(node, "image", 0, static_cast<int>(Limits::MAX_IMAGES) - 1);
        bitmap.resolution = numberOf(node, "resolution", 1);
        bitmap.smoothing = booleanOf(node, "smoothing", true);
        data.bitmaps.push_back(std::move(bitmap));
    }
}

void readPlacements(const pugi::xml_node& node, LibraryData::Child& child, int totalFrames) {
    refuseText(node);
    for (const pugi::xml_node& place : node.children()) {
        if (std::string_view(place.name()) != "place") fail(where(place) + " is not a placement");
        // Placements may not overlap, so a symbol has no more of them than frames.
        if (child.placements.size() >= static_cast<std::size_t>(totalFrames)) {
            fail(where(place) + " is one placement more than the symbol has frames");
        }
        allowOnly(place, {"first", "last", "a", "b", "c", "d", "tx", "ty", "alpha", "visible"});
        if (place.first_child()) fail(where(place) + " has content");
        display::Timeline::Placement placement;
        // Frames count from 1, and both ends are checked against the symbol's length only: a
        // `first` after `last`, or an overlap with another placement, gets through this function.
        placement.firstFrame = integerOf(place, "first", 1, totalFrames);
        placement.lastFrame = integerOf(place, "last", 1, totalFrames);
        placement.matrix = matrixOf(place);
        placement.alpha = numberOf(place, "alpha", 1);
        placement.visible = booleanOf(place, "visible", true);
        child.placements.push_back(placement);
    }
}

void readSymbol(const pugi::xml_node& node, LibraryData& data) {
    using Kind = LibraryData::Child::Kind;
    allowOnly(node, {"class", "frames"});
    refuseText(node);
    LibraryData::Symbol symbol;
    symbol.className = nameText(node, "class", true);
    // Read before the items, because labels, stops and placements are all checked against it.
    symbol.totalFrames = integerOf(node, "frames", 1, Limits::MAX_TOTAL_FRAMES);
    for (const pugi::xml_node& item : node.children()) {
        const std::string_view kind = item.name();
        if (kind == "label" || kind == "stop") {
            allowOnly(item, kind == "label" ? std::initializer_list<std::string_view>{"frame", "name"}
                                            : std::initializer_list<std::string_view>{"frame"});
            if (item.first_child()) fail(where(item) + " has content");
            const int frame = integerOf(item, "frame", 1, symbol.totalFrames);
            if (kind == "label") {
                // emplace() leaves an existing entry alone and answers false, which is how a
                // second label on a frame shows; stops work the same way through insert().
                if (!symbol.labels.emplace(frame, nameText(item, "name", true)).second) {
                    fail(where(item) + " is a second label on frame " + std::to_string(frame));
                }
            } else if (!symbol.stops.insert(frame).second) {
                fail(where(item) + " is a second stop on frame " + std::to_string(frame));
            }
            // Labels and stops are not display children: they skip the child limit and the
            // placements, and may stand between children without changing depth order.
            continue;
        }
        if (symbol.children.size() == Limits::MAX_CHILDREN) fail(where(item) + " is one child more than the limit");
        LibraryData::Child child;
        if (kind == "bitmap") {
            allowOnly(item, {"ref", "name"});
            child.kind = Kind::Bitmap;
            child.ref = nameText(item, "ref", true);
        } else if (kind == "rectangle") {
            allowOnly(item, {"color", "width", "height", "name"});
            child.kind = Kind::Rectangle;
            child.color = colorOf(item, "color");
            // numberOf() would quietly take 0 for a missing size, so presence is demanded first.
            requiredText(item, "width");
            requiredText(item, "height");
            child.width = numberOf(item, "width", 0);
            child.height = numberOf(item, "height", 0);
        } else if (kind == "instance") {
            allowOnly(item, {"class", "name"});
            child.kind = Kind::Symbol;
            child.ref = nameText(item, "class", true);
        } else {
            fail(where(item) + " is no part of a symbol");
        }
        // The name is optional for all three kinds of child, so it is read once here, after
        // allowOnly() has checked the item's attributes.
        child.name = nameText(item, "name", false);
        readPlacements(item, child, symbol.totalFrames);
        symbol.children.push_back(std::move(child));
    }
    data.symbols.push_back(std::move(symbol));
}

void readRoot(const pugi::xml_node& root, LibraryData& data) {
    for (const pugi::xml_node& node : root.children()) {
        if (std::string_view(node.name()) != "child") fail(where(node) + " is not a child of the root");
        if (data.exports.size() == Limits::MAX_EXPORTS) fail("more root children than the limit");
        allowOnly(node, {"name", "class", "a", "b", "c", "d", "tx", "ty"});
        if (node.first_child()) fail(where(node) + " has content");
        LibraryData::Export child;
        child.name = nameText(node, "name", true);
        // Only the text is taken: whether a symbol of that class exists is not looked up here.
        child.className = nameText(node, "class", true);
        child.matrix = matrixOf(node);
        data.exports.push_back(std::move(child));
    }
}

}  // namespace

std::optional<LibraryData> ManifestParser::parse(std::string_view xml, std::string& error) {
    pugi::xml_document document;
    // The encoding is fixed to UTF-8 instead of being guessed from the first bytes. load_buffer()
    // parses a copy, so the caller's text is left untouched.
    const pugi::xml_parse_result parsed =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        error = std::string("the manifest is not well-formed XML: ") + parsed.description() + " at byte " +
                std::to_string(parsed.offset);
        return std::nullopt;
    }
    try {
        const pugi::xml_node library = document.first_child();
        // The default options leave out an XML declaration and comments, so these may precede
        // <library>; a second top-level element is refused.
        if (!library || library.type() != pugi::node_element || std::string_view(library.name()) != "library" ||
            library.next_sibling()) {
            fail("the manifest is not one <library> element");
        }
        allowOnly(library, {});
        refuseText(library);
        LibraryData data;
        const pugi::xml_node bitmaps = section(library, {}, "bitmaps");
        readBitmaps(bitmaps, data);
        const pugi::xml_node symbols = section(library, bitmaps, "symbols");
        for (const pugi::xml_node& symbol : symbols.children()) {
            if (std::string_view(symbol.name()) != "symbol") fail(where(symbol) + " is not a symbol");
            if (data.symbols.size() == Limits::MAX_SYMBOLS) fail("more symbols than the limit");
            readSymbol(symbol, data);
        }
        const pugi::xml_node root = section(library, symbols, "root");
        readRoot(root, data);
        // section() looks only at the element it is asked for, so anything after the last section
        // has to be caught here.
        if (root.next_sibling()) fail(where(root.next_sibling()) + " follows the root");
        return data;
    } catch (const Malformed& malformed) {
        // Only Malformed is turned into an error text; other exceptions, such as running out of
        // memory, pass on to the caller.
        error = malformed.text;
        return std::nullopt;
    }
}

}  // namespace platform::library

/*
 * Collects bitmaps, symbols and root children and turns them into the bytes of a library file. The
 * add and export calls only store what they are given, in call order; bytes() then encodes the
 * images, has manifest() describe the rest as XML, and joins both in the layout of LibraryFormat.
 * writeFile() puts that result on disk. Content is not checked against the format's rules here.
 * Most optional values are left out when they equal their default, so whoever reads the manifest
 * must assume the same defaults.
 */
#include "platform/library/LibraryWriter.h"

#include <pugixml.hpp>

#include <charconv>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/core/ErrorHook.h"
#include "platform/io/ByteWriter.h"
#include "platform/io/PngCodec.h"
#include "platform/library/LibraryFormat.h"

namespace platform::library {
namespace {

// The shortest text that reads back as the same double.
std::string numberText(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The comparison is exact, so only the default itself is left out: an alpha of 1 writes nothing,
// 0.5 writes alpha="0.5".
void setNumber(pugi::xml_node node, const char* name, double value, double fallback) {
    if (value != fallback) node.append_attribute(name).set_value(numberText(value).c_str());
}

// The fallbacks are the identity matrix, so a plain move by 10 to the right writes just tx="10".
void setMatrix(pugi::xml_node node, const display::Matrix& m) {
    setNumber(node, "a", m.a, 1);
    setNumber(node, "b", m.b, 0);
    setNumber(node, "c", m.c, 0);
    setNumber(node, "d", m.d, 1);
    setNumber(node, "tx", m.tx, 0);
    setNumber(node, "ty", m.ty, 0);
}

// Names may hold quotes or ampersands, as pugixml escapes them when saving.
void setName(pugi::xml_node node, const char* attribute, const std::string& name) {
    node.append_attribute(attribute).set_value(name.c_str());
}

std::string colorText(std::uint32_t color) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(8, '0');
    // Fills the text from its last digit to its first, taking the lowest four bits each time. All
    // eight digits are written, so a zero alpha keeps its place: 0x00FF8000 gives "00ff8000".
    for (int i = 7; i >= 0; --i, color >>= 4) text[static_cast<std::size_t>(i)] = digits[color & 0xF];
    return text;
}

// The kind decides the element and its own attributes; the name and the placements after the
// switch are common to all kinds.
void writeChild(pugi::xml_node symbol, const LibraryWriter::Child& child) {
    using Kind = LibraryWriter::Child::Kind;
    pugi::xml_node node;
    switch (child.kind) {
        case Kind::Bitmap:
            node = symbol.append_child("bitmap");
            setName(node, "ref", child.ref);
            break;
        case Kind::Rectangle:
            node = symbol.append_child("rectangle");
            node.append_attribute("color").set_value(colorText(child.color).c_str());
            node.append_attribute("width").set_value(numberText(child.width).c_str());
            node.append_attribute("height").set_value(numberText(child.height).c_str());
            break;
        case Kind::Symbol:
            node = symbol.append_child("instance");
            setName(node, "class", child.ref);
            break;
    }
    if (!child.name.empty()) setName(node, "name", child.name);
    for (const auto& placement : child.placements) {
        pugi::xml_node place = node.append_child("place");
        // Both ends are written even for a single frame, where they are equal.
        place.append_attribute("first").set_value(placement.firstFrame);
        place.append_attribute("last").set_value(placement.lastFrame);
        setMatrix(place, placement.matrix);
        setNumber(place, "alpha", placement.alpha, 1);
        if (!placement.visible) place.append_attribute("visible").set_value("false");
    }
}

}  // namespace

// Takes the pixels over; they are not encoded until bytes() runs, so an image that cannot be
// encoded shows up only there.
void LibraryWriter::addBitmap(std::string name, io::PixelBuffer image, double resolution, bool smoothing) {
    bitmaps_.push_back({std::move(name), std::move(image), resolution, smoothing});
}

void LibraryWriter::addSymbol(Symbol symbol) { symbols_.push_back(std::move(symbol)); }

// The class name is stored unchecked, so a root child may be exported before its symbol is added.
void LibraryWriter::exportChild(std::string instanceName, std::string className, display::Matrix matrix) {
    exports_.push_back({std::move(instanceName), std::move(className), matrix});
}

std::string LibraryWriter::manifest() const {
    pugi::xml_document document;
    pugi::xml_node library = document.append_child("library");

    pugi::xml_node bitmaps = library.append_child("bitmaps");
    for (std::size_t i = 0; i < bitmaps_.size(); ++i) {
        pugi::xml_node node = bitmaps.append_child("bitmap");
        setName(node, "name", bitmaps_[i].name);
        // A bitmap's image index is its own position, because bytes() writes one PNG per bitmap in
        // this same order. The two loops must stay in step, or bitmaps would show each other's
        // images.
        node.append_attribute("image").set_value(static_cast<unsigned long long>(i));
        setNumber(node, "resolution", bitmaps_[i].resolution, 1);
        if (!bitmaps_[i].smoothing) node.append_attribute("smoothing").set_value("false");
    }

    pugi::xml_node symbols = library.append_child("symbols");
    for (const auto& symbol : symbols_) {
        pugi::xml_node node = symbols.append_child("symbol");
        setName(node, "class", symbol.className);
        node.append_attribute("frames").set_value(symbol.totalFrames);
        // Labels and stops come out in ascending frame order, as their containers are sorted,
        // whatever order they were added in.
        for (const auto& [frame, label] : symbol.labels) {
            pugi::xml_node item = node.append_child("label");
            item.append_attribute("frame").set_value(frame);
            setName(item, "name", label);
        }
        for (const int frame : symbol.stops) node.append_child("stop").append_attribute("frame").set_value(frame);
        // The order of the children is their depth, bottom first, and must be kept.
        for (const auto& child : symbol.children) writeChild(node, child);
    }

    pugi::xml_node root = library.append_child("root");
    for (const auto& child : exports_) {
        pugi::xml_node node = root.append_child("child");
        setName(node, "name", child.instanceName);
        setName(node, "class", child.className);
        setMatrix(node, child.matrix);
    }

    std::ostringstream text;
    document.save(text, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return std::move(text).str();
}

// An empty result means failure. It cannot be mistaken for a library, since even one without
// content has its header and manifest.
std::vector<std::uint8_t> LibraryWriter::bytes() const {
    std::vector<std::vector<std::uint8_t>> pngs;
    pngs.reserve(bitmaps_.size());
    for (const auto& bitmap : bitmaps_) {
        // The images are encoded before anything is put out, so a failure leaves no half-built
        // file behind.
        std::optional<std::vector<std::uint8_t>> png = io::PngCodec::encode(bitmap.image);
        if (!png) {
            core::ErrorHook::report("library writer: cannot encode the image of bitmap \"" + bitmap.name + "\"");
            return {};
        }
        pngs.push_back(std::move(*png));
    }
    const std::string text = manifest();

    io::ByteWriter out;
    out.bytes(LibraryFormat::MAGIC);
    out.u32(LibraryFormat::VERSION);
    // The length is in bytes of UTF-8, not characters, and the reader relies on it to find the
    // image count.
    out.u32(static_cast<std::uint32_t>(text.size()));
    out.text(text);
    out.u32(static_cast<std::uint32_t>(pngs.size()));
    for (const auto& png : pngs) {
        out.u32(static_cast<std::uint32_t>(png.size()));
        out.bytes(png);
    }
    return out.release();
}

bool LibraryWriter::writeFile(const std::filesystem::path& path) const {
    const std::vector<std::uint8_t> content = bytes();
    // The failure was already reported by bytes(). Returning before the file is opened keeps an
    // existing file at that path from being emptied.
    if (content.empty()) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    // Closing flushes what is still buffered, so the state is tested only afterwards: that one
    // test covers a failed open, write or flush.
    file.close();
    if (!file) {
        core::ErrorHook::report("library writer: cannot write " + path.string());
        return false;
    }
    return true;
}

}  // namespace platform::library

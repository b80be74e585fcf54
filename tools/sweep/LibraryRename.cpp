/*
 * Reads a library into memory, replaces a name wherever it stands whole, and builds a new library
 * from the result. The answer is empty when the bytes cannot be read, nothing matched or the
 * writer gives no bytes, so a returned library always holds at least one replacement.
 */
#include "LibraryRename.h"

#include <algorithm>

#include "platform/library/LibraryFormat.h"
#include "platform/library/LibraryReader.h"
#include "platform/library/LibraryWriter.h"

namespace tools::sweep {

using platform::library::LibraryChild;
using platform::library::LibraryData;

namespace {
// Compares the whole text: taking out "Box" leaves "Box_Closed" alone.
bool renamed(std::string& text, std::string_view name, std::string_view to) {
    if (text != name) return false;
    text = to;
    return true;
}
}  // namespace

bool LibraryRename::isLibrary(std::span<const std::uint8_t> bytes) {
    const auto& magic = platform::library::LibraryFormat::MAGIC;
    // The size is checked first, as std::equal would read past the end of shorter input.
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

std::optional<std::vector<std::uint8_t>> LibraryRename::rename(std::span<const std::uint8_t> bytes,
                                                               std::string_view name, std::string_view to) {
    std::string error;
    std::optional<LibraryData> data = platform::library::LibraryReader::read(bytes, "", error);
    if (!data) return std::nullopt;
    bool any = false;
    for (auto& exported : data->exports) {
        // `renamed` stands before `||` so that it still runs once `any` is true.
        any = renamed(exported.name, name, to) || any;
        any = renamed(exported.className, name, to) || any;
    }
    for (auto& symbol : data->symbols) {
        any = renamed(symbol.className, name, to) || any;
        for (auto& child : symbol.children) {
            any = renamed(child.name, name, to) || any;
            // Only a symbol child's `ref` follows the rename; bitmaps keep their names, so
            // references to them must stay.
            if (child.kind == LibraryChild::Kind::Symbol) any = renamed(child.ref, name, to) || any;
        }
    }
    if (!any) return std::nullopt;

    platform::library::LibraryWriter writer;
    for (const auto& bitmap : data->bitmaps) {
        writer.addBitmap(bitmap.name, data->images.at(static_cast<std::size_t>(bitmap.image)), bitmap.resolution,
                         bitmap.smoothing);
    }
    // Moves the symbols out, so `data->symbols` must not be read after this.
    for (auto& symbol : data->symbols) writer.addSymbol(std::move(symbol));
    for (const auto& exported : data->exports) writer.exportChild(exported.name, exported.className, exported.matrix);
    std::vector<std::uint8_t> written = writer.bytes();
    if (written.empty()) return std::nullopt;
    return written;
}

}  // namespace tools::sweep

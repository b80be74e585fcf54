#include "platform/library/LibraryReader.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/DeferredReports.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/WorkerPool.h"
#include "platform/io/ByteReader.h"
#include "platform/io/PngCodec.h"
#include "platform/library/LibraryFormat.h"
#include "platform/library/LibraryValidator.h"
#include "platform/library/ManifestParser.h"

namespace platform::library {
namespace {

using io::ByteReader;

// The size a PNG's header announces, read before the codec allocates anything, so that
// the total over all images can be held to its limit. None when there is no header to
// read: the codec then refuses the image itself.
std::optional<std::int64_t> announcedPixels(std::span<const std::uint8_t> png) {
    static constexpr std::uint8_t header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                              0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    ByteReader reader(png);
    const auto start = reader.bytes(sizeof header);
    const auto width = reader.u32();
    const auto height = reader.u32();
    if (!height || !std::equal(std::begin(header), std::end(header), start->begin())) return std::nullopt;
    // Sides the codec refuses anyway are left to it (and would overflow the product).
    if (*width > io::PngCodec::MAX_SIDE || *height > io::PngCodec::MAX_SIDE) return std::nullopt;
    return std::int64_t{*width} * *height;
}

struct Malformed {
    std::string text;
};

[[noreturn]] void fail(std::string text) { throw Malformed{std::move(text)}; }

LibraryData readOrThrow(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > LibraryFormat::MAX_FILE_BYTES) fail("the file is larger than the limit");
    ByteReader reader(bytes);
    const auto magic = reader.bytes(LibraryFormat::MAGIC.size());
    if (!magic || !std::equal(magic->begin(), magic->end(), LibraryFormat::MAGIC.begin())) {
        fail("not a library file");
    }
    const auto version = reader.u32();
    if (!version) fail("the file ends inside its header");
    if (*version != LibraryFormat::VERSION) fail("version " + std::to_string(*version) + " is not supported");

    const auto manifestLength = reader.u32();
    if (!manifestLength) fail("the file ends inside its header");
    if (*manifestLength > LibraryFormat::MAX_MANIFEST_BYTES) fail("the manifest is larger than the limit");
    const auto manifest = reader.bytes(*manifestLength);
    if (!manifest) fail("the file ends inside the manifest");

    const auto imageCount = reader.u32();
    if (!imageCount) fail("the file ends before the image count");
    if (*imageCount > LibraryFormat::MAX_IMAGES) fail("more images than the limit");
    // Each image needs at least its length: a count the rest cannot hold is refused
    // before anything is reserved for it.
    if (*imageCount > reader.remaining() / 4) fail("the file ends inside the images");
    std::vector<std::span<const std::uint8_t>> pngs;
    pngs.reserve(*imageCount);
    for (std::uint32_t i = 0; i < *imageCount; ++i) {
        const auto length = reader.u32();
        const auto png = reader.bytes(length.value_or(0));
        if (!png) fail("the file ends inside image " + std::to_string(i));
        pngs.push_back(*png);
    }
    if (reader.remaining() != 0) fail(std::to_string(reader.remaining()) + " bytes follow the last image");

    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(manifest->data()), manifest->size());
    std::optional<LibraryData> data = ManifestParser::parse(text, error);
    if (!data) fail(error);

    // The images within the pixel limit, in order; the one that passes it fails the file,
    // unless an image before it is no readable PNG.
    std::int64_t pixels = 0;
    std::size_t withinLimit = 0;
    for (; withinLimit < pngs.size(); ++withinLimit) {
        pixels += announcedPixels(pngs[withinLimit]).value_or(0);
        if (pixels > LibraryFormat::MAX_TOTAL_PIXELS) break;
    }
    // A large library has hundreds of images: they are decoded side by side, each with its
    // reports kept apart and told in the images' order, as one after the other would.
    std::vector<std::optional<io::PixelBuffer>> images(withinLimit);
    std::vector<std::vector<core::ErrorHook::Report>> reports(withinLimit);
    core::WorkerPool::shared().forEach(withinLimit, [&](std::size_t i) {
        const core::DeferredReports kept;
        images[i] = io::PngCodec::decode(pngs[i]);
        reports[i] = kept.taken();
    });
    data->images.reserve(withinLimit);
    for (std::size_t i = 0; i < withinLimit; ++i) {
        core::DeferredReports::replay(reports[i]);
        if (!images[i]) fail("image " + std::to_string(i) + " is no readable PNG");
        data->images.push_back(std::move(*images[i]));
    }
    if (withinLimit < pngs.size()) fail("the images hold more pixels than the limit");

    if (const auto problem = LibraryValidator::problemIn(*data)) fail(*problem);
    return std::move(*data);
}

}  // namespace

std::optional<LibraryData> LibraryReader::read(std::span<const std::uint8_t> bytes, std::string_view source) {
    std::string error;
    return read(bytes, source, error);
}

std::optional<LibraryData> LibraryReader::read(std::span<const std::uint8_t> bytes, std::string_view source,
                                               std::string& error) {
    try {
        return readOrThrow(bytes);
    } catch (const Malformed& malformed) {
        error = malformed.text;
    }
    std::string report = "malformed library";
    if (!source.empty()) report += " " + std::string(source);
    core::ErrorHook::report(report + ": " + error);
    return std::nullopt;
}

}  // namespace platform::library

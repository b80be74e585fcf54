/*
 * Converts between PNG data and PixelBuffer images with libpng, working in memory: the file
 * functions only add reading or writing the bytes around decode and encode. One PngIo on the
 * caller's stack serves as both libpng's error pointer and its I/O pointer, so the callbacks find
 * the input, the output and the message buffer through it. libpng is driven in short helper
 * functions that each set their own jump target and answer false after an error; the caller then
 * reports the message left in PngIo. Pixels pass through fromRgba on the way in and toRgba on the
 * way out, because PNG stores colour that is not multiplied by alpha.
 */
#include "platform/io/PngCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/core/ErrorHook.h"
#include "platform/io/FileStore.h"

namespace platform::io {
namespace {

// libpng leaves a failing call through longjmp. Every function below that calls setjmp
// owns no object with a destructor between the setjmp and the libpng calls, so the jump
// skips nothing that needs cleaning up.
struct PngIo {
    // The input is borrowed, not copied, so it must outlive the libpng calls.
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    // Stays at or below size: readBytes checks the count before it moves on.
    std::size_t position = 0;
    std::vector<std::uint8_t>* output = nullptr;
    bool outOfMemory = false;
    // Filled by onError and read after the jump; an array, so that no destructor is involved.
    char message[200] = {};
};

// Works only after png_set_read_fn or png_set_write_fn has handed over the pointer; onError uses
// the error pointer instead, since an error can come before that.
PngIo& ioOf(png_structp png) { return *static_cast<PngIo*>(png_get_io_ptr(png)); }

// libpng requires that an error handler does not return, hence the jump. The text is copied first,
// since the buffer it lies in may be gone after the jump; anything beyond 199 characters is cut.
void onError(png_structp png, png_const_charp text) {
    auto* io = static_cast<PngIo*>(png_get_error_ptr(png));
    std::snprintf(io->message, sizeof io->message, "%s", text != nullptr ? text : "unknown error");
    png_longjmp(png, 1);
}

// Warnings are dropped and the work goes on; without a handler of its own libpng would print them
// to stderr.
void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep out, png_size_t count) {
    PngIo& io = ioOf(png);
    // Compared with what is left rather than as position + count, which could wrap around for a
    // huge count.
    if (count > io.size - io.position) png_error(png, "the data ends too early");
    std::memcpy(out, io.data + io.position, count);
    io.position += count;
}

// Appends to the output vector. A C++ exception must not travel through libpng's C frames, so a
// failed allocation is turned into a libpng error here.
void writeBytes(png_structp png, png_bytep in, png_size_t count) {
    PngIo& io = ioOf(png);
    try {
        io.output->insert(io.output->end(), in, in + count);
    } catch (...) {
        io.outOfMemory = true;
        png_error(png, "out of memory");
    }
}

// Nothing is held back, as writeBytes appends at once. The function is still passed, because
// libpng would replace a null one by its default, which takes the I/O pointer for a FILE.
void flushBytes(png_structp) {}

// Reads the header and sets up 8-bit RGBA output; answers false on a libpng error.
bool readHeader(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height) {
    // The jump target is valid only while the function that set it is running, so each helper sets
    // it anew.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, png_get_error_ptr(png), readBytes);
    // A side over the limit already fails inside png_read_info and is reported as a bad header;
    // the pixel count is left to sizeAllowed. The next call caps at 64 MiB what one chunk may make
    // libpng allocate.
    png_set_user_limits(png, PngCodec::MAX_SIDE, PngCodec::MAX_SIDE);
    png_set_chunk_malloc_max(png, 64u << 20);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    // The type as stored in the file, asked before the transformations below are set up. Gray with
    // tRNS still counts as gray here and so becomes RGB too.
    const int colorType = png_get_color_type(png, info);
    png_set_expand(png);  // palette to RGB, low gray depths to 8 bits, tRNS to alpha
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Adds an opaque alpha only where there is none yet: RGB 10 20 30 becomes 10 20 30 FF, while
    // alpha from the file or from tRNS stays.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Must follow all the transformation calls: it makes png_get_rowbytes, which decode relies on,
    // give the length of the converted rows.
    png_read_update_info(png, info);
    return true;
}

// Needs one pointer per image row, each to rowBytes writable bytes. Interlaced images are put
// together in these rows over several passes.
bool readRows(png_structp png, png_infop info, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    // Reads on to the end chunk, so data cut off after the last pixel still fails.
    png_read_end(png, info);
    return true;
}

// The rows hold plain RGBA with 4 bytes per pixel, matching the 8-bit RGB_ALPHA header set here;
// libpng takes the row length from that header.
bool writeImage(png_structp png, png_infop info, int width, int height, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, png_get_error_ptr(png), writeBytes, flushBytes);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

// Built with shifts, so the result does not depend on the machine's byte order. Bytes 200, 100, 50
// with alpha 128 give 100, 50, 25, that is 0x80643219.
std::uint32_t fromRgba(const std::uint8_t* rgba) {
    return PixelBuffer::premultiply(static_cast<std::uint32_t>(rgba[3]) << 24 |
                                    static_cast<std::uint32_t>(rgba[0]) << 16 |
                                    static_cast<std::uint32_t>(rgba[1]) << 8 | rgba[2]);
}

// The way back can lose a little to rounding: 0x80643219 gives 199, 100, 50 with alpha 128, where
// 200 went in.
void toRgba(std::uint32_t pixel, std::uint8_t* rgba) {
    const std::uint32_t argb = PixelBuffer::unpremultiply(pixel);
    rgba[0] = static_cast<std::uint8_t>(argb >> 16);
    rgba[1] = static_cast<std::uint8_t>(argb >> 8);
    rgba[2] = static_cast<std::uint8_t>(argb);
    rgba[3] = static_cast<std::uint8_t>(argb >> 24);
}

// Both limits matter: 4096x4096 has allowed sides but is one pixel over MAX_PIXELS, while
// 4095x4097 just fits. The 64-bit product cannot overflow, as the sides are checked first.
bool sizeAllowed(std::int64_t width, std::int64_t height) {
    return width >= 1 && height >= 1 && width <= PngCodec::MAX_SIDE && height <= PngCodec::MAX_SIDE &&
           width * height <= PngCodec::MAX_PIXELS;
}

}  // namespace

std::optional<PixelBuffer> PngCodec::decode(std::span<const std::uint8_t> bytes) {
    // Only looks at the signature; libpng reads these 8 bytes again, so position stays 0.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        core::ErrorHook::report("PNG: not a PNG image");
        return std::nullopt;
    }
    PngIo io;
    io.data = bytes.data();
    io.size = bytes.size();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &io, onError, onWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Covers both failures, as info is also null when png is; the destroy call accepts a null png.
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        core::ErrorHook::report("PNG: out of memory");
        return std::nullopt;
    }
    // Frees the libpng structures on every return below, after a failed helper as well as after
    // success.
    struct Cleanup {
        png_structp& png;
        png_infop& info;
        ~Cleanup() { png_destroy_read_struct(&png, &info, nullptr); }
    } cleanup{png, info};

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!readHeader(png, info, width, height)) {
        core::ErrorHook::report(std::string("PNG: bad header: ") + io.message);
        return std::nullopt;
    }
    if (!sizeAllowed(width, height)) {
        core::ErrorHook::report("PNG: image of " + std::to_string(width) + "x" + std::to_string(height) +
                                " pixels is larger than a bitmap may be");
        return std::nullopt;
    }
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    // The rows lie in the pixel vector without gaps, so a row must be exactly 4 bytes per pixel; a
    // longer one would run past the buffer.
    if (rowBytes != static_cast<std::size_t>(width) * 4) {
        core::ErrorHook::report("PNG: unsupported pixel layout");
        return std::nullopt;
    }
    // The rows are read straight into the image's own pixels and converted where they
    // lie (each pixel's four bytes are read before its word is written): a large image
    // costs one buffer, not two.
    PixelBuffer image(static_cast<int>(width), static_cast<int>(height));
    auto* const bytesOfImage = reinterpret_cast<std::uint8_t*>(image.pixels.data());
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = bytesOfImage + y * rowBytes;
    if (!readRows(png, info, rows.data())) {
        core::ErrorHook::report(std::string("PNG: bad image data: ") + io.message);
        return std::nullopt;
    }
    // Until this loop has passed a pixel, its word holds raw R, G, B, A bytes and not a usable
    // colour.
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        std::uint8_t rgba[4];
        std::memcpy(rgba, bytesOfImage + i * 4, sizeof rgba);
        image.pixels[i] = fromRgba(rgba);
    }
    return image;
}

std::optional<PixelBuffer> PngCodec::readFile(const std::filesystem::path& path) {
    FileStore::FileError error;
    const std::optional<std::vector<std::uint8_t>> bytes =
        FileStore::readBytes(path, FileStore::DEFAULT_MAX_BYTES, &error);
    if (!bytes) {
        core::ErrorHook::report("PNG: cannot open " + path.string() + ": " + std::to_string(error.number) + " " +
                                error.message);
        return std::nullopt;
    }
    std::optional<PixelBuffer> image = decode(*bytes);
    // A second report: decode has given the reason but does not know the path.
    if (!image) core::ErrorHook::report("PNG: no image read from " + path.string());
    return image;
}

std::optional<std::vector<std::uint8_t>> PngCodec::encode(const PixelBuffer& image) {
    // The fields are public, so the pixel count may disagree with the sides; the row pointers
    // below are laid out from the sides and need the two to match.
    if (!sizeAllowed(image.width, image.height) ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        core::ErrorHook::report("PNG: cannot encode an image of " + std::to_string(image.width) + "x" +
                                std::to_string(image.height) + " pixels");
        return std::nullopt;
    }
    // Encoding uses a second buffer, because the image is const and cannot be converted in place.
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> rgba(rowBytes * static_cast<std::size_t>(image.height));
    for (std::size_t i = 0; i < image.pixels.size(); ++i) toRgba(image.pixels[i], &rgba[i * 4]);
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = rgba.data() + y * rowBytes;

    std::vector<std::uint8_t> output;
    PngIo io;
    io.output = &output;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, onError, onWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        core::ErrorHook::report("PNG: out of memory");
        return std::nullopt;
    }
    // No return may come between creating the structures and destroying them below, as no guard
    // object frees them here.
    const bool written = writeImage(png, info, image.width, image.height, rows.data());
    png_destroy_write_struct(&png, &info);
    if (!written) {
        core::ErrorHook::report(std::string("PNG: cannot encode: ") + io.message);
        return std::nullopt;
    }
    return output;
}

bool PngCodec::writeFile(const std::filesystem::path& path, const PixelBuffer& image) {
    // Encoded before the file is opened, since opening empties it: an image that cannot be encoded
    // leaves an existing file untouched.
    const std::optional<std::vector<std::uint8_t>> bytes = encode(image);
    if (!bytes) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    // Closed before the check, so that a failure while writing out the buffered bytes is noticed
    // too.
    out.close();
    if (!out) {
        core::ErrorHook::report("PNG: cannot write " + path.string());
        return false;
    }
    return true;
}

}  // namespace platform::io

#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/core/DecodedFileStore.h"
#include "platform/io/FileStamp.h"
#include "platform/library/LibraryData.h"

namespace platform::library {

// Library files decoded once in a run and kept (see core::DecodedFileStore; what counts
// is the images' pixels). A library changes its pixels, so every load takes a copy of the
// kept decoding, and a decoding ahead of the file's load makes that copy too, for the
// load to take over without copying at its tick.
class DecodedLibraries {
public:
    using Decode = std::function<std::shared_ptr<LibraryData>()>;

    explicit DecodedLibraries(std::size_t capacityBytes);

    // The platform's store (80 MiB of pixels); emptied when the platform's state is reset.
    static DecodedLibraries& shared();

    // The kept decoding of the file, or `decode`'s; null when it failed.
    std::shared_ptr<const LibraryData> obtain(const std::filesystem::path& path, const Decode& decode);
    // The file's content for a load to take over: what a decoding ahead made for it, or a
    // copy of the kept decoding, or `decode`'s; null when it failed.
    std::shared_ptr<LibraryData> obtainForLoad(const std::filesystem::path& path, const Decode& decode);
    // Decodes the file ahead of its load, with the load's copy where the store has room.
    void decodeAhead(const std::filesystem::path& path, const Decode& decode);
    // What a decoding ahead made for the file's load, taken away; null when there is none.
    std::shared_ptr<LibraryData> takeLoadCopy(const std::filesystem::path& path);

    // A copy of a kept decoding for a load to change, its images copied side by side (a
    // large library's pixels take long to copy, most of it the copy's fresh pages).
    static LibraryData copyOf(const LibraryData& data);

    // Whether a finished decoding of the file as it is now is held.
    bool holds(const std::filesystem::path& path) const;
    // Whether a decoding ahead left the file's load its content, ready to take; asking is
    // no load (takeLoadCopy is), so it changes nothing the store keeps.
    bool holdsLoadCopy(const std::filesystem::path& path) const;
    std::size_t keptBytes() const;
    std::size_t capacity() const;
    void clear();

private:
    static std::size_t pixelBytes(const LibraryData& data);
    static std::shared_ptr<LibraryData> copied(const LibraryData& data);

    core::DecodedFileStore<LibraryData, io::FileStamp> store_;
};

}  // namespace platform::library

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/io/FileStamp.h"
#include "platform/library/LibraryData.h"

namespace platform::library {

// Library files decoded once in a run and kept, so that a screen visited again (or one
// whose files were decoded ahead, while the screen before it played) does not wait for
// its pictures to be inflated once more. A kept file is used while its size, time and
// inode stay the same; the least recently used go first once the pixels kept pass the
// store's capacity. A file decoded ahead of its load is the last to go until a load has
// taken it: else a large one (the title's) could push out another decoded ahead of it, or
// be pushed out itself, before its screen comes. Only files that decoded whole are kept:
// a faulty one is read again at every load, so its reports come every time. Safe to use
// from any thread.
class DecodedLibraries {
public:
    using Decode = std::function<std::shared_ptr<const LibraryData>()>;

    explicit DecodedLibraries(std::size_t capacityBytes);

    // The platform's store (128 MiB of pixels); emptied when the platform's state is reset.
    static DecodedLibraries& shared();

    // The kept decoding of the file, or `decode`'s (kept when it gives one). When another
    // thread is decoding the same file, this one waits for it; null when the file cannot
    // be looked at or the decoding failed.
    std::shared_ptr<const LibraryData> obtain(const std::filesystem::path& path, const Decode& decode);
    // obtain() ahead of the file's load, which then finds the decoding kept and also a
    // copy of it made here, its own to take over (a library changes its pixels; the kept
    // decoding stays whole for the loads after it).
    void decodeAhead(const std::filesystem::path& path, const Decode& decode);
    // The copy a decoding ahead made for the file's next load; null when there is none.
    std::shared_ptr<LibraryData> takeLoadCopy(const std::filesystem::path& path);

    // A copy of a kept decoding for a load to change, its images copied side by side (a
    // large library's pixels take long to copy, most of it the copy's fresh pages).
    static LibraryData copyOf(const LibraryData& data);

    // Whether a finished decoding of the file as it is now is kept. Unlike obtain, it
    // takes no part in a decoding (tests wait on it for a worker).
    bool holds(const std::filesystem::path& file) const;
    std::size_t keptBytes() const;
    void clear();

private:
    using Stamp = io::FileStamp;
    struct Entry {
        Stamp stamp;
        std::shared_future<std::shared_ptr<const LibraryData>> data;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
        // Which decoding fills it: one that finds its entry cleared or replaced keeps nothing.
        std::uint64_t decoding = 0;
        // Decoded ahead, and no load has taken it since.
        bool awaitsLoad = false;
        // What the awaited load takes over; not counted in the capacity, as it is not kept.
        std::shared_ptr<LibraryData> loadCopy;
    };

    std::shared_ptr<const LibraryData> obtain(const std::filesystem::path& path, const Decode& decode, bool ahead);
    // One file under one name, however the caller spelt it.
    static std::filesystem::path canonicalOf(const std::filesystem::path& file);
    static std::size_t pixelBytes(const LibraryData& data);
    // With the lock held.
    void evictOver(const std::filesystem::path& keep);
    // The least recently used kept entry but `keep`, among those awaiting a load or not.
    std::map<std::filesystem::path, Entry>::iterator oldest(const std::filesystem::path& keep, bool awaitingLoad);

    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::map<std::filesystem::path, Entry> entries_;
    std::size_t kept_ = 0;
    std::uint64_t uses_ = 0;
};

}  // namespace platform::library

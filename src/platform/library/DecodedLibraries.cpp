#include "platform/library/DecodedLibraries.h"

#include <sys/stat.h>

#include <utility>

#include "platform/core/Singletons.h"

namespace platform::library {
namespace {
constexpr std::size_t SHARED_CAPACITY_BYTES = std::size_t{64} << 20;

// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons = core::Singletons::atReset([] { DecodedLibraries::shared().clear(); });
}  // namespace

bool DecodedLibraries::Stamp::operator==(const Stamp& other) const {
    return size == other.size && inode == other.inode && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
}

DecodedLibraries::DecodedLibraries(std::size_t capacityBytes) : capacity_(capacityBytes) {}

DecodedLibraries& DecodedLibraries::shared() {
    // Never destroyed: a worker may still be decoding into it while statics go at exit.
    static DecodedLibraries* const store = new DecodedLibraries(SHARED_CAPACITY_BYTES);
    return *store;
}

std::optional<DecodedLibraries::Stamp> DecodedLibraries::stampOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return Stamp{static_cast<std::uintmax_t>(info.st_size), static_cast<std::uintmax_t>(info.st_ino), info.st_mtim};
}

std::size_t DecodedLibraries::pixelBytes(const LibraryData& data) {
    std::size_t bytes = 0;
    for (const auto& image : data.images) bytes += image.pixels.size() * sizeof(image.pixels[0]);
    return bytes;
}

std::shared_ptr<const LibraryData> DecodedLibraries::obtain(const std::filesystem::path& file, const Decode& decode) {
    // One file under one name, however the caller spelt it.
    std::error_code error;
    std::filesystem::path path = std::filesystem::weakly_canonical(file, error);
    if (error) path = file.lexically_normal();
    const std::optional<Stamp> stamp = stampOf(path);
    if (!stamp) return decode();
    std::promise<std::shared_ptr<const LibraryData>> promise;
    std::uint64_t mine = 0;
    std::unique_lock lock(mutex_);
    const auto found = entries_.find(path);
    if (found != entries_.end() && found->second.stamp == *stamp) {
        found->second.lastUse = ++uses_;
        const auto theirs = found->second.data;
        lock.unlock();
        // The thread decoding the file is running, so this wait ends.
        if (std::shared_ptr<const LibraryData> data = theirs.get()) return data;
    } else {
        if (found != entries_.end()) {
            kept_ -= found->second.bytes;
            entries_.erase(found);
        }
        mine = ++uses_;
        entries_[path] = Entry{*stamp, promise.get_future().share(), 0, mine, mine};
        lock.unlock();
    }
    // Failed in the other thread: decoded here, so that this caller hears why.
    if (mine == 0) return decode();

    std::shared_ptr<const LibraryData> data;
    try {
        data = decode();
    } catch (...) {
        promise.set_value(nullptr);
        lock.lock();
        const auto failed = entries_.find(path);
        if (failed != entries_.end() && failed->second.decoding == mine) entries_.erase(failed);
        throw;
    }
    promise.set_value(data);
    lock.lock();
    const auto decoded = entries_.find(path);
    // Cleared or replaced meanwhile: this decoding is not kept.
    if (decoded == entries_.end() || decoded->second.decoding != mine) return data;
    if (!data) {
        entries_.erase(decoded);
        return data;
    }
    decoded->second.bytes = pixelBytes(*data);
    kept_ += decoded->second.bytes;
    evictOver(path);
    return data;
}

void DecodedLibraries::evictOver(const std::filesystem::path& keep) {
    while (kept_ > capacity_) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            // Entries still decoding count nothing yet and stay.
            if (it->second.bytes == 0 || it->first == keep) continue;
            if (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
        }
        if (oldest == entries_.end()) break;
        kept_ -= oldest->second.bytes;
        entries_.erase(oldest);
    }
}

std::size_t DecodedLibraries::keptBytes() const {
    const std::scoped_lock lock(mutex_);
    return kept_;
}

void DecodedLibraries::clear() {
    const std::scoped_lock lock(mutex_);
    entries_.clear();
    kept_ = 0;
}

}  // namespace platform::library

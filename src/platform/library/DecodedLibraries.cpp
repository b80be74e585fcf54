#include "platform/library/DecodedLibraries.h"

#include <utility>

#include "platform/core/Singletons.h"
#include "platform/core/WorkerPool.h"

namespace platform::library {
namespace {
// The title's library alone is 60 MiB: the store holds it beside the menu's and a place's.
constexpr std::size_t SHARED_CAPACITY_BYTES = std::size_t{128} << 20;

// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons = core::Singletons::atReset([] { DecodedLibraries::shared().clear(); });
}  // namespace

DecodedLibraries::DecodedLibraries(std::size_t capacityBytes) : capacity_(capacityBytes) {}

DecodedLibraries& DecodedLibraries::shared() {
    // Never destroyed: a worker may still be decoding into it while statics go at exit.
    static DecodedLibraries* const store = new DecodedLibraries(SHARED_CAPACITY_BYTES);
    return *store;
}

std::size_t DecodedLibraries::pixelBytes(const LibraryData& data) {
    std::size_t bytes = 0;
    for (const auto& image : data.images) bytes += image.pixels.size() * sizeof(image.pixels[0]);
    return bytes;
}

std::filesystem::path DecodedLibraries::canonicalOf(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::weakly_canonical(file, error);
    return error ? file.lexically_normal() : path;
}

std::shared_ptr<const LibraryData> DecodedLibraries::obtain(const std::filesystem::path& file, const Decode& decode) {
    return obtain(file, decode, false);
}

void DecodedLibraries::decodeAhead(const std::filesystem::path& file, const Decode& decode) {
    const std::shared_ptr<const LibraryData> data = obtain(file, decode, true);
    if (!data) return;
    const std::filesystem::path path = canonicalOf(file);
    // Whether the entry still holds this decoding, awaiting its load without a copy. An
    // entry with bytes has finished decoding: its value is there to compare.
    const auto awaitsCopy = [&](const auto& found) {
        return found != entries_.end() && found->second.awaitsLoad && !found->second.loadCopy &&
               found->second.bytes != 0 && found->second.data.get() == data;
    };
    {
        const std::scoped_lock lock(mutex_);
        if (!awaitsCopy(entries_.find(path))) return;
    }
    auto copy = std::make_shared<LibraryData>(copyOf(*data));
    const std::scoped_lock lock(mutex_);
    const auto found = entries_.find(path);
    if (awaitsCopy(found)) found->second.loadCopy = std::move(copy);
}

LibraryData DecodedLibraries::copyOf(const LibraryData& data) {
    LibraryData copy{data.bitmaps, data.symbols, data.exports, {}};
    copy.images.resize(data.images.size());
    core::WorkerPool::shared().forEach(data.images.size(), [&](std::size_t i) { copy.images[i] = data.images[i]; });
    return copy;
}

std::shared_ptr<LibraryData> DecodedLibraries::takeLoadCopy(const std::filesystem::path& file) {
    const std::filesystem::path path = canonicalOf(file);
    const std::optional<Stamp> stamp = Stamp::of(path);
    if (!stamp) return nullptr;
    const std::scoped_lock lock(mutex_);
    const auto found = entries_.find(path);
    if (found == entries_.end() || !(found->second.stamp == *stamp) || !found->second.loadCopy) return nullptr;
    found->second.lastUse = ++uses_;
    found->second.awaitsLoad = false;
    return std::exchange(found->second.loadCopy, nullptr);
}

std::shared_ptr<const LibraryData> DecodedLibraries::obtain(const std::filesystem::path& file, const Decode& decode,
                                                            bool ahead) {
    const std::filesystem::path path = canonicalOf(file);
    const std::optional<Stamp> stamp = Stamp::of(path);
    if (!stamp) return decode();
    std::promise<std::shared_ptr<const LibraryData>> promise;
    std::uint64_t mine = 0;
    std::unique_lock lock(mutex_);
    const auto found = entries_.find(path);
    if (found != entries_.end() && found->second.stamp == *stamp) {
        found->second.lastUse = ++uses_;
        found->second.awaitsLoad = ahead;
        // A load that comes while the copy for it is being made copies for itself.
        if (!ahead) found->second.loadCopy = nullptr;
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
        entries_[path] = Entry{*stamp, promise.get_future().share(), 0, mine, mine, ahead, nullptr};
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
        auto going = oldest(keep, false);
        if (going == entries_.end()) going = oldest(keep, true);
        if (going == entries_.end()) break;
        kept_ -= going->second.bytes;
        entries_.erase(going);
    }
}

std::map<std::filesystem::path, DecodedLibraries::Entry>::iterator DecodedLibraries::oldest(
    const std::filesystem::path& keep, bool awaitingLoad) {
    auto found = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        // Entries still decoding count nothing yet and stay.
        if (it->second.bytes == 0 || it->first == keep || it->second.awaitsLoad != awaitingLoad) continue;
        if (found == entries_.end() || it->second.lastUse < found->second.lastUse) found = it;
    }
    return found;
}

bool DecodedLibraries::holds(const std::filesystem::path& file) const {
    const std::filesystem::path path = canonicalOf(file);
    const std::optional<Stamp> stamp = Stamp::of(path);
    if (!stamp) return false;
    const std::scoped_lock lock(mutex_);
    const auto found = entries_.find(path);
    return found != entries_.end() && found->second.stamp == *stamp && found->second.bytes != 0;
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

#include "platform/media/DecodedSounds.h"

#include <optional>
#include <utility>

#include "platform/core/Singletons.h"
#include "platform/media/PcmData.h"

namespace platform::media {
namespace {
// The menu's music and clips come to a few MiB: the store holds them beside a place's.
constexpr std::size_t SHARED_CAPACITY_BYTES = std::size_t{32} << 20;

// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons = core::Singletons::atReset([] { DecodedSounds::shared().clear(); });
}  // namespace

DecodedSounds::DecodedSounds(std::size_t capacityBytes) : capacity_(capacityBytes) {}

DecodedSounds& DecodedSounds::shared() {
    // Never destroyed: a worker may still be decoding into it while statics go at exit.
    static DecodedSounds* const store = new DecodedSounds(SHARED_CAPACITY_BYTES);
    return *store;
}

Mp3Decoder::Result DecodedSounds::obtain(const std::filesystem::path& path, const Decode& decode) {
    const std::optional<io::FileStamp> stamp = io::FileStamp::of(path);
    if (!stamp) return decode();
    std::promise<std::shared_ptr<const PcmData>> promise;
    std::uint64_t mine = 0;
    std::unique_lock lock(mutex_);
    const auto found = entries_.find(path);
    if (found != entries_.end() && found->second.stamp == *stamp) {
        found->second.lastUse = ++uses_;
        const auto theirs = found->second.pcm;
        lock.unlock();
        // The thread decoding the file is running, so this wait ends.
        if (std::shared_ptr<const PcmData> pcm = theirs.get()) return {std::move(pcm), {}};
        // Failed in the other thread: decoded here, so that this caller hears why.
        return decode();
    }
    if (found != entries_.end()) {
        kept_ -= found->second.bytes;
        entries_.erase(found);
    }
    mine = ++uses_;
    entries_[path] = Entry{*stamp, promise.get_future().share(), 0, mine, mine};
    lock.unlock();

    Mp3Decoder::Result result;
    try {
        result = decode();
    } catch (...) {
        promise.set_value(nullptr);
        lock.lock();
        const auto failed = entries_.find(path);
        if (failed != entries_.end() && failed->second.decoding == mine) entries_.erase(failed);
        throw;
    }
    promise.set_value(result.pcm);
    lock.lock();
    const auto decoded = entries_.find(path);
    // Cleared or replaced meanwhile: this decoding is not kept.
    if (decoded == entries_.end() || decoded->second.decoding != mine) return result;
    if (!result.pcm) {
        entries_.erase(decoded);
        return result;
    }
    decoded->second.bytes = result.pcm->samples().size_bytes();
    kept_ += decoded->second.bytes;
    evictOver(path);
    return result;
}

void DecodedSounds::evictOver(const std::filesystem::path& keep) {
    while (kept_ > capacity_) {
        auto going = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            // Entries still decoding count nothing yet and stay.
            if (it->second.bytes == 0 || it->first == keep) continue;
            if (going == entries_.end() || it->second.lastUse < going->second.lastUse) going = it;
        }
        if (going == entries_.end()) break;
        kept_ -= going->second.bytes;
        entries_.erase(going);
    }
}

bool DecodedSounds::holds(const std::filesystem::path& path) const {
    const std::scoped_lock lock(mutex_);
    return entries_.contains(path);
}

std::size_t DecodedSounds::keptBytes() const {
    const std::scoped_lock lock(mutex_);
    return kept_;
}

void DecodedSounds::clear() {
    const std::scoped_lock lock(mutex_);
    entries_.clear();
    kept_ = 0;
}

}  // namespace platform::media

#include "platform/media/DecodedSounds.h"

#include <memory>
#include <utility>

#include "platform/core/Singletons.h"
#include "platform/core/WorkerPool.h"

namespace platform::media {
namespace {
// The menu's music and clips come to a few MiB: the store holds them beside a place's.
constexpr std::size_t SHARED_CAPACITY_BYTES = std::size_t{32} << 20;

// A test starts from what a fresh process has.
// The jobs that fill the store are settled first: one under way would put its decoding
// into the emptied store.
[[maybe_unused]] const bool resetWithSingletons = core::Singletons::atReset([] {
    core::WorkerPool::settleShared();
    DecodedSounds::shared().clear();
});
}  // namespace

DecodedSounds::DecodedSounds(std::size_t capacityBytes) : store_(capacityBytes, &sampleBytes) {}

DecodedSounds& DecodedSounds::shared() {
    // Never destroyed: a worker may still be decoding into it while statics go at exit.
    static DecodedSounds* const store = new DecodedSounds(SHARED_CAPACITY_BYTES);
    return *store;
}

std::size_t DecodedSounds::sampleBytes(const PcmData& pcm) { return pcm.samples().size_bytes(); }

Mp3Decoder::Result DecodedSounds::obtain(const std::filesystem::path& path, const Decode& decode) {
    // Why the decoding here failed, when it did.
    Mp3Decoder::Result failed;
    std::shared_ptr<const PcmData> pcm = store_.obtain(path, [&] {
        Mp3Decoder::Result result = decode();
        if (result.pcm == nullptr) failed = std::move(result);
        return std::move(result.pcm);
    });
    if (pcm == nullptr) return failed;
    return {std::move(pcm), {}};
}

bool DecodedSounds::holds(const std::filesystem::path& path) const { return store_.holds(path); }

std::size_t DecodedSounds::keptBytes() const { return store_.keptBytes(); }

void DecodedSounds::clear() { store_.clear(); }

}  // namespace platform::media

#include "platform/library/DecodedLibraries.h"

#include "platform/core/Singletons.h"
#include "platform/core/WorkerPool.h"

namespace platform::library {
namespace {
// The title's library alone is 60 MiB: the store holds it, waiting for its load, beside the
// menu's and a place's (with no room for a copy of it, the load takes it over).
constexpr std::size_t SHARED_CAPACITY_BYTES = std::size_t{80} << 20;

// A test starts from what a fresh process has.
// The jobs that fill the store are settled first: one under way would put its decoding
// into the emptied store.
[[maybe_unused]] const bool resetWithSingletons = core::Singletons::atReset([] {
    core::WorkerPool::settleShared();
    DecodedLibraries::shared().clear();
});
}  // namespace

DecodedLibraries::DecodedLibraries(std::size_t capacityBytes) : store_(capacityBytes, &pixelBytes, &copied) {}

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

std::shared_ptr<LibraryData> DecodedLibraries::copied(const LibraryData& data) {
    return std::make_shared<LibraryData>(copyOf(data));
}

std::shared_ptr<const LibraryData> DecodedLibraries::obtain(const std::filesystem::path& path, const Decode& decode) {
    return store_.obtain(path, decode);
}

std::shared_ptr<LibraryData> DecodedLibraries::obtainForLoad(const std::filesystem::path& path, const Decode& decode) {
    return store_.obtainOwn(path, decode);
}

void DecodedLibraries::decodeAhead(const std::filesystem::path& path, const Decode& decode) {
    store_.obtainAhead(path, decode);
}

std::shared_ptr<LibraryData> DecodedLibraries::takeLoadCopy(const std::filesystem::path& path) {
    return store_.takeSpare(path);
}

LibraryData DecodedLibraries::copyOf(const LibraryData& data) {
    LibraryData copy{data.bitmaps, data.symbols, data.exports, {}};
    copy.images.resize(data.images.size());
    core::WorkerPool::shared().forEach(data.images.size(), [&](std::size_t i) { copy.images[i] = data.images[i]; });
    return copy;
}

bool DecodedLibraries::holds(const std::filesystem::path& path) const { return store_.holds(path); }

bool DecodedLibraries::holdsLoadCopy(const std::filesystem::path& path) const { return store_.holdsSpare(path); }

std::size_t DecodedLibraries::keptBytes() const { return store_.keptBytes(); }

std::size_t DecodedLibraries::capacity() const { return store_.capacity(); }

void DecodedLibraries::clear() { store_.clear(); }

}  // namespace platform::library

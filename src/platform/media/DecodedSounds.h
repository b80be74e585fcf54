#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>

#include "platform/io/FileStamp.h"
#include "platform/media/Mp3Decoder.h"

namespace platform::media {

class PcmData;

// Sound files decoded once in a run and kept, so that a screen visited again (or one whose
// sounds were decoded ahead, while the screen before it played) does not wait for its
// MP3s to be decoded once more. The samples never change: every load of a file shares
// them. A kept file is used while its size, time and inode stay the same; the least
// recently used go first once the samples kept pass the store's capacity. A file that
// fails to decode is never kept, so its reason comes at every load. Safe to use from any
// thread.
class DecodedSounds {
public:
    using Decode = std::function<Mp3Decoder::Result()>;

    explicit DecodedSounds(std::size_t capacityBytes);

    // The platform's store (32 MiB of samples); emptied when the platform's state is reset.
    static DecodedSounds& shared();

    // The kept decoding of the file, or `decode`'s (kept when it gives samples). When
    // another thread is decoding the same file, this one waits for it.
    Mp3Decoder::Result obtain(const std::filesystem::path& path, const Decode& decode);

    // Whether the file is kept or being decoded (under the name it was asked by).
    bool holds(const std::filesystem::path& path) const;
    std::size_t keptBytes() const;
    void clear();

private:
    struct Entry {
        io::FileStamp stamp;
        std::shared_future<std::shared_ptr<const PcmData>> pcm;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
        // Which decoding fills it: one that finds its entry cleared or replaced keeps nothing.
        std::uint64_t decoding = 0;
    };

    // With the lock held.
    void evictOver(const std::filesystem::path& keep);

    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::map<std::filesystem::path, Entry> entries_;
    std::size_t kept_ = 0;
    std::uint64_t uses_ = 0;
};

}  // namespace platform::media

#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>

#include "platform/core/DecodedFileStore.h"
#include "platform/io/FileStamp.h"
#include "platform/media/Mp3Decoder.h"
#include "platform/media/PcmData.h"

namespace platform::media {

// Sound files decoded once in a run and kept (see core::DecodedFileStore; its bytes are
// the samples'). The samples never change: every load of a file shares them.
class DecodedSounds {
public:
    using Decode = std::function<Mp3Decoder::Result()>;

    explicit DecodedSounds(std::size_t capacityBytes);

    // The platform's store (32 MiB of samples); emptied when the platform's state is reset.
    static DecodedSounds& shared();

    // The kept decoding of the file, or `decode`'s (kept when it gives samples). When
    // another thread is decoding the same file, this one waits for it.
    Mp3Decoder::Result obtain(const std::filesystem::path& path, const Decode& decode);

    bool holds(const std::filesystem::path& path) const;
    std::size_t keptBytes() const;
    void clear();

private:
    static std::size_t sampleBytes(const PcmData& pcm);

    core::DecodedFileStore<const PcmData, io::FileStamp> store_;
};

}  // namespace platform::media

#include "platform/media/Mp3Decoder.h"

#include <mpg123.h>

#include <sys/types.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace platform::media {
namespace {

// mpg123 keeps process-wide tables that must be set up once before the first handle;
// a function-local static makes that once and thread-safe.
bool libraryReady() {
    static const bool ready = mpg123_init() == MPG123_OK;
    return ready;
}

// The whole file in memory, read by mpg123 through its replaceable reader so that it
// can seek (to the end for the stream's length, back for the gapless tag).
struct MemoryStream {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

ssize_t readMemory(void* handle, void* buffer, std::size_t count) {
    auto& stream = *static_cast<MemoryStream*>(handle);
    const std::size_t available = stream.bytes.size() - stream.position;
    const std::size_t taken = std::min(count, available);
    std::copy_n(stream.bytes.data() + stream.position, taken, static_cast<std::uint8_t*>(buffer));
    stream.position += taken;
    return static_cast<ssize_t>(taken);
}

off_t seekMemory(void* handle, off_t offset, int whence) {
    auto& stream = *static_cast<MemoryStream*>(handle);
    const auto size = static_cast<off_t>(stream.bytes.size());
    off_t base = 0;
    switch (whence) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = static_cast<off_t>(stream.position); break;
        case SEEK_END: base = size; break;
        default: return -1;
    }
    if (offset < -base || offset > size - base) return -1;
    stream.position = static_cast<std::size_t>(base + offset);
    return static_cast<off_t>(stream.position);
}

struct HandleCloser {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Handle = std::unique_ptr<mpg123_handle, HandleCloser>;

Mp3Decoder::Result failure(std::string why) { return {nullptr, std::move(why)}; }

// A handle that reads `stream`, cuts the encoder's delay and padding and gives 16-bit
// samples at the mixer's rate in the stream's own channel count.
Handle openHandle(MemoryStream& stream, std::string& error) {
    int code = MPG123_OK;
    Handle handle(mpg123_new(nullptr, &code));
    if (!handle) {
        error = std::string("no decoder: ") + mpg123_plain_strerror(code);
        return nullptr;
    }
    mpg123_handle* mh = handle.get();
    // Removing every format first leaves the mixer's rate as the only one, so that mpg123
    // resamples streams of other rates itself.
    const bool configured = mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0) == MPG123_OK &&
                            mpg123_format_none(mh) == MPG123_OK &&
                            mpg123_format(mh, PcmData::SAMPLE_RATE, MPG123_MONO | MPG123_STEREO,
                                          MPG123_ENC_SIGNED_16) == MPG123_OK &&
                            mpg123_replace_reader_handle(mh, readMemory, seekMemory, nullptr) == MPG123_OK &&
                            mpg123_open_handle(mh, &stream) == MPG123_OK;
    if (!configured) {
        error = std::string("cannot open the stream: ") + mpg123_strerror(mh);
        return nullptr;
    }
    return handle;
}

}  // namespace

Mp3Decoder::Result Mp3Decoder::decode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return failure("the file is empty");
    if (!libraryReady()) return failure("the MP3 decoder could not be initialised");

    MemoryStream stream{bytes, 0};
    std::string error;
    const Handle handle = openHandle(stream, error);
    if (!handle) return failure(error);
    mpg123_handle* mh = handle.get();

    std::vector<std::int16_t> samples;
    int channels = 0;
    std::array<unsigned char, 32768> buffer{};
    for (;;) {
        std::size_t done = 0;
        const int code = mpg123_read(mh, buffer.data(), buffer.size(), &done);
        if (code == MPG123_NEW_FORMAT) {
            long rate = 0;
            int streamChannels = 0;
            int encoding = 0;
            mpg123_getformat(mh, &rate, &streamChannels, &encoding);
            if (rate != PcmData::SAMPLE_RATE || encoding != MPG123_ENC_SIGNED_16 ||
                (streamChannels != 1 && streamChannels != 2))
                return failure("unsupported output format");
            // A stream glued from parts with different channel counts ends where the
            // count changes: what came before is the sound.
            if (channels != 0 && streamChannels != channels) break;
            channels = streamChannels;
        }
        if (done > 0 && channels != 0) {
            const std::size_t count = done / sizeof(std::int16_t);
            const std::size_t before = samples.size();
            if (static_cast<std::int64_t>((before + count) / static_cast<std::size_t>(channels)) > MAX_FRAMES)
                return failure("the sound is longer than 20 minutes");
            samples.resize(before + count);
            std::copy_n(buffer.data(), count * sizeof(std::int16_t),
                        reinterpret_cast<unsigned char*>(samples.data() + before));
        }
        if (code == MPG123_DONE) break;
        if (code == MPG123_OK || code == MPG123_NEW_FORMAT) continue;
        // A stream that breaks off after some audio (a download cut short, a damaged
        // tail) keeps what was decoded; one that gives nothing at all is no sound.
        if (!samples.empty()) break;
        return failure(std::string("not an MP3 stream: ") + mpg123_strerror(mh));
    }
    if (channels == 0 || samples.empty()) return failure("no MPEG audio frames");
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    return {PcmData::own(std::move(samples), channels), {}};
}

}  // namespace platform::media

#include "platform/media/Mp3Decoder.h"

#include <mpg123.h>

#include <sys/types.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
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
// can seek (to the end for the stream's length, back for the gapless tag). It behaves as
// a file does: a seek past the end succeeds and reading there gives nothing, so a stream
// cut short ends as a short file does instead of failing its seek.
struct MemoryStream {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
    // mpg123 wanted more than the bytes hold.
    bool ranOut = false;
};

ssize_t readMemory(void* handle, void* buffer, std::size_t count) {
    auto& stream = *static_cast<MemoryStream*>(handle);
    const std::size_t available = stream.bytes.size() - std::min(stream.position, stream.bytes.size());
    if (count > available) stream.ranOut = true;
    const std::size_t taken = std::min(count, available);
    if (taken == 0) return 0;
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
    if (offset < -base || offset > std::numeric_limits<off_t>::max() - base) return -1;
    if (base + offset > size) stream.ranOut = true;
    stream.position = static_cast<std::size_t>(base + offset);
    return static_cast<off_t>(stream.position);
}

// Whether the bytes begin (after an ID3v2 tag, if any) with the header of an MPEG audio
// frame: 11 sync bits and a version, layer, bit rate and sample rate that exist.
bool startsWithFrameHeader(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t TAG_HEADER = 10;
    std::size_t start = 0;
    if (bytes.size() >= TAG_HEADER && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
        std::size_t size = 0;
        for (std::size_t i = 6; i < 10; ++i) size = size << 7 | (bytes[i] & 0x7Fu);
        const bool footer = (bytes[5] & 0x10u) != 0;
        start = TAG_HEADER + size + (footer ? TAG_HEADER : 0);
    }
    if (start > bytes.size() || bytes.size() - start < 4) return false;
    const std::uint8_t* header = bytes.data() + start;
    const unsigned version = (header[1] >> 3) & 3u;
    const unsigned layer = (header[1] >> 1) & 3u;
    const unsigned bitRate = header[2] >> 4;
    const unsigned sampleRate = (header[2] >> 2) & 3u;
    return header[0] == 0xFF && (header[1] & 0xE0u) == 0xE0u && version != 1 && layer != 0 && bitRate != 15 &&
           sampleRate != 3;
}

// Why a stream gave no audio: a file that begins as an MP3 and ends before its first
// whole frame is a truncated file, whatever mpg123 says about its reads.
std::string noAudioReason(const MemoryStream& stream, const std::string& otherwise) {
    return stream.ranOut && startsWithFrameHeader(stream.bytes) ? "the file is truncated" : otherwise;
}

struct HandleCloser {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Handle = std::unique_ptr<mpg123_handle, HandleCloser>;

Mp3Decoder::Result failure(std::string why) { return {nullptr, std::move(why)}; }

// A handle that reads `stream` from its start, cuts the encoder's delay and padding and
// gives 16-bit samples in the stream's own channel count: at the stream's own rate, or
// resampled by mpg123 to the mixer's rate.
Handle openHandle(MemoryStream& stream, bool mixerRateOnly, std::string& error) {
    int code = MPG123_OK;
    Handle handle(mpg123_new(nullptr, &code));
    if (!handle) {
        error = std::string("no decoder: ") + mpg123_plain_strerror(code);
        return nullptr;
    }
    mpg123_handle* mh = handle.get();
    bool configured = mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0) == MPG123_OK &&
                      mpg123_format_none(mh) == MPG123_OK;
    // With the mixer's rate as the only one left, mpg123 resamples other rates itself.
    const long mixerRate = PcmData::SAMPLE_RATE;
    const long* rates = &mixerRate;
    std::size_t rateCount = 1;
    if (!mixerRateOnly) mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; configured && i < rateCount; ++i)
        configured = mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16) == MPG123_OK;
    stream.position = 0;
    configured = configured && mpg123_replace_reader_handle(mh, readMemory, seekMemory, nullptr) == MPG123_OK &&
                 mpg123_open_handle(mh, &stream) == MPG123_OK;
    if (!configured) {
        error = std::string("cannot open the stream: ") + mpg123_strerror(mh);
        return nullptr;
    }
    return handle;
}

struct Format {
    long rate = 0;
    int channels = 0;
};

// The format of the first frame (found past any junk before it), or why there is none.
std::optional<Format> firstFormat(mpg123_handle* mh, std::string& error) {
    Format format;
    int encoding = 0;
    if (mpg123_getformat(mh, &format.rate, &format.channels, &encoding) != MPG123_OK) {
        error = std::string("not an MP3 stream: ") + mpg123_strerror(mh);
        return std::nullopt;
    }
    if (encoding != MPG123_ENC_SIGNED_16 || (format.channels != 1 && format.channels != 2)) {
        error = "unsupported output format";
        return std::nullopt;
    }
    return format;
}

// The frames the stream says it holds (from its tag, or its size), at the mixer's rate;
// -1 when it does not say.
std::int64_t claimedFrames(mpg123_handle* mh, long rate) {
    const off_t mpegFrames = mpg123_framelength(mh);
    const int samplesPerFrame = mpg123_spf(mh);
    if (mpegFrames <= 0 || samplesPerFrame <= 0 || rate <= 0) return -1;
    const double frames =
        static_cast<double>(mpegFrames) * samplesPerFrame * PcmData::SAMPLE_RATE / static_cast<double>(rate);
    return frames > static_cast<double>(INT64_MAX / 2) ? INT64_MAX / 2 : static_cast<std::int64_t>(frames);
}

// Decodes to the end of the stream, or to where its format changes.
Mp3Decoder::Result decodeAll(mpg123_handle* mh, const MemoryStream& stream, Format format) {
    std::vector<std::int16_t> samples;
    std::array<unsigned char, 32768> buffer{};
    const auto channels = static_cast<std::size_t>(format.channels);
    for (;;) {
        std::size_t done = 0;
        const int code = mpg123_read(mh, buffer.data(), buffer.size(), &done);
        if (code == MPG123_NEW_FORMAT) {
            // A stream glued from parts of different rates or channel counts ends where
            // they change: what came before is the sound.
            long rate = 0;
            int streamChannels = 0;
            int encoding = 0;
            mpg123_getformat(mh, &rate, &streamChannels, &encoding);
            if (rate != format.rate || streamChannels != format.channels || encoding != MPG123_ENC_SIGNED_16) break;
        }
        if (done > 0) {
            const std::size_t count = done / sizeof(std::int16_t);
            const std::size_t before = samples.size();
            if (static_cast<std::int64_t>((before + count) / channels) > Mp3Decoder::MAX_FRAMES)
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
        return failure(noAudioReason(stream, std::string("not an MP3 stream: ") + mpg123_strerror(mh)));
    }
    samples.resize(samples.size() - samples.size() % channels);
    if (samples.empty()) return failure(noAudioReason(stream, "no MPEG audio frames"));
    return {PcmData::own(std::move(samples), format.channels), {}};
}

}  // namespace

Mp3Decoder::Result Mp3Decoder::decode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return failure("the file is empty");
    if (!libraryReady()) return failure("the MP3 decoder could not be initialised");

    // The stream is first opened at its own rate: its claimed length is checked against
    // the cap before mpg123's resampler, whose gapless bookkeeping walks every claimed
    // frame, ever sees it.
    MemoryStream stream{bytes, 0};
    std::string error;
    Handle handle = openHandle(stream, false, error);
    if (!handle) return failure(error);
    std::optional<Format> format = firstFormat(handle.get(), error);
    if (!format) return failure(noAudioReason(stream, error));
    if (claimedFrames(handle.get(), format->rate) > MAX_FRAMES) return failure("the sound is longer than 20 minutes");

    if (format->rate != PcmData::SAMPLE_RATE) {
        handle.reset();
        handle = openHandle(stream, true, error);
        if (!handle) return failure(error);
        format = firstFormat(handle.get(), error);
        if (!format) return failure(noAudioReason(stream, error));
        if (format->rate != PcmData::SAMPLE_RATE) return failure("unsupported output format");
    }
    return decodeAll(handle.get(), stream, *format);
}

}  // namespace platform::media

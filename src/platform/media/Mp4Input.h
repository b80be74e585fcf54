#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/Mp4Source.h"

struct AVFormatContext;
struct AVIOContext;
struct AVPacket;

namespace platform::media {

// An MP4 file as libavformat's input: only the MP4 demuxer ever sees the bytes, and every
// read and seek is kept inside the source's size. The source is shared, so the decoders
// of a file's pictures and of its sound read it at once, each through an input of its
// own that keeps its own place.
class Mp4Input {
public:
    using Bytes = Mp4Source::Bytes;

    explicit Mp4Input(Bytes bytes);
    explicit Mp4Input(std::shared_ptr<const Mp4Source> source);
    ~Mp4Input();
    Mp4Input(const Mp4Input&) = delete;
    Mp4Input& operator=(const Mp4Input&) = delete;

    // Timestamps beyond this are taken for damage rather than for a very long file.
    static constexpr std::int64_t MAX_TIMESTAMP = std::int64_t{1} << 52;
    // FFmpeg's words for one of its error codes.
    static std::string errorText(int code);

    // False with the reason in `error` when the source is no MP4 file.
    bool open(std::string& error);
    // Null until open() succeeded.
    AVFormatContext* format() const { return format_; }
    // The demuxer skips the packets of every other track.
    void readOnly(int streamIndex);
    // The next packet, as av_read_frame gives it, except that a packet the file's cut went
    // through is left out: the file ends before it (AVERROR_EOF).
    int readPacket(AVPacket* packet);
    // True once a read found the file ending before the size it had when it was opened:
    // it was cut short since, and what the demuxer and the decoder say from then on is of
    // the cut, not damage in the file.
    bool cutShort() const { return cutShort_; }
    // Runs one step of a decoding that notes the first damage it meets in `damage`, and
    // answers the step's outcome. What a step that meets the file's cut complains of is the
    // cut: a file cut short since it was opened ends where it now ends, with nothing to
    // tell. So damage first noted in such a step is dropped; damage noted before stays.
    template <class Step>
    auto forgivingTheCut(std::string& damage, Step&& step) {
        const bool clean = damage.empty();
        auto outcome = step();
        if (clean && cutShort_) damage.clear();
        return outcome;
    }

private:
    static int read(void* opaque, std::uint8_t* buffer, int size);
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence);

    std::shared_ptr<const Mp4Source> source_;
    std::uint64_t position_ = 0;
    bool cutShort_ = false;
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
};

}  // namespace platform::media

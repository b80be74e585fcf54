/*
 * Feeds FFmpeg's MP4 demuxer from a shared byte source through a custom AVIOContext. Opening wires
 * the static read and seek callbacks to this object, so each packet request makes the demuxer call
 * back here, moving this input's own position. A read that comes up empty too early sets a flag,
 * which the packet reader then consults to turn a torn packet into a plain end of stream.
 */
#include "platform/media/Mp4Input.h"

#include <cerrno>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

namespace platform::media {
namespace {

constexpr int IO_BUFFER_BYTES = 64 * 1024;

}  // namespace

std::string Mp4Input::errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

Mp4Input::Mp4Input(Bytes bytes) : source_(std::make_shared<const Mp4Source>(std::move(bytes))) {}

Mp4Input::Mp4Input(std::shared_ptr<const Mp4Source> source) : source_(std::move(source)) {}

Mp4Input::~Mp4Input() {
    // The demuxer goes first because it may still use the I/O context, which custom I/O leaves to
    // its owner. The buffer is freed through io_ since libavformat may have replaced the one
    // open() allocated, and avio_context_free does not free it.
    avformat_close_input(&format_);
    if (io_ != nullptr) av_freep(&io_->buffer);
    avio_context_free(&io_);
}

bool Mp4Input::open(std::string& error) {
    if (source_ == nullptr || source_->size() == 0) {
        error = "empty file";
        return false;
    }
    auto* buffer = static_cast<unsigned char*>(av_malloc(IO_BUFFER_BYTES));
    if (buffer == nullptr) {
        error = "out of memory";
        return false;
    }
    io_ = avio_alloc_context(buffer, IO_BUFFER_BYTES, 0, this, &Mp4Input::read, nullptr, &Mp4Input::seek);
    if (io_ == nullptr) {
        // Until a context exists the buffer has no other owner; later failures leave io_ to the
        // destructor.
        av_free(buffer);
        error = "out of memory";
        return false;
    }
    format_ = avformat_alloc_context();
    if (format_ == nullptr) {
        error = "out of memory";
        return false;
    }
    format_->pb = io_;
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    const AVInputFormat* mp4 = av_find_input_format("mp4");
    // On failure the context is freed and the pointer cleared.
    const int result = avformat_open_input(&format_, nullptr, mp4, nullptr);
    if (result < 0) {
        error = "not an MP4 file (" + errorText(result) + ")";
        return false;
    }
    return true;
}

void Mp4Input::readOnly(int streamIndex) {
    if (format_ == nullptr) return;
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
        format_->streams[i]->discard = static_cast<int>(i) == streamIndex ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
}

int Mp4Input::readPacket(AVPacket* packet) {
    const int got = av_read_frame(format_, packet);
    // Both conditions matter: a corrupt packet without a cut is passed on to the caller.
    if (got >= 0 && cutShort_ && (packet->flags & AV_PKT_FLAG_CORRUPT) != 0) {
        av_packet_unref(packet);
        return AVERROR_EOF;
    }
    return got;
}

int Mp4Input::read(void* opaque, std::uint8_t* buffer, int size) {
    auto& self = *static_cast<Mp4Input*>(opaque);
    if (size <= 0) return 0;
    const int got = self.source_->readAt(self.position_, buffer, size);
    // A file cut short while it plays ends where it now ends.
    if (got == 0) {
        // With a size of 1000, nothing at 700 means a cut, while nothing at 1000 is the ordinary
        // end.
        if (self.position_ < self.source_->size()) self.cutShort_ = true;
        return AVERROR_EOF;
    }
    if (got < 0) return AVERROR(-got);
    self.position_ += static_cast<std::uint64_t>(got);
    return got;
}

std::int64_t Mp4Input::seek(void* opaque, std::int64_t offset, int whence) {
    auto& self = *static_cast<Mp4Input*>(opaque);
    const auto size = static_cast<std::int64_t>(self.source_->size());
    // A size query leaves the position alone.
    if ((whence & AVSEEK_SIZE) != 0) return size;
    std::int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = static_cast<std::int64_t>(self.position_); break;
        case SEEK_END: base = size; break;
        default: return AVERROR(EINVAL);
    }
    // Bounding offset first keeps base + offset from overflowing.
    if (offset < -size || offset > size) return AVERROR(EINVAL);
    const std::int64_t target = base + offset;
    if (target < 0 || target > size) return AVERROR(EINVAL);
    self.position_ = static_cast<std::uint64_t>(target);
    return target;
}

}  // namespace platform::media

#include "tools/content/Mp4Video.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace tools::content {
namespace {

// A growing, seekable buffer as the muxer's output (it goes back to write sizes).
struct MemorySink {
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;

    static int write(void* opaque, std::uint8_t* data, int size) {
        auto& self = *static_cast<MemorySink*>(opaque);
        if (size <= 0) return 0;
        const std::size_t end = self.position + static_cast<std::size_t>(size);
        if (end > self.bytes.size()) self.bytes.resize(end);
        std::memcpy(self.bytes.data() + self.position, data, static_cast<std::size_t>(size));
        self.position = end;
        return size;
    }

    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        auto& self = *static_cast<MemorySink*>(opaque);
        const auto size = static_cast<std::int64_t>(self.bytes.size());
        if ((whence & AVSEEK_SIZE) != 0) return size;
        std::int64_t target = offset;
        if ((whence & ~AVSEEK_FORCE) == SEEK_CUR) target += static_cast<std::int64_t>(self.position);
        if ((whence & ~AVSEEK_FORCE) == SEEK_END) target += size;
        if (target < 0) return AVERROR(EINVAL);
        self.position = static_cast<std::size_t>(target);
        return target;
    }
};

std::string ffmpegText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

struct Encoder {
    MemorySink sink;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* picture = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* converter = nullptr;

    ~Encoder() {
        sws_freeContext(converter);
        av_packet_free(&packet);
        av_frame_free(&picture);
        avcodec_free_context(&codec);
        if (format != nullptr) avformat_free_context(format);
        if (io != nullptr) av_freep(&io->buffer);
        avio_context_free(&io);
    }

    // Sends a picture (null: the end) and writes every packet the encoder has ready.
    int push(AVFrame* frame) {
        int result = avcodec_send_frame(codec, frame);
        if (result < 0) return result;
        for (;;) {
            result = avcodec_receive_packet(codec, packet);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return 0;
            if (result < 0) return result;
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            result = av_interleaved_write_frame(format, packet);
            if (result < 0) return result;
        }
    }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> Mp4Video::encode(std::string& error) const {
    auto fail = [&error](const std::string& what, int code) {
        error = "MP4 video: " + what + (code < 0 ? " (" + ffmpegText(code) + ")" : "");
        return std::nullopt;
    };
    if (width <= 0 || height <= 0 || width % 2 != 0 || height % 2 != 0 || frameRate <= 0 || frameCount <= 0 || !paint) {
        return fail("bad size, rate or frame count", 0);
    }
    Encoder e;
    const AVCodec* mpeg4 = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (mpeg4 == nullptr) return fail("no MPEG-4 encoder", 0);
    int result = avformat_alloc_output_context2(&e.format, nullptr, "mp4", nullptr);
    if (result < 0) return fail("no MP4 muxer", result);
    e.format->flags |= AVFMT_FLAG_BITEXACT;
    constexpr int bufferBytes = 64 * 1024;
    auto* buffer = static_cast<unsigned char*>(av_malloc(bufferBytes));
    e.io = avio_alloc_context(buffer, bufferBytes, 1, &e.sink, nullptr, &MemorySink::write, &MemorySink::seek);
    if (e.io == nullptr) {
        av_free(buffer);
        return fail("out of memory", 0);
    }
    e.format->pb = e.io;
    e.format->flags |= AVFMT_FLAG_CUSTOM_IO;

    e.codec = avcodec_alloc_context3(mpeg4);
    e.stream = avformat_new_stream(e.format, nullptr);
    e.picture = av_frame_alloc();
    e.packet = av_packet_alloc();
    if (e.codec == nullptr || e.stream == nullptr || e.picture == nullptr || e.packet == nullptr) {
        return fail("out of memory", 0);
    }
    e.codec->width = width;
    e.codec->height = height;
    e.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    e.codec->time_base = AVRational{1, frameRate};
    e.codec->framerate = AVRational{frameRate, 1};
    e.codec->gop_size = frameRate;
    e.codec->max_b_frames = 0;
    e.codec->thread_count = 1;
    e.codec->flags |= AV_CODEC_FLAG_BITEXACT | AV_CODEC_FLAG_QSCALE;
    e.codec->global_quality = FF_QP2LAMBDA * 5;
    if ((e.format->oformat->flags & AVFMT_GLOBALHEADER) != 0) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    result = avcodec_open2(e.codec, mpeg4, nullptr);
    if (result < 0) return fail("encoder refused the settings", result);
    result = avcodec_parameters_from_context(e.stream->codecpar, e.codec);
    if (result < 0) return fail("stream parameters", result);
    e.stream->time_base = e.codec->time_base;
    e.stream->avg_frame_rate = e.codec->framerate;
    result = avformat_write_header(e.format, nullptr);
    if (result < 0) return fail("header", result);

    e.picture->format = AV_PIX_FMT_YUV420P;
    e.picture->width = width;
    e.picture->height = height;
    result = av_frame_get_buffer(e.picture, 0);
    if (result < 0) return fail("picture buffer", result);
    e.converter = sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_YUV420P,
                                 SWS_BILINEAR | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (e.converter == nullptr) return fail("no converter", 0);

    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int index = 0; index < frameCount; ++index) {
        std::fill(pixels.begin(), pixels.end(), 0xFF000000u);
        paint(index, pixels);
        result = av_frame_make_writable(e.picture);
        if (result < 0) return fail("picture buffer", result);
        const std::uint8_t* source[4] = {reinterpret_cast<const std::uint8_t*>(pixels.data()), nullptr, nullptr,
                                         nullptr};
        const int sourceStride[4] = {width * 4, 0, 0, 0};
        sws_scale(e.converter, source, sourceStride, 0, height, e.picture->data, e.picture->linesize);
        e.picture->pts = index;
        result = e.push(e.picture);
        if (result < 0) return fail("encoding", result);
    }
    result = e.push(nullptr);
    if (result < 0) return fail("encoding", result);
    result = av_write_trailer(e.format);
    if (result < 0) return fail("trailer", result);
    avio_flush(e.io);
    return std::move(e.sink.bytes);
}

}  // namespace tools::content

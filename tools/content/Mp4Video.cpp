/*
 * Turns painted pictures and an optional sound into the bytes of an MP4, all in memory. `encode`
 * checks the settings, opens an encoder per track, writes the header, then alternates: paint a
 * picture, convert it to YUV, push it, and push the sound up to the same moment. `push` carries
 * finished packets from an encoder into the muxer, which writes through `MemorySink`. Both tracks
 * must be open before the header, and both encoders drained before the trailer. `Encoder` owns the
 * FFmpeg objects that live through the run, so an early return frees them.
 */
#include "tools/content/Mp4Video.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace tools::content {
namespace {

// A growing, seekable buffer as the muxer's output (it goes back to write sizes).
struct MemorySink {
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;

    // Overwrites at the position and grows only past the end, so going back to patch a size leaves
    // the rest alone. With 100 bytes held, 4 bytes at position 40 keep the length at 100; 10 bytes
    // at 95 make it 105.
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

// One track: its encoder and the muxer's stream it writes to.
struct Track {
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;

    ~Track() { avcodec_free_context(&codec); }
};

struct Encoder {
    MemorySink sink;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    Track video;
    Track audio;
    AVFrame* picture = nullptr;
    AVFrame* samples = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* converter = nullptr;

    // This body runs before the members are destroyed, so the sink outlives the I/O context that
    // points at it. The I/O buffer is freed through `io->buffer` because FFmpeg may have replaced
    // the one first given, and avio_context_free leaves it alone.
    ~Encoder() {
        sws_freeContext(converter);
        av_packet_free(&packet);
        av_frame_free(&samples);
        av_frame_free(&picture);
        if (format != nullptr) avformat_free_context(format);
        if (io != nullptr) av_freep(&io->buffer);
        avio_context_free(&io);
    }

    // Sends a frame (null: the end) and writes every packet the encoder has ready.
    int push(Track& track, AVFrame* frame) {
        int result = avcodec_send_frame(track.codec, frame);
        if (result < 0) return result;
        for (;;) {
            result = avcodec_receive_packet(track.codec, packet);
            // EAGAIN means that the encoder wants another frame first, EOF that it is drained
            // after the null frame; both are a normal end.
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return 0;
            if (result < 0) return result;
            // The encoder counts in its own time base, but the muxer may have chosen another for
            // the stream when the header was written.
            av_packet_rescale_ts(packet, track.codec->time_base, track.stream->time_base);
            packet->stream_index = track.stream->index;
            result = av_interleaved_write_frame(format, packet);
            if (result < 0) return result;
        }
    }

    // Opens the track's encoder, set up by `setUp`, and its stream in the muxer.
    int open(Track& track, const AVCodec* encoder, const std::function<void(AVCodecContext&)>& setUp) {
        track.codec = avcodec_alloc_context3(encoder);
        track.stream = avformat_new_stream(format, nullptr);
        if (track.codec == nullptr || track.stream == nullptr) return AVERROR(ENOMEM);
        setUp(*track.codec);
        track.codec->thread_count = 1;
        track.codec->flags |= AV_CODEC_FLAG_BITEXACT;
        if ((format->oformat->flags & AVFMT_GLOBALHEADER) != 0) track.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        int result = avcodec_open2(track.codec, encoder, nullptr);
        if (result < 0) return result;
        // Copied only after opening, when the encoder has filled in its extradata and frame size.
        result = avcodec_parameters_from_context(track.stream->codecpar, track.codec);
        track.stream->time_base = track.codec->time_base;
        return result;
    }

    // Encodes the sound's frames from `from` up to `to` (at most its end); returns where it
    // stopped.
    int pushSound(const AudioClip& sound, std::size_t& from, std::size_t to) {
        // Progress goes back through `from`; the return value is 0 or a negative FFmpeg error. At
        // 44.1 kHz, 30 pictures a second and 1024-sample frames, the first call has `to` = 1470:
        // it sends 0 to 1023 and leaves 446 for later. The second, with 2940, sends 1024 to 2047.
        const std::size_t end = std::min(to, sound.frames());
        const auto channels = static_cast<std::size_t>(sound.channels);
        const auto frameSize = static_cast<std::size_t>(audio.codec->frame_size);
        while (from < end) {
            // Whole encoder frames only, but for the sound's last one.
            if (end - from < frameSize && end < sound.frames()) break;
            const std::size_t count = std::min(frameSize, sound.frames() - from);
            // The encoder may still hold a reference to the last frame's data, which must not be
            // overwritten.
            int result = av_frame_make_writable(samples);
            if (result < 0) return result;
            samples->nb_samples = static_cast<int>(count);
            for (std::size_t c = 0; c < channels; ++c) {
                auto* plane = reinterpret_cast<float*>(samples->data[c]);
                // From interleaved to one plane per channel: in stereo, frame 10 of channel 1 is
                // sample 21.
                for (std::size_t i = 0; i < count; ++i) plane[i] = sound.samples[(from + i) * channels + c];
            }
            samples->pts = static_cast<std::int64_t>(from);
            result = push(audio, samples);
            if (result < 0) return result;
            from += count;
        }
        return 0;
    }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> Mp4Video::encode(std::string& error, int indexRoomBytes) const {
    auto fail = [&error](const std::string& what, int code) {
        error = "MP4 video: " + what + (code < 0 ? " (" + ffmpegText(code) + ")" : "");
        return std::nullopt;
    };
    // YUV 4:2:0 keeps one colour sample for each 2 by 2 pixels, hence the even sides.
    if (width <= 0 || height <= 0 || width % 2 != 0 || height % 2 != 0 || frameRate <= 0 || frameCount <= 0 || !paint) {
        return fail("bad size, rate or frame count", 0);
    }
    const bool withSound = sound.frames() > 0;
    if (withSound && (sound.channels < 1 || sound.channels > 8 ||
                      sound.samples.size() % static_cast<std::size_t>(sound.channels) != 0)) {
        return fail("bad sound", 0);
    }
    // The AAC encoder tells its statistics as it closes; the generator says only what fails.
    av_log_set_level(AV_LOG_ERROR);
    Encoder e;
    const AVCodec* mpeg4 = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (mpeg4 == nullptr) return fail("no MPEG-4 encoder", 0);
    const AVCodec* aac = withSound ? avcodec_find_encoder(AV_CODEC_ID_AAC) : nullptr;
    if (withSound && aac == nullptr) return fail("no AAC encoder", 0);
    int result = avformat_alloc_output_context2(&e.format, nullptr, "mp4", nullptr);
    if (result < 0) return fail("no MP4 muxer", result);
    e.format->flags |= AVFMT_FLAG_BITEXACT;
    constexpr int bufferBytes = 64 * 1024;
    auto* buffer = static_cast<unsigned char*>(av_malloc(bufferBytes));
    e.io = avio_alloc_context(buffer, bufferBytes, 1, &e.sink, nullptr, &MemorySink::write, &MemorySink::seek);
    // Until a context exists nothing else owns the buffer, so it is freed by hand; afterwards
    // `~Encoder` does it.
    if (e.io == nullptr) {
        av_free(buffer);
        return fail("out of memory", 0);
    }
    e.format->pb = e.io;
    e.format->flags |= AVFMT_FLAG_CUSTOM_IO;

    e.picture = av_frame_alloc();
    e.samples = av_frame_alloc();
    e.packet = av_packet_alloc();
    if (e.picture == nullptr || e.samples == nullptr || e.packet == nullptr) return fail("out of memory", 0);
    result = e.open(e.video, mpeg4, [this](AVCodecContext& codec) {
        codec.width = width;
        codec.height = height;
        codec.pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick per picture, so a picture's timestamp is its index.
        codec.time_base = AVRational{1, frameRate};
        codec.framerate = AVRational{frameRate, 1};
        codec.gop_size = frameRate;
        codec.max_b_frames = 0;
        // A fixed quantiser of 5 in place of a target bit rate; FFmpeg wants it in lambda units.
        codec.flags |= AV_CODEC_FLAG_QSCALE;
        codec.global_quality = FF_QP2LAMBDA * 5;
    });
    if (result < 0) return fail("video encoder refused the settings", result);
    e.video.stream->avg_frame_rate = e.video.codec->framerate;
    if (withSound) {
        result = e.open(e.audio, aac, [this](AVCodecContext& codec) {
            codec.sample_fmt = AV_SAMPLE_FMT_FLTP;
            codec.sample_rate = AudioClip::SAMPLE_RATE;
            av_channel_layout_default(&codec.ch_layout, sound.channels);
            codec.bit_rate = 64000 * sound.channels;
            codec.time_base = AVRational{1, AudioClip::SAMPLE_RATE};
        });
        if (result < 0) return fail("sound encoder refused the settings", result);
        e.samples->format = AV_SAMPLE_FMT_FLTP;
        e.samples->sample_rate = AudioClip::SAMPLE_RATE;
        // The frame size is known only once the encoder is open, so the buffer is allocated after
        // that.
        e.samples->nb_samples = e.audio.codec->frame_size;
        result = av_channel_layout_copy(&e.samples->ch_layout, &e.audio.codec->ch_layout);
        if (result >= 0) result = av_frame_get_buffer(e.samples, 0);
        if (result < 0) return fail("sound buffer", result);
    }
    AVDictionary* options = nullptr;
    // Without this option the muxer puts the index after the media data.
    if (indexRoomBytes > 0) result = av_dict_set_int(&options, "moov_size", indexRoomBytes, 0);
    if (result >= 0) result = avformat_write_header(e.format, &options);
    av_dict_free(&options);
    if (result < 0) return fail("header", result);

    e.picture->format = AV_PIX_FMT_YUV420P;
    e.picture->width = width;
    e.picture->height = height;
    result = av_frame_get_buffer(e.picture, 0);
    if (result < 0) return fail("picture buffer", result);
    // 0xAARRGGBB in a little-endian word lies in memory as B, G, R, A, hence BGRA. The size stays
    // the same; only the format changes.
    e.converter = sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_YUV420P,
                                 SWS_BILINEAR | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (e.converter == nullptr) return fail("no converter", 0);

    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    std::size_t soundAt = 0;
    for (int index = 0; index < frameCount; ++index) {
        // Pixels the painter leaves alone come out black, not as the picture before.
        std::fill(pixels.begin(), pixels.end(), 0xFF000000u);
        paint(index, pixels);
        result = av_frame_make_writable(e.picture);
        if (result < 0) return fail("picture buffer", result);
        const std::uint8_t* source[4] = {reinterpret_cast<const std::uint8_t*>(pixels.data()), nullptr, nullptr,
                                         nullptr};
        const int sourceStride[4] = {width * 4, 0, 0, 0};
        sws_scale(e.converter, source, sourceStride, 0, height, e.picture->data, e.picture->linesize);
        e.picture->pts = index;
        result = e.push(e.video, e.picture);
        if (result < 0) return fail("encoding", result);
        // The sound keeps up with the pictures, so that the muxer interleaves the two as
        // a player reads them.
        if (withSound) {
            // The sound's position at this picture's end: at 30 a second, 1470 after picture 0 and
            // 44100 after picture 29. The 64-bit product matters, since an int would overflow from
            // 48696 pictures on.
            const auto upTo = static_cast<std::size_t>(std::int64_t{index + 1} * AudioClip::SAMPLE_RATE / frameRate);
            result = e.pushSound(sound, soundAt, upTo);
            if (result < 0) return fail("encoding the sound", result);
        }
    }
    result = e.push(e.video, nullptr);
    if (result < 0) return fail("encoding", result);
    if (withSound) {
        // With the sound's end as the limit the short last frame goes out too, and so does sound
        // that outlasts the pictures.
        result = e.pushSound(sound, soundAt, sound.frames());
        if (result >= 0) result = e.push(e.audio, nullptr);
        if (result < 0) return fail("encoding the sound", result);
    }
    result = av_write_trailer(e.format);
    if (result < 0) return fail("trailer", result);
    // What still waits in the I/O buffer must reach the sink before its bytes are moved out.
    avio_flush(e.io);
    return std::move(e.sink.bytes);
}

}  // namespace tools::content

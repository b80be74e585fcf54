/*
 * Decodes the video track of an MP4 source into 32-bit pictures, one for each call of next.
 * Opening picks the track, sets up the codec and fills in the Info; next then pulls a picture
 * through receive, which feeds packets to the codec until one comes out, gives it a time in
 * milliseconds and converts it to the wanted size. Damage in the stream is noted and decoding goes
 * on, while other errors end in Failed with a text. Codec, scaler, packet and picture are kept in
 * Impl and reused from picture to picture.
 */
#include "platform/media/VideoDecoder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <pixman.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "platform/core/HugePages.h"
#include "platform/media/FfmpegLog.h"
#include "platform/media/Mp4Input.h"
#include "platform/media/VideoFrame.h"

namespace platform::media {
namespace {

constexpr std::int64_t MAX_TIMESTAMP = Mp4Input::MAX_TIMESTAMP;

bool sideFits(int side) { return side > 0 && side <= VideoDecoder::MAX_SIDE; }

// Each side and the area have their own limit; the product is taken in 64 bits so that it cannot
// overflow before it is compared.
bool sizeFits(int width, int height) {
    return sideFits(width) && sideFits(height) && static_cast<std::int64_t>(width) * height <= VideoDecoder::MAX_PIXELS;
}

}  // namespace

struct VideoDecoder::Impl {
    explicit Impl(std::shared_ptr<const Mp4Source> source) : input(std::move(source)) {}

    // Destroyed last: the codec and the scaler go first.
    Mp4Input input;
    // Borrowed from input, so the destructor does not free it.
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* picture = nullptr;
    static constexpr int SWS_BLOCK = 64;
    // The picture converted at its own size, before it is scaled or copied out. Only
    // what the conversion wrote is read, so it is never cleared.
    std::unique_ptr<std::uint32_t[]> native;
    // Counted in 32-bit words, not bytes.
    std::size_t nativeSize = 0;
    int streamIndex = -1;
    AVRational timeBase{1, 1000};
    // The first usable timestamp, which becomes time 0; a track starting at a later timestamp
    // still begins at 0 ms.
    std::int64_t firstTimestamp = AV_NOPTS_VALUE;
    // Time of the last picture handed out; -1 until there is one.
    std::int64_t lastMilliseconds = -1;
    // Stays 0 when the frame rate is unknown or out of range.
    std::int64_t intervalMilliseconds = 0;
    // Set once the input has ended: no more packets are read, and the codec only gives out the
    // pictures it still holds.
    bool draining = false;
    bool decodedAny = false;
    // Decoded while opening, to learn the size: the first `receive` gives it.
    bool pictureWaiting = false;
    // The first damage met: FFmpeg's error line, or what it answered instead of a picture.
    std::string damage;

    // The FFmpeg free functions accept null, so this also cleans up after an open that failed
    // halfway.
    ~Impl() {
        sws_freeContext(scaler);
        av_frame_free(&picture);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
    }

    bool open(std::string& error, Info& info) {
        if (!input.open(error)) return false;
        format = input.format();
        int result = 0;
        // The MP4 header names a track's codec and clock; probing decodes pictures with a
        // decoder of its own, which delays the first picture, so it is left to files whose
        // header leaves something out.
        if (!headerNamesDecodableVideo()) {
            result = avformat_find_stream_info(format, nullptr);
            if (result < 0) return fail(error, "no stream information (" + Mp4Input::errorText(result) + ")");
        }

        const AVCodec* decoder = nullptr;
        streamIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (streamIndex < 0 || decoder == nullptr) return fail(error, "no video track that can be decoded");
        input.readOnly(streamIndex);
        const AVStream* stream = format->streams[streamIndex];
        const AVCodecParameters* parameters = stream->codecpar;
        // Some codecs leave the size to the decoder (the MP4 demuxer does for MPEG-4 video):
        // it is then taken from the first picture.
        const bool sizeFromPicture = parameters->width == 0 && parameters->height == 0;
        // Refused before a codec is made for it; a track with just one side missing is refused
        // here too.
        if (!sizeFromPicture && !sizeFits(parameters->width, parameters->height)) {
            return sizeOutOfRange(error, parameters->width, parameters->height);
        }
        if (stream->time_base.num <= 0 || stream->time_base.den <= 0) return fail(error, "no time base");
        timeBase = stream->time_base;

        codec = avcodec_alloc_context3(decoder);
        if (codec == nullptr) return fail(error, "out of memory");
        result = avcodec_parameters_to_context(codec, parameters);
        if (result < 0) return fail(error, Mp4Input::errorText(result));
        // One thread: the decoder already runs beside the game, and its output must not
        // depend on scheduling.
        codec->thread_count = 1;
        // The header's size was checked above, but the stream can carry another one; this makes
        // FFmpeg apply the pixel limit as well.
        codec->max_pixels = MAX_PIXELS;
        result = avcodec_open2(codec, decoder, nullptr);
        if (result < 0) return fail(error, "decoder refused the track (" + Mp4Input::errorText(result) + ")");

        packet = av_packet_alloc();
        picture = av_frame_alloc();
        if (packet == nullptr || picture == nullptr) return fail(error, "out of memory");

        info.width = parameters->width;
        info.height = parameters->height;
        if (sizeFromPicture) {
            // Runs the ordinary decoding loop once. The picture stays in `picture`, and
            // pictureWaiting makes the next receive return it, so the first picture is not lost to
            // the measuring.
            const Step first = receive(error);
            if (first == Step::Failed) return false;
            if (first == Step::End) return fail(error, "no picture could be decoded");
            if (!sizeFits(picture->width, picture->height))
                return sizeOutOfRange(error, picture->width, picture->height);
            info.width = picture->width;
            info.height = picture->height;
            pictureWaiting = true;
        }
        info.frameIntervalMilliseconds = 0;
        const AVRational rate = av_guess_frame_rate(format, const_cast<AVStream*>(stream), nullptr);
        if (rate.num > 0 && rate.den > 0) {
            info.frameRate = av_q2d(rate);
            // 25 pictures a second give 40 ms, 29.97 give 33 (33.37 rounded). Within these bounds
            // the interval is at least 1 ms; outside them the rate is reported as 0 and the
            // interval stays 0.
            if (info.frameRate >= 1 && info.frameRate <= 1000) {
                intervalMilliseconds = static_cast<std::int64_t>(1000.0 / info.frameRate + 0.5);
            } else {
                info.frameRate = 0;
            }
        }
        // The container's duration counts in microseconds: 2500000 becomes 2500 ms. The track's
        // own duration, in its time base, is the second choice; with neither, the Info keeps its
        // initial value.
        if (format->duration != AV_NOPTS_VALUE && format->duration > 0 && format->duration < MAX_TIMESTAMP) {
            info.durationMilliseconds = av_rescale(format->duration, 1000, AV_TIME_BASE);
        } else if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0 && stream->duration < MAX_TIMESTAMP) {
            info.durationMilliseconds = av_rescale_q(stream->duration, timeBase, AVRational{1, 1000});
        }
        info.frameIntervalMilliseconds = intervalMilliseconds;
        return true;
    }

    // A video track whose decoder can be opened from the header alone.
    bool headerNamesDecodableVideo() const {
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            const AVCodecParameters* parameters = format->streams[i]->codecpar;
            if (parameters->codec_type == AVMEDIA_TYPE_VIDEO && avcodec_find_decoder(parameters->codec_id) != nullptr) {
                return true;
            }
        }
        return false;
    }

    static bool sizeOutOfRange(std::string& error, int width, int height) {
        return fail(error, "picture size " + std::to_string(width) + "x" + std::to_string(height) + " out of range");
    }

    // Returns false so that a caller can set the text and leave in one statement.
    static bool fail(std::string& error, const std::string& reason) {
        error = reason;
        return false;
    }

    // The next decoded picture in `picture`, End, or Failed.
    Step receive(std::string& error) {
        if (pictureWaiting) {
            pictureWaiting = false;
            return Step::Frame;
        }
        for (;;) {
            // The codec is asked for a picture before it is given more: one packet may yield
            // several pictures or none, and new input is read only after it answers EAGAIN.
            const int received = avcodec_receive_frame(codec, picture);
            if (received == 0) {
                // A damaged picture is still returned; only the note tells of it.
                if (picture->decode_error_flags != 0 || (picture->flags & AV_FRAME_FLAG_CORRUPT) != 0) {
                    noteDamage("a damaged picture");
                }
                return Step::Frame;
            }
            if (received == AVERROR_EOF) return Step::End;
            if (received != AVERROR(EAGAIN)) {
                // Damage inside the stream costs the damaged pictures only; it is told.
                if (received == AVERROR_INVALIDDATA) {
                    noteDamage(Mp4Input::errorText(received));
                    continue;
                }
                error = "decoding failed (" + Mp4Input::errorText(received) + ")";
                return Step::Failed;
            }
            // With the input at its end there is nothing more to feed, so asking for input counts
            // as the end too.
            if (draining) return Step::End;
            const int read = input.readPacket(packet);
            if (read < 0) {
                // Unreadable data ends the reading just as the end of the file does, so the
                // pictures decoded up to there still come out. Other errors are failures.
                if (read != AVERROR_EOF && read != AVERROR_INVALIDDATA) {
                    error = "reading failed (" + Mp4Input::errorText(read) + ")";
                    return Step::Failed;
                }
                if (read == AVERROR_INVALIDDATA) noteDamage(Mp4Input::errorText(read));
                draining = true;
                // A null packet tells the codec that no more input follows; it then releases the
                // pictures it held back for reordering, and after them reports the end.
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            // Packets of other tracks are dropped.
            if (packet->stream_index == streamIndex) {
                const int sent = avcodec_send_packet(codec, packet);
                // A packet the codec finds invalid is noted and skipped; the loop goes on with the
                // next one.
                if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR(EAGAIN)) {
                    av_packet_unref(packet);
                    error = "decoding failed (" + Mp4Input::errorText(sent) + ")";
                    return Step::Failed;
                }
                if (sent == AVERROR_INVALIDDATA) noteDamage(Mp4Input::errorText(sent));
            }
            // The same packet is filled again on the next round, so its data has to be released
            // first.
            av_packet_unref(packet);
        }
    }

    // libswscale converts fast at the picture's own size and many times slower while it
    // scales: it converts, pixman's bilinear filter then scales on the same thread. Edges
    // are padded, so the picture stays opaque to its rim.
    bool convert(std::uint32_t* pixels, int width, int height, AVPixelFormat pixelFormat) {
        // libswscale's vector code writes whole blocks, past a row's end and past the last
        // row: it converts into rows padded to a block, in a buffer that ends in slack.
        const int stride = (picture->width * 4 + SWS_BLOCK - 1) / SWS_BLOCK * SWS_BLOCK;
        // In words, with the slack included: a picture 100 wide and 50 high has rows of 400 bytes
        // padded to 448, so 448 * 50 + 64 = 22464 bytes, or 5616 words.
        const std::size_t size =
            (static_cast<std::size_t>(stride) * static_cast<std::size_t>(picture->height) + SWS_BLOCK) / 4;
        if (size != nativeSize) {
            native.reset();  // the old one goes before the new one is made
            native = core::HugePages::uninitialised(size);
            nativeSize = size;
        }
        // Gives back the same context while size and format stay the same, and replaces it when
        // the stream changes either. Source and target sizes are equal, so this step changes only
        // the pixel format.
        scaler = sws_getCachedContext(scaler, picture->width, picture->height, pixelFormat, picture->width,
                                      picture->height, AV_PIX_FMT_BGRA, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
        // The null left in `scaler` is what lets next tell an unsupported format from a failed
        // conversion.
        if (scaler == nullptr) return false;
        std::uint8_t* target[4] = {reinterpret_cast<std::uint8_t*>(native.get()), nullptr, nullptr, nullptr};
        const int targetStride[4] = {stride, 0, 0, 0};
        // The return value is the number of rows written; anything but the full height counts as
        // failure.
        if (sws_scale(scaler, picture->data, picture->linesize, 0, picture->height, target, targetStride) !=
            picture->height) {
            return false;
        }
        if (width != picture->width || height != picture->height) {
            return scale(native.get(), picture->width, picture->height, stride, pixels, width, height);
        }
        const auto* rows = reinterpret_cast<const std::uint8_t*>(native.get());
        // Copied row by row because the native rows are padded while the frame's rows follow each
        // other without a gap.
        for (int y = 0; y < height; ++y) {
            std::memcpy(pixels + static_cast<std::size_t>(y) * width, rows + static_cast<std::size_t>(y) * stride,
                        static_cast<std::size_t>(width) * 4);
        }
        return true;
    }

    // Both strides are in bytes. The pixels stay the caller's: pixman only wraps them, and
    // releasing the images leaves them in place.
    static bool scale(std::uint32_t* from, int fromWidth, int fromHeight, int fromStride, std::uint32_t* to, int width,
                      int height) {
        pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, fromWidth, fromHeight, from, fromStride);
        pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, to, width * 4);
        if (source == nullptr || target == nullptr) {
            if (source != nullptr) pixman_image_unref(source);
            if (target != nullptr) pixman_image_unref(target);
            return false;
        }
        pixman_transform_t transform;
        // The transform leads from target to source, so the factors are source over target:
        // shrinking 640 to 320 needs 2.0, not 0.5.
        pixman_transform_init_scale(&transform, pixman_double_to_fixed(static_cast<double>(fromWidth) / width),
                                    pixman_double_to_fixed(static_cast<double>(fromHeight) / height));
        pixman_image_set_transform(source, &transform);
        pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
        // SRC replaces the target pixels instead of blending, so whatever a reused frame held
        // before does not show through.
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, 0, 0, 0, 0, 0, 0, width, height);
        pixman_image_unref(source);
        pixman_image_unref(target);
        return true;
    }

    // Keeps the first note only, as later damage often follows from it.
    void noteDamage(const std::string& what) {
        if (damage.empty()) damage = what;
    }

    // Turns a codec timestamp into milliseconds since the first one. With a time base of 1/90000
    // and a first timestamp of 3000, 6600 gives 3600 / 90000 s = 40 ms. A picture without a usable
    // timestamp gets the last time plus the interval: after 40 ms at 25 a second, 80 ms.
    // lastMilliseconds is only read here; next moves it on.
    std::int64_t millisecondsOf(std::int64_t timestamp) {
        if (timestamp == AV_NOPTS_VALUE || timestamp < -MAX_TIMESTAMP || timestamp > MAX_TIMESTAMP) {
            return lastMilliseconds < 0 ? 0 : lastMilliseconds + intervalMilliseconds;
        }
        if (firstTimestamp == AV_NOPTS_VALUE) firstTimestamp = timestamp;
        const std::int64_t ms = av_rescale_q(timestamp - firstTimestamp, timeBase, AVRational{1, 1000});
        // Pictures are shown in the order they come: a time going back counts as the last one.
        return std::max<std::int64_t>(ms, std::max<std::int64_t>(lastMilliseconds, 0));
    }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoDecoder::~VideoDecoder() = default;

// Takes the bytes over and passes them on as shared, read-only data; the overloads end in the one
// taking a source.
std::unique_ptr<VideoDecoder> VideoDecoder::open(std::vector<std::uint8_t> bytes, std::string& error) {
    return open(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)), error);
}

std::unique_ptr<VideoDecoder> VideoDecoder::open(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                 std::string& error) {
    return open(std::make_shared<const Mp4Source>(std::move(bytes)), error);
}

std::unique_ptr<VideoDecoder> VideoDecoder::open(std::shared_ptr<const Mp4Source> source, std::string& error) {
    if (source == nullptr || source->size() == 0) {
        error = "empty file";
        return nullptr;
    }
    FfmpegLog::install();
    auto impl = std::make_unique<Impl>(std::move(source));
    Info info;
    // It refers to the string inside Impl. Declared after `impl`, it goes first on a failed open;
    // on success the move passes on only the pointer, so the string stays where it is.
    const FfmpegLog::Capture capture(impl->damage);
    if (!impl->open(error, info)) return nullptr;
    std::unique_ptr<VideoDecoder> decoder(new VideoDecoder(std::move(impl)));
    decoder->info_ = info;
    return decoder;
}

const std::string& VideoDecoder::damage() const { return impl_->damage; }

// A width or height of 0 or less asks for the picture's own size. A frame passed in with the right
// size is overwritten in place, so it must not be one that is still being shown; otherwise a new
// one is put in `frame`.
VideoDecoder::Step VideoDecoder::next(std::shared_ptr<VideoFrame>& frame, int width, int height, std::string& error) {
    Impl& d = *impl_;
    const FfmpegLog::Capture capture(d.damage);
    const Step step = d.input.forgivingTheCut(d.damage, [&] { return d.receive(error); });
    // A stream that ends without a single picture is a failure, not an empty video.
    if (step == Step::End && !d.decodedAny) {
        error = "no picture could be decoded";
        return Step::Failed;
    }
    if (step != Step::Frame) return step;

    const AVFrame& picture = *d.picture;
    const auto pixelFormat = static_cast<AVPixelFormat>(picture.format);
    // Checked for each picture, since size and format can change within a stream, and before
    // anything is allocated or converted for it.
    if (!sizeFits(picture.width, picture.height) || pixelFormat <= AV_PIX_FMT_NONE || pixelFormat >= AV_PIX_FMT_NB) {
        av_frame_unref(d.picture);
        error = "decoded picture of a size or format out of range";
        return Step::Failed;
    }
    if (width <= 0 || height <= 0) {
        width = picture.width;
        height = picture.height;
    }
    // A request that is too large is cut to the limit, not refused.
    width = std::min(width, MAX_SIDE);
    height = std::min(height, MAX_SIDE);

    const std::int64_t time = d.millisecondsOf(picture.best_effort_timestamp);
    if (!frame || frame->width() != width || frame->height() != height) {
        frame = std::make_shared<VideoFrame>(width, height, time);
    } else {
        frame->setTimeMilliseconds(time);
    }
    const bool converted = d.convert(frame->pixels(), width, height, pixelFormat);
    // The pixels are already in the frame, so the codec gets its buffer back whether or not the
    // conversion worked.
    av_frame_unref(d.picture);
    if (!converted) {
        error = d.scaler == nullptr ? "picture format cannot be converted" : "picture conversion failed";
        return Step::Failed;
    }
    // Moved on only after a successful conversion, so a failed picture neither advances the clock
    // nor counts as decoded.
    d.lastMilliseconds = time;
    d.decodedAny = true;
    return Step::Frame;
}

}  // namespace platform::media

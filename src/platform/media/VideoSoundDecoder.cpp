#include "platform/media/VideoSoundDecoder.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libswresample/swresample.h>
}

#include "platform/media/FfmpegLog.h"

namespace platform::media {
namespace {

constexpr std::int64_t MAX_TIMESTAMP = Mp4Input::MAX_TIMESTAMP;
// More channels than any layout FFmpeg names.
constexpr int MAX_CHANNELS = 64;

}  // namespace

// One decoding of a file's sound, from its opening to its last sample.
class VideoSoundDecoder::Decoding {
public:
    explicit Decoding(std::shared_ptr<const Mp4Source> source) : input_(std::move(source)) {}

    ~Decoding() {
        swr_free(&resampler_);
        av_channel_layout_uninit(&inLayout_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&codec_);
    }
    Decoding(const Decoding&) = delete;
    Decoding& operator=(const Decoding&) = delete;

    Step decodeSome(std::vector<std::int16_t>& out) {
        samples_.clear();
        Step step = Step::More;
        if (!opened_ || phase_ == Phase::Done) {
            step = Step::End;
        } else {
            while (step == Step::More && framesWaiting() < STRETCH_FRAMES) {
                step = input_.forgivingTheCut(damage_, [this] { return advance(); });
                if (!damage_.empty() && !damageFrame_) damageFrame_ = framesOut_;
            }
        }
        if (step != Step::More) phase_ = Phase::Done;
        trimToTheTracksLength();
        framesOut_ += framesWaiting();
        out.swap(samples_);
        return step;
    }

    int channels() const { return channels_; }
    std::string& damage() { return damage_; }
    std::int64_t damageFrame() const { return damageFrame_.value_or(0); }

    // True once the track's decoder is open. Otherwise `problem` says why an audio track
    // cannot be decoded; it stays empty for a file without one, or that is no MP4.
    bool open(std::string& problem) {
        std::string error;
        // A file that is no MP4 cannot be played at all, and the pictures' decoder says so.
        if (!input_.open(error)) return false;
        AVFormatContext* format = input_.format();
        const AVCodec* decoder = nullptr;
        bool guessed = false;
        streamIndex_ = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (streamIndex_ < 0 || decoder == nullptr) {
            // The best track is chosen among those whose header says their rate and
            // channels. An AAC track of a layout without a number of its own (3 channels
            // as "2.1", 7) says them only in its decoder's configuration: the first track
            // with a decoder is taken then, and its decoder learns them there.
            streamIndex_ = -1;
            decoder = nullptr;
            guessed = true;
            bool anyAudio = false;
            for (unsigned i = 0; i < format->nb_streams && streamIndex_ < 0; ++i) {
                const AVCodecParameters* parameters = format->streams[i]->codecpar;
                if (parameters->codec_type != AVMEDIA_TYPE_AUDIO) continue;
                anyAudio = true;
                decoder = avcodec_find_decoder(parameters->codec_id);
                if (decoder != nullptr) streamIndex_ = static_cast<int>(i);
            }
            // A silent video has no audio track at all.
            if (streamIndex_ < 0) return anyAudio ? fail(problem, "no audio track that can be decoded") : false;
        }
        input_.readOnly(streamIndex_);
        const AVStream* stream = format->streams[streamIndex_];
        if (stream->time_base.num > 0 && stream->time_base.den > 0 && stream->duration != AV_NOPTS_VALUE &&
            stream->duration > 0) {
            if (stream->duration > MAX_TIMESTAMP) return fail(problem, TOO_LONG);
            trackFrames_ = av_rescale_q(stream->duration, stream->time_base, AVRational{1, PcmData::SAMPLE_RATE});
            if (*trackFrames_ > VideoSoundDecoder::MAX_FRAMES) return fail(problem, TOO_LONG);
        }
        codec_ = avcodec_alloc_context3(decoder);
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        if (codec_ == nullptr || packet_ == nullptr || frame_ == nullptr) return fail(problem, "out of memory");
        int result = avcodec_parameters_to_context(codec_, stream->codecpar);
        if (result < 0) return fail(problem, Mp4Input::errorText(result));
        // One thread: the decoding already runs beside the game, and its output must not
        // depend on scheduling.
        codec_->thread_count = 1;
        result = avcodec_open2(codec_, decoder, nullptr);
        // A track that says its channels nowhere: the decoder's own words say what it missed.
        if (result < 0 && guessed) {
            return fail(problem, "no audio track that can be decoded (" + Mp4Input::errorText(result) + ")");
        }
        if (result < 0) return fail(problem, "decoder refused the track (" + Mp4Input::errorText(result) + ")");
        opened_ = true;
        return true;
    }

    static bool fail(std::string& problem, const std::string& reason) {
        problem = reason;
        return false;
    }

private:
    enum class Phase { Reading, Flushing, Done };

    std::int64_t framesWaiting() const {
        return channels_ > 0 ? static_cast<std::int64_t>(samples_.size()) / channels_ : 0;
    }

    // One packet read and decoded, or the decoder's last frames once the packets are over.
    // Damage inside the track costs the damaged part only; it is noted.
    Step advance() {
        if (phase_ == Phase::Reading) {
            const int read = input_.readPacket(packet_);
            if (read < 0) {
                if (read != AVERROR_EOF) noteDamage("reading failed (" + Mp4Input::errorText(read) + ")");
                phase_ = Phase::Flushing;
                return Step::More;
            }
            if (packet_->stream_index != streamIndex_) {
                av_packet_unref(packet_);
                return Step::More;
            }
            const int sent = avcodec_send_packet(codec_, packet_);
            av_packet_unref(packet_);
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                noteDamage(Mp4Input::errorText(sent));
                if (sent != AVERROR_INVALIDDATA) {
                    phase_ = Phase::Flushing;
                    return Step::More;
                }
            }
            const Received received = receive();
            if (received == Received::TooLong) return Step::TooLong;
            if (received == Received::Failed) return drain() ? Step::End : Step::TooLong;
            return Step::More;
        }
        avcodec_send_packet(codec_, nullptr);
        if (receive() == Received::TooLong) return Step::TooLong;
        return drain() ? Step::End : Step::TooLong;
    }

    enum class Received { More, Failed, TooLong };

    // Converts every frame the decoder has ready.
    Received receive() {
        for (;;) {
            const int received = avcodec_receive_frame(codec_, frame_);
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return Received::More;
            if (received == AVERROR_INVALIDDATA) {
                noteDamage(Mp4Input::errorText(received));
                continue;
            }
            if (received < 0) {
                noteDamage("decoding failed (" + Mp4Input::errorText(received) + ")");
                return Received::Failed;
            }
            const bool fits = convert();
            av_frame_unref(frame_);
            if (!fits) return Received::TooLong;
        }
    }

    // The encoder's padding, which fills the last frame, is decoded too: the track's
    // length says where the sound ends.
    void trimToTheTracksLength() {
        if (!trackFrames_ || *trackFrames_ <= 0) return;
        const std::int64_t left = std::max<std::int64_t>(0, *trackFrames_ - framesOut_);
        const auto count = static_cast<std::size_t>(left) * static_cast<std::size_t>(channels_);
        if (count < samples_.size()) samples_.resize(count);
    }

    // The samples the resampler still holds. False when they make the sound too long.
    bool drain() { return resampler_ == nullptr || append(nullptr, 0); }

    // False when the frame makes the sound too long; a frame that cannot be converted is
    // left out.
    bool convert() {
        const AVFrame& frame = *frame_;
        if (frame.nb_samples <= 0) return true;
        const int rate = frame.sample_rate > 0 ? frame.sample_rate : codec_->sample_rate;
        const int count = frame.ch_layout.nb_channels;
        const auto format = static_cast<AVSampleFormat>(frame.format);
        if (rate < VideoSoundDecoder::MIN_SAMPLE_RATE || rate > VideoSoundDecoder::MAX_SAMPLE_RATE) {
            noteDamage("sample rate " + std::to_string(rate) + " out of range");
            return true;
        }
        if (count < 1 || count > MAX_CHANNELS || format <= AV_SAMPLE_FMT_NONE || format >= AV_SAMPLE_FMT_NB) {
            noteDamage("sound of a channel count or format out of range");
            return true;
        }
        AVChannelLayout layout{};
        if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_check(&frame.ch_layout) == 0) {
            av_channel_layout_default(&layout, count);
        } else if (av_channel_layout_copy(&layout, &frame.ch_layout) < 0) {
            noteDamage("out of memory");
            return true;
        }
        const bool same = resampler_ != nullptr && rate == inRate_ && format == inFormat_ &&
                          av_channel_layout_compare(&layout, &inLayout_) == 0;
        if (!same) {
            // A sound that changes its form on the way: what the old form left is kept.
            if (!drain()) {
                av_channel_layout_uninit(&layout);
                return false;
            }
            if (!resampleFrom(layout, format, rate)) {
                av_channel_layout_uninit(&layout);
                return true;
            }
        }
        av_channel_layout_uninit(&layout);
        return append(const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
    }

    // Sets the resampler up for frames of this form. The output's channels are fixed by the
    // first frame.
    bool resampleFrom(AVChannelLayout& layout, AVSampleFormat format, int rate) {
        swr_free(&resampler_);
        av_channel_layout_uninit(&inLayout_);
        if (channels_ == 0) channels_ = layout.nb_channels == 1 ? 1 : 2;
        AVChannelLayout out{};
        av_channel_layout_default(&out, channels_);
        const int result = swr_alloc_set_opts2(&resampler_, &out, AV_SAMPLE_FMT_S16, PcmData::SAMPLE_RATE, &layout,
                                               format, rate, 0, nullptr);
        av_channel_layout_uninit(&out);
        if (result < 0 || resampler_ == nullptr || swr_init(resampler_) < 0) {
            swr_free(&resampler_);
            noteDamage("the sound cannot be converted");
            return false;
        }
        inRate_ = rate;
        inFormat_ = format;
        av_channel_layout_copy(&inLayout_, &layout);
        return true;
    }

    // Converts `count` frames (none: what the resampler holds) onto the samples.
    bool append(const std::uint8_t** in, int count) {
        const int room = swr_get_out_samples(resampler_, count);
        if (room <= 0) return true;
        const std::int64_t have = framesWaiting();
        if (framesOut_ + have + room > VideoSoundDecoder::MAX_FRAMES) return false;
        samples_.resize(static_cast<std::size_t>(have + room) * static_cast<std::size_t>(channels_));
        auto* out = reinterpret_cast<std::uint8_t*>(samples_.data() + have * channels_);
        const int got = swr_convert(resampler_, &out, room, in, count);
        samples_.resize(static_cast<std::size_t>(have + (got > 0 ? got : 0)) * static_cast<std::size_t>(channels_));
        if (got < 0) noteDamage("the sound cannot be converted (" + Mp4Input::errorText(got) + ")");
        return true;
    }

    void noteDamage(const std::string& what) {
        if (damage_.empty()) damage_ = what;
    }

    Mp4Input input_;
    AVCodecContext* codec_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    SwrContext* resampler_ = nullptr;
    // The form of the frames the resampler was set up for.
    AVChannelLayout inLayout_{};
    AVSampleFormat inFormat_ = AV_SAMPLE_FMT_NONE;
    int inRate_ = 0;
    int streamIndex_ = -1;
    // The track's length in frames at the mixer's rate, when its header says it.
    std::optional<std::int64_t> trackFrames_;
    int channels_ = 0;
    // The stretch being decoded.
    std::vector<std::int16_t> samples_;
    // Frames handed out in the stretches before.
    std::int64_t framesOut_ = 0;
    Phase phase_ = Phase::Reading;
    bool opened_ = false;
    std::string damage_;
    std::optional<std::int64_t> damageFrame_;
};

VideoSoundDecoder::VideoSoundDecoder(Mp4Input::Bytes bytes)
    : VideoSoundDecoder(std::make_shared<const Mp4Source>(std::move(bytes))) {}

VideoSoundDecoder::VideoSoundDecoder(std::shared_ptr<const Mp4Source> source)
    : decoding_(std::make_unique<Decoding>(std::move(source))) {
    FfmpegLog::install();
}

VideoSoundDecoder::~VideoSoundDecoder() = default;

bool VideoSoundDecoder::open(std::string& problem) {
    const FfmpegLog::Capture capture(decoding_->damage());
    return decoding_->open(problem);
}

VideoSoundDecoder::Step VideoSoundDecoder::decodeSome(std::vector<std::int16_t>& samples) {
    const FfmpegLog::Capture capture(decoding_->damage());
    return decoding_->decodeSome(samples);
}

int VideoSoundDecoder::channels() const { return decoding_->channels(); }

const std::string& VideoSoundDecoder::damage() const { return decoding_->damage(); }

std::int64_t VideoSoundDecoder::damageFrame() const { return decoding_->damageFrame(); }

VideoSoundDecoder::Result VideoSoundDecoder::decode(Mp4Input::Bytes bytes, const std::atomic<bool>& stop) {
    VideoSoundDecoder decoder(std::move(bytes));
    Result result;
    if (!decoder.open(result.problem)) return result;
    std::vector<std::int16_t> whole;
    std::vector<std::int16_t> stretch;
    for (;;) {
        if (stop) return result;
        const Step step = decoder.decodeSome(stretch);
        whole.insert(whole.end(), stretch.begin(), stretch.end());
        if (step == Step::TooLong) {
            result.problem = TOO_LONG;
            return result;
        }
        if (step == Step::End) break;
    }
    if (whole.empty()) {
        result.problem = decoder.damage().empty() ? "no sound could be decoded" : decoder.damage();
        return result;
    }
    result.pcm = PcmData::own(std::move(whole), decoder.channels());
    result.problem = decoder.damage();
    return result;
}

}  // namespace platform::media

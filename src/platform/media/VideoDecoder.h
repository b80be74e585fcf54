#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::media {

class Mp4Source;
class VideoFrame;

// The first video track of an MP4 file (in memory, or read as it plays), decoded with FFmpeg and converted
// (and scaled) to ARGB32 pictures. FFmpeg does the parsing; every size it reports is
// checked against the limits below before a byte is converted. Not thread-safe: one
// thread uses one decoder.
class VideoDecoder {
public:
    // Pictures larger than this on either side (or in area) are refused.
    static constexpr int MAX_SIDE = 8192;
    static constexpr std::int64_t MAX_PIXELS = 8192LL * 4320;

    struct Info {
        int width = 0;
        int height = 0;
        // Milliseconds; nullopt when the file does not say.
        std::optional<std::int64_t> durationMilliseconds;
        // Frames per second; 0 when the file does not say.
        double frameRate = 0;
        // How long a picture stands, from the frame rate; 0 when the file does not say.
        std::int64_t frameIntervalMilliseconds = 0;
    };

    enum class Step { Frame, End, Failed };

    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Null with the reason in `error` when the bytes are no playable video.
    static std::unique_ptr<VideoDecoder> open(std::vector<std::uint8_t> bytes, std::string& error);
    // The same over bytes that others read too (the decoder of the file's sound).
    static std::unique_ptr<VideoDecoder> open(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                              std::string& error);
    // The same over a source that others read too.
    static std::unique_ptr<VideoDecoder> open(std::shared_ptr<const Mp4Source> source, std::string& error);

    const Info& info() const { return info_; }

    // Decodes the next picture into `frame`, made anew unless the one given has the
    // wanted size (0 x 0: the video's own). Its time counts from the first picture.
    Step next(std::shared_ptr<VideoFrame>& frame, int width, int height, std::string& error);

    // The first damage met so far in FFmpeg's words (a picture it had to conceal, data it
    // could not use), or empty. Damage does not stop the video: the pictures go on.
    const std::string& damage() const;

private:
    struct Impl;
    explicit VideoDecoder(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
    Info info_;
};

}  // namespace platform::media

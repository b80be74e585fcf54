#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/content/AudioClip.h"

namespace tools::content {

// MP4 files of generated pictures, encoded with libavcodec's MPEG-4 video encoder, and
// of their sound, if they have one, encoded with its AAC encoder; each on one thread with
// FFmpeg's bit-exact flags, so the same pictures and sound give the same bytes.
struct Mp4Video {
    int width = 0;
    int height = 0;
    int frameRate = 30;
    int frameCount = 0;
    // Paints picture `index` as opaque 0xAARRGGBB pixels, rows packed (width * height).
    std::function<void(int index, std::vector<std::uint32_t>& pixels)> paint;
    // The sound track, starting with the first picture; none when it has no frames. One to
    // eight channels, in FFmpeg's default layout for their number.
    AudioClip sound;

    // `indexRoomBytes`: room kept at the file's start for its index, which otherwise follows
    // the pictures: a file whose index comes first opens even when its end is missing. Too
    // little for the index fails the encoding.
    std::optional<std::vector<std::uint8_t>> encode(std::string& error, int indexRoomBytes = 0) const;
};

}  // namespace tools::content

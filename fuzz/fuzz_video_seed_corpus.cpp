/*
 * Goes through a fixed table of shapes and makes one file from each: a callback paints the
 * pictures when the encoder asks for them, the sound samples are filled in beforehand, and the
 * encoded bytes are written in one go. The first failure to encode or write ends the run with
 * status 1 and leaves the files written so far.
 */
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/content/Mp4Video.h"

// video_seed_corpus FOLDER: writes a few small MP4 files (sizes, frame rates and lengths
// that differ, moving pictures so that the encoder writes predicted frames), some with a
// sound track of one or two channels.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: video_seed_corpus FOLDER\n");
        return 2;
    }
    struct Shape {
        int width, height, frameRate, frames;
        int soundChannels;  // 0: no sound track
    };
    const Shape shapes[] = {{16, 16, 30, 2, 0}, {48, 32, 25, 6, 0}, {32, 64, 10, 12, 0},
                            {8, 8, 1, 1, 0},    {16, 16, 30, 3, 1}, {32, 16, 10, 2, 2}};
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const Shape& shape : shapes) {
        tools::content::Mp4Video video{
            shape.width,
            shape.height,
            shape.frameRate,
            shape.frames,
            [width = shape.width](int index, std::vector<std::uint32_t>& pixels) {
                for (std::size_t p = 0; p < pixels.size(); ++p) {
                    const auto x = static_cast<std::uint32_t>(p % static_cast<std::size_t>(width));
                    // Each column is 16 above its left neighbour and each picture 24 above the one
                    // before, wrapped to a byte, so the stripes move from picture to picture.
                    // Column 3 of picture 2 gives 48 + 48 = 96; of picture 10, 48 + 240 = 288,
                    // which wraps to 32.
                    const auto level = (x * 16 + static_cast<std::uint32_t>(index) * 24) & 0xFF;
                    // Green falls as red rises: level 96 makes 0xFF609F40.
                    pixels[p] = 0xFF000000u | level << 16 | (255 - level) << 8 | 0x40;
                }
            },
            {}};
        // A rising tone as long as the pictures, the two sides apart.
        video.sound.channels = shape.soundChannels;
        // Multiplied before dividing, since in whole numbers 3 pictures at 30 a second would be 0
        // seconds and give no sound.
        const std::size_t soundFrames = shape.soundChannels == 0 ? 0
                                                                 : static_cast<std::size_t>(shape.frames) *
                                                                       tools::content::AudioClip::SAMPLE_RATE /
                                                                       static_cast<std::size_t>(shape.frameRate);
        for (std::size_t i = 0; i < soundFrames; ++i) {
            // Samples are interleaved, one per side for each sound frame; side 1 starts 50 Hz
            // above side 0.
            for (int side = 0; side < shape.soundChannels; ++side) {
                const double t = static_cast<double>(i) / tools::content::AudioClip::SAMPLE_RATE;
                video.sound.samples.push_back(
                    static_cast<float>(0.4 * std::sin(6.2832 * (300 + 200 * t + 50 * side) * t)));
            }
        }
        std::string error;
        const auto bytes = video.encode(error);
        if (!bytes) {
            std::fprintf(stderr, "video_seed_corpus: %s\n", error.c_str());
            return 1;
        }
        // The frame rate is not part of the name, so two shapes that differ only in it would
        // overwrite each other.
        const std::string name =
            std::to_string(shape.width) + "x" + std::to_string(shape.height) + "-" + std::to_string(shape.frames) +
            (shape.soundChannels > 0 ? "-sound" + std::to_string(shape.soundChannels) : "") + ".mp4";
        std::ofstream file(folder / name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        if (!file) return 1;
    }
    return 0;
}

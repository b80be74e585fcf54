#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Mp3Writer.h"

// mp3_seed_corpus FOLDER: writes short MP3 files for the decoder's fuzz target: mono
// and stereo at the mixer's rate and at rates it resamples, with their gapless tags,
// and one cut off inside a frame.
namespace {

void write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mp3_seed_corpus FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    using test_support::encodeMp3;
    using test_support::sineWave;
    write(folder / "mono44.mp3", encodeMp3(sineWave(440, 60, 1), 1));
    write(folder / "stereo44.mp3", encodeMp3(sineWave(660, 60, 2), 2));
    write(folder / "mono22.mp3", encodeMp3(sineWave(440, 80, 1, 0.5, 22050), 1, 22050));
    write(folder / "stereo48.mp3", encodeMp3(sineWave(330, 60, 2, 0.5, 48000), 2, 48000));
    std::vector<std::uint8_t> cut = encodeMp3(sineWave(440, 120, 1), 1);
    cut.resize(cut.size() * 2 / 3);
    write(folder / "cut.mp3", cut);
    return 0;
}

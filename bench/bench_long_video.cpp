// A video's file is read and its sound decoded as the video plays: a 10-minute video
// costs about what a 3-second one does. Two videos of one form (640 x 296 pictures at 30 a second, with
// stereo music), one of 3 seconds as the intro's and one of
// 10 minutes, each played on the headless host on exact frames for its first 300 frames
// in a process of its own: the long one's peak resident memory beyond the short one's
// (goal: 30 MB or less) and the ratio of their wall times (goal: 1.5 or less). Each is
// the median of a few runs.

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/media/NetConnection.h"
#include "platform/media/NetStream.h"
#include "support/GoalVerdict.h"
#include "support/PeakResident.h"
#include "tools/content/Mp4Video.h"

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 296;
constexpr int FRAME_RATE = 30;
constexpr int SHORT_SECONDS = 3;
constexpr int LONG_SECONDS = 600;
constexpr int FRAMES_TIMED = 300;
constexpr int RUNS = 5;

// Music enough for the AAC encoder to have work in every frame: two gliding tones.
tools::content::AudioClip music(int seconds) {
    tools::content::AudioClip sound;
    sound.channels = 2;
    const auto frames = static_cast<std::size_t>(seconds) * tools::content::AudioClip::SAMPLE_RATE;
    sound.samples.resize(2 * frames);
    double left = 0;
    double right = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = std::fmod(static_cast<double>(i) / tools::content::AudioClip::SAMPLE_RATE, 8.0);
        left += 2 * 3.141592653589793 * (220 + 60 * t) / tools::content::AudioClip::SAMPLE_RATE;
        right += 2 * 3.141592653589793 * (660 - 40 * t) / tools::content::AudioClip::SAMPLE_RATE;
        sound.samples[2 * i] = static_cast<float>(0.3 * std::sin(left));
        sound.samples[2 * i + 1] = static_cast<float>(0.2 * std::sin(right));
    }
    return sound;
}

bool writeVideo(const std::filesystem::path& path, int seconds) {
    tools::content::Mp4Video video{WIDTH,
                                   HEIGHT,
                                   FRAME_RATE,
                                   seconds * FRAME_RATE,
                                   [](int index, std::vector<std::uint32_t>& pixels) {
                                       // A sky that slowly darkens and lightens: the file's
                                       // bytes are mostly its sound, as the sound is what
                                       // is measured (the whole file is read either way).
                                       const auto level = static_cast<std::uint32_t>(80 + index / 4 % 120);
                                       std::fill(pixels.begin(), pixels.end(), 0xFF000000u | level << 8 | 0xC0u);
                                   },
                                   music(seconds)};
    std::string error;
    const std::optional<std::vector<std::uint8_t>> bytes = video.encode(error);
    if (!bytes) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    return true;
}

// The child's side: plays the file and prints "<peak MB> <seconds>".
int playFirstFrames(const std::string& path) {
    platform::host::HeadlessHost host(platform::host::HostSettings{WIDTH, HEIGHT});
    auto connection = std::make_shared<platform::media::NetConnection>();
    connection->connect(std::nullopt);
    auto stream = std::make_shared<platform::media::NetStream>(connection);
    host.stage().stageVideos().at(0)->attachNetStream(stream);
    const auto started = std::chrono::steady_clock::now();
    stream->play("file://" + path);
    host.tick(FRAMES_TIMED);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%.3f %.6f\n", bench_support::peakResidentMegabytes(), seconds);
    return 0;
}

struct Figures {
    double peakMegabytes = 0;
    double seconds = 0;
};

// The median of RUNS child processes; nullopt when one failed.
std::optional<Figures> measure(const std::string& self, const std::filesystem::path& video) {
    std::vector<Figures> runs;
    for (int run = 0; run < RUNS; ++run) {
        const std::string command = "'" + self + "' --play '" + video.string() + "'";
        FILE* child = popen(command.c_str(), "r");
        if (child == nullptr) return std::nullopt;
        Figures figures;
        const int read = std::fscanf(child, "%lf %lf", &figures.peakMegabytes, &figures.seconds);
        if (pclose(child) != 0 || read != 2) return std::nullopt;
        runs.push_back(figures);
    }
    const auto middle = [&runs](double Figures::*field) {
        std::vector<double> values;
        for (const Figures& figures : runs) values.push_back(figures.*field);
        std::nth_element(values.begin(), values.begin() + RUNS / 2, values.end());
        return values[RUNS / 2];
    };
    return Figures{middle(&Figures::peakMegabytes), middle(&Figures::seconds)};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--play") return playFirstFrames(argv[2]);
    std::array<char, 4096> self{};
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (length <= 0) return 1;
    const auto folder =
        std::filesystem::temp_directory_path() / ("pelagrin-bench-long-video-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto shortVideo = folder / "short.mp4";
    const auto longVideo = folder / "long.mp4";
    std::optional<Figures> shortFigures;
    std::optional<Figures> longFigures;
    if (writeVideo(shortVideo, SHORT_SECONDS) && writeVideo(longVideo, LONG_SECONDS)) {
        shortFigures = measure(self.data(), shortVideo);
        longFigures = measure(self.data(), longVideo);
    }
    std::filesystem::remove_all(folder);
    if (!shortFigures || !longFigures) {
        std::fprintf(stderr, "the videos could not be made or played\n");
        bench_support::printGoal("long video extra resident MB <= 30", std::nullopt);
        bench_support::printGoal("long video first frames time ratio <= 1.5", std::nullopt);
        return 1;
    }
    const double extra = longFigures->peakMegabytes - shortFigures->peakMegabytes;
    const double ratio = longFigures->seconds / shortFigures->seconds;
    std::printf("short video peak resident MB: %.1f\n", shortFigures->peakMegabytes);
    std::printf("short video first frames seconds: %.3f\n", shortFigures->seconds);
    std::printf("long video first frames seconds: %.3f\n", longFigures->seconds);
    std::printf("long video extra resident MB: %.1f\n", extra);
    std::printf("long video first frames time ratio: %.2f\n", ratio);
    bench_support::printGoal("long video extra resident MB <= 30", extra <= 30);
    bench_support::printGoal("long video first frames time ratio <= 1.5", ratio <= 1.5);
    return 0;
}

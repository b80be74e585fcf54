// 32 voices of 44.1 kHz stereo mixed for 10 s of audio by our mixer, against the time
// budget of that audio, and the same voices from the same samples mixed by SDL_mixer.
//
// Our mixer renders 1024-frame buffers as a device would pull them, with each voice's
// volume changed now and then so that ramps run part of the time. SDL_mixer runs in
// SDL's "disk" audio driver writing to /dev/null with no delay, so its audio thread
// mixes as fast as it can; its post-mix hook counts and times the buffers. The best of
// five runs of each is taken.
//
// Times are CPU time of the thread that mixes (our caller's, SDL's audio thread), not
// wall time: on a loaded machine wall time counts the turns other programs took, and the
// difference of two such times (SDL_mixer less its driver's loop) swung by a factor of
// seven from one run to the next.

#include <SDL.h>
#include <SDL_mixer.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "platform/media/Mixer.h"
#include "platform/media/PcmData.h"
#include "support/GoalVerdict.h"

namespace {

using platform::media::Mixer;
using platform::media::PcmData;

constexpr int VOICES = Mixer::CHANNELS;
constexpr int BUFFER_FRAMES = 1024;
constexpr int AUDIO_SECONDS = 10;
constexpr int TOTAL_FRAMES = PcmData::SAMPLE_RATE * AUDIO_SECONDS;
constexpr int BUFFERS = (TOTAL_FRAMES + BUFFER_FRAMES - 1) / BUFFER_FRAMES;
constexpr int RUNS = 5;

// Voice i: a stereo clip of 1 to 2.5 s, two detuned tones with a little noise, so that
// no two voices share a length or a loop point.
std::vector<std::vector<std::int16_t>> makeClips() {
    std::vector<std::vector<std::int16_t>> clips;
    std::uint32_t noise = 12345;
    for (int i = 0; i < VOICES; ++i) {
        const int frames = PcmData::SAMPLE_RATE + i * PcmData::SAMPLE_RATE / 20;
        std::vector<std::int16_t> samples(2 * static_cast<std::size_t>(frames));
        for (int f = 0; f < frames; ++f) {
            noise = noise * 1664525u + 1013904223u;
            const double t = static_cast<double>(f) / PcmData::SAMPLE_RATE;
            const double jitter = static_cast<double>(noise >> 16) / 65536.0 - 0.5;
            samples[2 * f] = static_cast<std::int16_t>(6000 * std::sin(2 * M_PI * (110 + 17 * i) * t) + 500 * jitter);
            samples[2 * f + 1] =
                static_cast<std::int16_t>(6000 * std::sin(2 * M_PI * (113 + 17 * i) * t) - 500 * jitter);
        }
        clips.push_back(std::move(samples));
    }
    return clips;
}

// The CPU time the calling thread has used.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double timeOurs(const std::vector<std::vector<std::int16_t>>& clips) {
    std::vector<std::shared_ptr<const PcmData>> pcm;
    for (const auto& clip : clips) pcm.push_back(PcmData::view(clip, 2));
    std::vector<float> out(2 * BUFFER_FRAMES);
    std::vector<Mixer::VoiceId> finished;
    double best = 1e9;
    for (int run = 0; run < RUNS; ++run) {
        Mixer mixer;
        std::vector<Mixer::VoiceId> voices;
        for (int i = 0; i < VOICES; ++i)
            voices.push_back(mixer.start(pcm[static_cast<std::size_t>(i)], 0, 1000, 0.8, 0));
        const double start = threadCpuSeconds();
        for (int buffer = 0; buffer < BUFFERS; ++buffer) {
            // Every voice gets a new volume and pan about every 16 buffers (0.37 s),
            // a few voices at each buffer: a quarter of the voices ramp at any time.
            for (int i = buffer % 16; i < VOICES; i += 16) {
                const double level = 0.5 + 0.4 * std::sin(buffer * 0.05 + i);
                mixer.setVolume(voices[static_cast<std::size_t>(i)], level, 0.3 * std::cos(buffer * 0.07 + i));
            }
            mixer.render(out.data(), BUFFER_FRAMES);
            mixer.collect(finished);
        }
        best = std::min(best, threadCpuSeconds() - start);
        if (out[0] > 2.0f) std::printf("impossible\n");  // keeps the output alive
    }
    return best;
}

struct SdlMixerClock {
    std::atomic<int> buffers{0};
    std::atomic<bool> counting{false};
    double runStart = 0;  // CPU time of SDL's audio thread
    std::vector<double> runs;
};

SdlMixerClock sdlClock;

// SDL's audio thread, after SDL_mixer mixed a buffer.
void countBuffer(void*, Uint8*, int) {
    if (!sdlClock.counting.load()) return;
    const int count = ++sdlClock.buffers;
    if (count == 1) {
        sdlClock.runStart = threadCpuSeconds();
    } else if (count == BUFFERS + 1) {
        sdlClock.runs.push_back(threadCpuSeconds() - sdlClock.runStart);
        sdlClock.buffers = 0;
        if (static_cast<int>(sdlClock.runs.size()) == RUNS) sdlClock.counting = false;
    }
}

// The best time of SDL_mixer for 10 s of the first `voices` clips; below 0 when it
// cannot run.
double timeSdlMixer(std::vector<std::vector<std::int16_t>>& clips, int voices) {
    sdlClock.buffers = 0;
    sdlClock.runs.clear();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
    if (SDL_Init(SDL_INIT_AUDIO) != 0) return -1;
    if (Mix_OpenAudio(PcmData::SAMPLE_RATE, AUDIO_S16SYS, 2, BUFFER_FRAMES) != 0) {
        SDL_Quit();
        return -1;
    }
    Mix_AllocateChannels(VOICES);
    std::vector<Mix_Chunk*> chunks;
    for (int i = 0; i < voices; ++i) {
        auto& clip = clips[static_cast<std::size_t>(i)];
        chunks.push_back(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.data()),
                                           static_cast<Uint32>(clip.size() * sizeof(std::int16_t))));
        Mix_Volume(static_cast<int>(chunks.size()) - 1, MIX_MAX_VOLUME * 4 / 5);
        Mix_PlayChannel(static_cast<int>(chunks.size()) - 1, chunks.back(), -1);
    }
    Mix_SetPostMix(countBuffer, nullptr);
    sdlClock.counting = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (sdlClock.counting.load() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
    if (sdlClock.runs.size() < RUNS) return -1;
    return *std::min_element(sdlClock.runs.begin(), sdlClock.runs.end());
}

}  // namespace

int main() {
    auto clips = makeClips();
    const double ours = timeOurs(clips);
    std::printf("voices: %d, audio: %d s, buffers of %d frames\n", VOICES, AUDIO_SECONDS, BUFFER_FRAMES);
    std::printf("ours: %.2f ms\n", ours * 1000);
    std::printf("real-time fraction: %.5f (goal < 0.005)\n", ours / AUDIO_SECONDS);
    std::printf("times: CPU time of the mixing thread\n");
    const double sdl = timeSdlMixer(clips, VOICES);
    // What the driver's own loop costs, without any voice, for a sense of the fairness.
    const double driver = timeSdlMixer(clips, 0);
    bench_support::printGoal("real-time fraction < 0.005", ours / AUDIO_SECONDS < 0.005);
    if (sdl < 0) {
        std::printf("sdl_mixer: could not run in SDL's disk audio driver\n");
        bench_support::printGoal("ours/sdl_mixer >= 1.0", std::nullopt);
        return 0;
    }
    // The driver's own loop is not mixing: the figure compares the mixing alone, which is
    // the harder comparison for us.
    const double sdlMixing = driver > 0 && driver < sdl ? sdl - driver : sdl;
    std::printf("sdl_mixer: %.2f ms (%.2f ms of it the disk driver's loop with no voice)\n", sdl * 1000, driver * 1000);
    std::printf("ours/sdl_mixer: %.2f (goal >= 1.0; SDL_mixer's mixing alone)\n", sdlMixing / ours);
    std::printf("ours/sdl_mixer with the driver's loop: %.2f\n", sdl / ours);
    bench_support::printGoal("ours/sdl_mixer >= 1.0", sdlMixing / ours >= 1.0);
    return 0;
}

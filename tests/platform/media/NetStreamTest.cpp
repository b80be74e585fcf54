#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/ThreadStart.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/Mp4Input.h"
#include "platform/media/NetConnection.h"
#include "platform/media/NetStatusEvent.h"
#include "platform/media/NetStream.h"
#include "platform/media/PcmStream.h"
#include "platform/media/VideoDecoder.h"
#include "platform/media/VideoFrame.h"
#include "platform/media/VideoPlayback.h"
#include "platform/media/VideoSoundDecoder.h"
#include "support/BusyPictures.h"
#include "support/TestOutput.h"
#include "tools/content/Mp4Video.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::Clock;
using platform::core::ErrorCapture;
using platform::core::Event;
using platform::core::ThreadStart;
using platform::display::Rectangle;
using platform::display::Sprite;
using platform::host::HeadlessHost;
using platform::host::HostSettings;
using platform::media::NetConnection;
using platform::media::NetStatusEvent;
using platform::media::NetStream;
using platform::media::NetStreamClient;
using platform::media::PcmStream;
using platform::media::SoundTransform;
using platform::media::VideoDecoder;
using platform::media::VideoFrame;
using platform::media::VideoMetaData;
using platform::media::VideoPlayback;
using platform::media::VideoSoundDecoder;
using tools::content::AudioClip;

constexpr int VIDEO_WIDTH = 64;
constexpr int VIDEO_HEIGHT = 32;

constexpr double BURST_LEVEL = 0.5;
constexpr double BURST_MILLISECONDS = 20;

// Picture i is grey level 20 + 20 * i all over, so the picture shown tells its index.
std::vector<std::uint8_t> greyRamp(int frames, int frameRate, AudioClip sound = {}) {
    tools::content::Mp4Video video{VIDEO_WIDTH,
                                   VIDEO_HEIGHT,
                                   frameRate,
                                   frames,
                                   [](int index, std::vector<std::uint32_t>& pixels) {
                                       const auto level = static_cast<std::uint32_t>(20 + 20 * index);
                                       for (auto& p : pixels) p = 0xFF000000u | level << 16 | level << 8 | level;
                                   },
                                   std::move(sound)};
    std::string error;
    auto bytes = video.encode(error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or(std::vector<std::uint8_t>{});
}

// A mono sound as long as `frames` pictures at `frameRate`, silent but for a burst of a
// 2 kHz tone at the start of every picture.
AudioClip burstsWithEachPicture(int frames, int frameRate) {
    AudioClip sound;
    sound.samples.resize(static_cast<std::size_t>(frames) * AudioClip::SAMPLE_RATE /
                         static_cast<std::size_t>(frameRate));
    const auto burst = static_cast<std::size_t>(BURST_MILLISECONDS * AudioClip::SAMPLE_RATE / 1000);
    for (int picture = 0; picture < frames; ++picture) {
        const auto start =
            static_cast<std::size_t>(picture) * AudioClip::SAMPLE_RATE / static_cast<std::size_t>(frameRate);
        for (std::size_t i = 0; i < burst; ++i) {
            const double t = static_cast<double>(i) / AudioClip::SAMPLE_RATE;
            sound.samples[start + i] = static_cast<float>(BURST_LEVEL * std::sin(2 * 3.141592653589793 * 2000 * t));
        }
    }
    return sound;
}

// Stereo that changes at every sample, as music does: two tones that glide, unlike on
// each side, so that a sample heard at the wrong place or on the wrong side shows.
AudioClip glidingTones(double seconds) {
    AudioClip sound;
    sound.channels = 2;
    const auto frames = static_cast<std::size_t>(seconds * AudioClip::SAMPLE_RATE);
    sound.samples.resize(2 * frames);
    double left = 0;
    double right = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / AudioClip::SAMPLE_RATE;
        left += 2 * 3.141592653589793 * (300 + 40 * t) / AudioClip::SAMPLE_RATE;
        right += 2 * 3.141592653589793 * (900 - 30 * t) / AudioClip::SAMPLE_RATE;
        sound.samples[2 * i] = static_cast<float>(0.3 * std::sin(left));
        sound.samples[2 * i + 1] = static_cast<float>(0.2 * std::sin(right));
    }
    return sound;
}

// Where bursts begin in captured stereo output, in milliseconds from its first frame: the
// first frame above a fifth of the burst's level after 30 ms below it.
std::vector<double> burstsHeard(const std::vector<float>& heard) {
    std::vector<double> onsets;
    constexpr auto quiet = static_cast<std::size_t>(30 * AudioClip::SAMPLE_RATE / 1000);
    std::size_t quietFrames = quiet;
    for (std::size_t frame = 0; 2 * frame < heard.size(); ++frame) {
        if (std::abs(heard[2 * frame]) <= BURST_LEVEL / 5) {
            ++quietFrames;
            continue;
        }
        if (quietFrames >= quiet) onsets.push_back(static_cast<double>(frame) * 1000 / AudioClip::SAMPLE_RATE);
        quietFrames = 0;
    }
    return onsets;
}

// The index of the grey picture that a pixel shows (MPEG-4 is lossy: nearest level).
int greyIndex(std::uint32_t argb) {
    const int level = static_cast<int>(argb & 0xFF);
    return (level - 20 + 10) / 20;
}

// Where a packet of a file lies, and whose it is.
struct PacketPlace {
    bool sound = false;
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::int64_t milliseconds = 0;
};

// Every packet of the file, in the order the demuxer reads them.
std::vector<PacketPlace> packetsOf(const std::vector<std::uint8_t>& bytes) {
    platform::media::Mp4Input input(std::make_shared<const std::vector<std::uint8_t>>(bytes));
    std::string error;
    EXPECT_TRUE(input.open(error)) << error;
    std::vector<PacketPlace> places;
    AVPacket* packet = av_packet_alloc();
    while (input.format() != nullptr && packet != nullptr && input.readPacket(packet) >= 0) {
        const AVStream* stream = input.format()->streams[packet->stream_index];
        places.push_back({stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO, packet->pos, packet->pos + packet->size,
                          av_rescale_q(packet->pts, stream->time_base, AVRational{1, 1000})});
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    return places;
}

// Waits until `done` holds, doing `between` at each look. The bound is on a hang only: a
// broken stream fails the test's checks afterwards instead of blocking the run for ever.
void waitUntil(
    const std::function<bool()>& done, const std::function<void()>& between = [] {},
    std::chrono::milliseconds pause = std::chrono::milliseconds(1)) {
    const auto started = std::chrono::steady_clock::now();
    while (!done() && std::chrono::steady_clock::now() - started < std::chrono::seconds(20)) {
        between();
        std::this_thread::sleep_for(pause);
    }
}

class NetStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::absolute(test_support::scratchFolder("net-stream"));
        ramp_ = folder_ / "ramp.mp4";
        rampBytes_ = greyRamp(10, 10);
        write(ramp_, rampBytes_);
        HostSettings settings;
        settings.width = VIDEO_WIDTH;
        settings.height = VIDEO_HEIGHT;
        host_ = std::make_unique<HeadlessHost>(settings);
        connection_ = std::make_shared<NetConnection>();
        ASSERT_TRUE(connection_->connect(std::nullopt));
        stream_ = std::make_shared<NetStream>(connection_);
        stream_->addEventListener(NetStatusEvent::NET_STATUS, [this](Event& event) {
            const auto& status = static_cast<NetStatusEvent&>(event);
            events_.push_back(status.code() + "/" + status.level() + "@" + std::to_string(Clock::getTimer()));
        });
    }

    void TearDown() override { platform::media::AudioEngine::main().captureInto(nullptr); }

    // A new host from clock 0, whose sound is heard into `heard_`.
    void listenAfresh() {
        host_ = std::make_unique<HeadlessHost>(HostSettings{VIDEO_WIDTH, VIDEO_HEIGHT});
        heard_.clear();
        platform::media::AudioEngine::main().captureInto(&heard_);
    }

    // The clock time of each status report of the kind `code`.
    std::vector<int> timesOf(const std::string& code) const {
        std::vector<int> times;
        for (const std::string& event : events_) {
            if (event.rfind(code + "/", 0) == 0) times.push_back(std::stoi(event.substr(event.find('@') + 1)));
        }
        return times;
    }

    static void write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    static std::string urlOf(const std::filesystem::path& path) { return "file://" + path.generic_string(); }

    platform::display::StageVideo& plane() { return *host_->stage().stageVideos().at(0); }

    // Ticks until the stream is idle, at most `limit` frames.
    void playOut(int limit = 600) {
        for (int i = 0; i < limit && stream_->isPlaying(); ++i) host_->tick();
    }

    std::filesystem::path folder_;
    std::filesystem::path ramp_;
    std::vector<std::uint8_t> rampBytes_;
    std::unique_ptr<HeadlessHost> host_;
    std::shared_ptr<NetConnection> connection_;
    std::shared_ptr<NetStream> stream_;
    std::vector<std::string> events_;
    std::vector<float> heard_;
};

TEST_F(NetStreamTest, StartsOnTheNextTickAndStopsWhenTheLastPictureHasStoodItsTime) {
    std::optional<VideoMetaData> meta;
    auto client = std::make_shared<NetStreamClient>();
    client->onMetaData = [&](const VideoMetaData& data) { meta = data; };
    stream_->setClient(client);

    stream_->play(urlOf(ramp_));
    EXPECT_TRUE(events_.empty()) << "nothing is told inside play()";
    playOut();

    // Ten pictures at 10 a second: 1000 ms from the first frame, which is at 0.
    EXPECT_EQ(events_, (std::vector<std::string>{"NetStream.Play.Start/status@0", "NetStream.Play.Stop/status@1000"}));
    ASSERT_TRUE(stream_->duration());
    EXPECT_DOUBLE_EQ(*stream_->duration(), 1.0);
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->width, VIDEO_WIDTH);
    EXPECT_EQ(meta->height, VIDEO_HEIGHT);
    EXPECT_DOUBLE_EQ(meta->duration, 1.0);
    EXPECT_DOUBLE_EQ(meta->frameRate, 10.0);
    // The last picture stays on the plane until the stream is closed.
    ASSERT_TRUE(stream_->currentFrame());
    EXPECT_EQ(stream_->currentFrame()->timeMilliseconds(), 900);
    stream_->close();
    EXPECT_FALSE(stream_->currentFrame());
}

TEST_F(NetStreamTest, ThePlaneShowsThePictureDueAtTheStageTimeUnderTheDisplayList) {
    plane().setViewPort(Rectangle(0, 0, VIDEO_WIDTH, VIDEO_HEIGHT));
    plane().attachNetStream(stream_);
    auto cover = std::make_shared<Sprite>();
    cover->graphics().beginFill(0xFF0000);
    cover->graphics().drawRect(0, 0, 8, 8);
    host_->stage().addChild(cover);
    stream_->play(urlOf(ramp_));

    struct Case {
        int tick;           // the frame whose picture is read (ticks run at 0, 16, 33, 50 ms ...)
        int expectedIndex;  // the video picture due then
    };
    // Tick 6 runs at 100 ms, the second picture's time; tick 5 at 83 still shows the first.
    const Case cases[] = {{0, 0}, {5, 0}, {6, 1}, {29, 4}, {30, 5}, {59, 9}};
    int ticked = 0;
    for (const Case& c : cases) {
        host_->tick(c.tick + 1 - ticked);
        ticked = c.tick + 1;
        EXPECT_EQ(greyIndex(host_->frame().getPixel32(40, 20)), c.expectedIndex) << "tick " << c.tick;
        EXPECT_EQ(host_->frame().getPixel32(4, 4), 0xFFFF0000u) << "the display list lies over the video";
    }
}

// A playback's pictures are made beside its decoding, at the size they are shown; one
// closed as soon as it starts leaves nothing running.
TEST_F(NetStreamTest, PicturesShownLargerThanTheVideoAreWholeAndAPlaybackClosedAtOnceGoes) {
    for (int i = 0; i < 20; ++i) {
        stream_->play(urlOf(ramp_));
        stream_->close();
    }
    host_ = std::make_unique<HeadlessHost>(HostSettings{4 * VIDEO_WIDTH, 4 * VIDEO_HEIGHT});
    plane().setViewPort(Rectangle(0, 0, 4 * VIDEO_WIDTH, 4 * VIDEO_HEIGHT));
    plane().attachNetStream(stream_);
    stream_->play(urlOf(ramp_));
    host_->tick(7);
    ASSERT_TRUE(stream_->currentFrame());
    EXPECT_EQ(stream_->currentFrame()->width(), 4 * VIDEO_WIDTH);
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{255, 127}, std::pair{128, 64}}) {
        EXPECT_EQ(greyIndex(host_->frame().getPixel32(x, y)), 1) << x << "," << y;
    }
}

TEST_F(NetStreamTest, TheSameClockShowsTheSamePicturesInEveryRun) {
    auto run = [&] {
        host_ = std::make_unique<HeadlessHost>(HostSettings{VIDEO_WIDTH, VIDEO_HEIGHT});
        auto stream = std::make_shared<NetStream>(connection_);
        plane().attachNetStream(stream);
        stream->play(urlOf(ramp_));
        std::vector<std::uint32_t> seen;
        for (int i = 0; i < 70; ++i) {
            host_->tick();
            seen.push_back(host_->frame().getPixel32(10, 10));
        }
        return seen;
    };
    const auto first = run();
    EXPECT_EQ(first, run());
}

TEST_F(NetStreamTest, AFileThatCannotBePlayedReportsAnErrorOnceAndEnds) {
    const std::filesystem::path missing = folder_ / "missing.mp4";
    const std::filesystem::path garbage = folder_ / "garbage.mp4";
    const std::filesystem::path truncated = folder_ / "truncated.mp4";
    const std::filesystem::path empty = folder_ / "empty.mp4";
    std::vector<std::uint8_t> noise(4096);
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 131 + 7);
    write(garbage, noise);
    write(truncated, std::vector<std::uint8_t>(rampBytes_.begin(), rampBytes_.begin() + rampBytes_.size() / 2));
    write(empty, {});

    struct Case {
        std::string url;
        std::string expected;
    };
    const Case cases[] = {
        {urlOf(missing), "NetStream.Play.StreamNotFound/error"},
        {urlOf(folder_), "NetStream.Play.StreamNotFound/error"},
        {"file://relative/ramp.mp4", "NetStream.Play.StreamNotFound/error"},
        {urlOf(garbage), "NetStream.Play.FileStructureInvalid/error"},
        {urlOf(truncated), "NetStream.Play.FileStructureInvalid/error"},
        {urlOf(empty), "NetStream.Play.FileStructureInvalid/error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        events_.clear();
        ErrorCapture errors;
        plane().attachNetStream(stream_);
        stream_->play(c.url);
        playOut(10);
        host_->tick(5);
        ASSERT_EQ(events_.size(), 1u);
        EXPECT_EQ(events_[0].substr(0, events_[0].find('@')), c.expected);
        EXPECT_FALSE(stream_->isPlaying());
        EXPECT_FALSE(stream_->currentFrame());
        EXPECT_TRUE(errors.contains("cannot be played")) << "the reason goes to the error hook";
    }
}

// Pictures damaged inside the file still play (FFmpeg conceals what it cannot decode),
// and the first damage of the video is reported once, however many pictures it spoils.
TEST_F(NetStreamTest, ADamagedVideoPlaysOnAndReportsItsFirstDamageOnce) {
    // Busy pictures, so that every picture carries data the damage can hit.
    tools::content::Mp4Video busy{128, 64, 10, 10, test_support::paintBusyPicture, {}};
    std::string error;
    const auto clean = busy.encode(error);
    ASSERT_TRUE(clean) << error;
    const std::string mdat = "mdat";
    const auto box = std::search(clean->begin(), clean->end(), mdat.begin(), mdat.end());
    ASSERT_NE(box, clean->end());
    const auto start = static_cast<std::size_t>(box - clean->begin()) + mdat.size();
    const std::size_t length = clean->size() - start;

    struct Case {
        const char* name;
        std::vector<double> at;  // where in the pictures' data 8 bytes are spoilt
        std::size_t reports;
    };
    const Case cases[] = {{"undamaged", {}, 0}, {"one place", {0.3}, 1}, {"three places", {0.2, 0.5, 0.8}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = *clean;
        for (const double at : c.at) {
            const auto offset = start + static_cast<std::size_t>(at * static_cast<double>(length));
            for (std::size_t i = 0; i < 8; ++i) bytes[offset + i] ^= 0x5A;
        }
        const auto file = folder_ / (std::string(c.name) + ".mp4");
        write(file, bytes);
        events_.clear();
        ErrorCapture errors;
        stream_->play(urlOf(file));
        playOut();
        ASSERT_EQ(events_.size(), 2u);
        EXPECT_EQ(events_[0].substr(0, events_[0].find('@')), "NetStream.Play.Start/status");
        EXPECT_EQ(events_[1].substr(0, events_[1].find('@')), "NetStream.Play.Stop/status");
        ASSERT_EQ(errors.messages().size(), c.reports) << ::testing::PrintToString(errors.messages());
        if (c.reports > 0) {
            const std::string& report = errors.messages()[0];
            EXPECT_EQ(report.rfind("video " + urlOf(file) + " is damaged: ", 0), 0u) << report;
        }
    }
}

TEST_F(NetStreamTest, AStreamWithoutALocalConnectionFails) {
    NetConnection remote;
    EXPECT_FALSE(remote.connect(std::string("rtmp://example.invalid/app")));
    auto stream = std::make_shared<NetStream>(std::make_shared<NetConnection>(remote));
    std::vector<std::string> codes;
    stream->addEventListener(NetStatusEvent::NET_STATUS,
                             [&](Event& event) { codes.push_back(static_cast<NetStatusEvent&>(event).code()); });
    ErrorCapture errors;
    stream->play(urlOf(ramp_));
    host_->tick(3);
    EXPECT_EQ(codes, std::vector<std::string>{NetStatusEvent::PLAY_FAILED});
}

TEST_F(NetStreamTest, ClosingInsideTheStartEndsPlaybackWithoutFurtherEvents) {
    stream_->addEventListener(NetStatusEvent::NET_STATUS, [this](Event& event) {
        if (static_cast<NetStatusEvent&>(event).code() == NetStatusEvent::PLAY_START) stream_->close();
    });
    stream_->play(urlOf(ramp_));
    host_->tick(90);
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0], "NetStream.Play.Start/status@0");
    EXPECT_FALSE(stream_->isPlaying());
}

TEST_F(NetStreamTest, PlayingAgainRestartsFromTheFirstPicture) {
    stream_->play(urlOf(ramp_));
    host_->tick(30);
    stream_->play(urlOf(ramp_));
    playOut();
    // The second start is at the tick after the second play (tick 30, 500 ms).
    EXPECT_EQ(events_, (std::vector<std::string>{"NetStream.Play.Start/status@0", "NetStream.Play.Start/status@500",
                                                 "NetStream.Play.Stop/status@1500"}));
}

TEST_F(NetStreamTest, ThePlaneFitsThePictureToItsViewportAndCutsWhatLiesOutside) {
    struct Case {
        Rectangle viewPort;
        int videoWidth;
        int videoHeight;
        int probeX;  // a stage column with video on it
        int clearX;  // a stage column the video does not reach (-1: none)
    };
    const Case cases[] = {
        {Rectangle(0, 0, 64, 32), 64, 32, 63, -1},
        {Rectangle(16.5, 0, 32, 16), 32, 16, 17, 16},  // a half pixel goes upwards
        {Rectangle(-32, 0, 128, 32), 128, 32, 0, -1},  // wider than the stage: both sides cut
        {Rectangle(40, 0, 64, 32), 64, 32, 63, 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewPort.x);
        auto stream = std::make_shared<NetStream>(connection_);
        plane().setViewPort(c.viewPort);
        plane().attachNetStream(stream);
        stream->play(urlOf(ramp_));
        host_->tick();
        EXPECT_EQ(plane().videoWidth(), c.videoWidth);
        EXPECT_EQ(plane().videoHeight(), c.videoHeight);
        EXPECT_EQ(greyIndex(host_->frame().getPixel32(c.probeX, 2)), 0);
        if (c.clearX >= 0) {
            EXPECT_EQ(host_->frame().getPixel32(c.clearX, 2), 0xFF000000u);
        }
        plane().attachNetStream(nullptr);
        host_->tick();
        EXPECT_EQ(host_->frame().getPixel32(c.probeX, 2), 0xFF000000u) << "a detached plane is empty";
    }
}

TEST_F(NetStreamTest, OnTheRealClockATickNeverWaitsAndTheStreamStillPlaysOut) {
    NetStream::setExactFrames(false);
    stream_->play(urlOf(ramp_));
    waitUntil([&] { return !stream_->isPlaying(); }, [&] { host_->tick(); }, std::chrono::milliseconds(5));
    NetStream::setExactFrames(true);
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_EQ(events_[0].substr(0, events_[0].find('@')), "NetStream.Play.Start/status");
    EXPECT_EQ(events_[1].substr(0, events_[1].find('@')), "NetStream.Play.Stop/status");
}

// The sound goes with the pictures: the burst that starts with a picture is heard at the
// clock time that picture is due, from wherever the stream started; it follows the
// stream's transform and ends with the stream. The status reports stay as they are.
TEST_F(NetStreamTest, TheSoundIsHeardInTimeWithThePicturesUntilTheStreamEnds) {
    const std::filesystem::path file = folder_ / "bursts.mp4";
    write(file, greyRamp(10, 10, burstsWithEachPicture(10, 10)));
    const auto everyPictureFrom = [](int start, int pictures) {
        std::vector<double> times;
        for (int i = 0; i < pictures; ++i) times.push_back(start + 100.0 * i);
        return times;
    };
    struct Case {
        const char* name;
        std::function<void(NetStream&)> halfway;  // at 616 ms, 550 ms into the video
        double volumeFirst;
        // Where bursts are heard, given the two starts (the second: 0 without one).
        std::function<std::vector<double>(int, int)> expected;
    };
    const Case cases[] = {
        {"played through", [](NetStream&) {}, 1, [&](int first, int) { return everyPictureFrom(first, 10); }},
        {"closed", [](NetStream& s) { s.close(); }, 1, [&](int first, int) { return everyPictureFrom(first, 6); }},
        {"turned down", [](NetStream& s) { s.soundTransform({.volume = 0, .pan = 0}); }, 1,
         [&](int first, int) { return everyPictureFrom(first, 6); }},
        {"silent from the start", [](NetStream&) {}, 0, [](int, int) { return std::vector<double>{}; }},
        {"played again", [&](NetStream& s) { s.play(urlOf(file)); }, 1,
         [&](int first, int second) {
             auto times = everyPictureFrom(first, 6);
             const auto again = everyPictureFrom(second, 10);
             times.insert(times.end(), again.begin(), again.end());
             return times;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        listenAfresh();
        events_.clear();
        ErrorCapture errors;
        stream_->soundTransform({.volume = c.volumeFirst, .pan = 0});
        host_->tick(4);
        stream_->play(urlOf(file));
        host_->tick(33);
        c.halfway(*stream_);
        playOut();
        host_->tick(10);

        const std::vector<int> starts = timesOf(NetStatusEvent::PLAY_START);
        ASSERT_FALSE(starts.empty());
        EXPECT_EQ(starts[0], 66) << "the first picture comes on the tick after play()";
        const std::vector<double> expected = c.expected(starts[0], starts.size() > 1 ? starts[1] : 0);
        const std::vector<double> heard = burstsHeard(heard_);
        ASSERT_EQ(heard.size(), expected.size()) << ::testing::PrintToString(heard);
        for (std::size_t i = 0; i < heard.size(); ++i) {
            EXPECT_NEAR(heard[i], expected[i], 3) << "burst " << i;
        }
        const std::vector<int> stops = timesOf(NetStatusEvent::PLAY_STOP);
        if (!stops.empty()) {
            EXPECT_EQ(stops.back(), starts.back() + 1000) << "the pictures' length, as without sound";
            // Nothing after the stop but the voice's fade.
            const auto after = static_cast<std::size_t>((stops.back() + 10) * AudioClip::SAMPLE_RATE / 1000) * 2;
            EXPECT_TRUE(std::all_of(heard_.begin() + static_cast<std::ptrdiff_t>(std::min(after, heard_.size())),
                                    heard_.end(), [](float sample) { return sample == 0; }));
        }
        EXPECT_TRUE(errors.messages().empty()) << errors.messages().front();
        stream_->soundTransform({});
    }
}

// On the real clock the first picture does not wait for the sound: a sound decoded later
// joins the pictures where they are by then. The ticks keep to the real clock, as a
// window's do, so the sound's decoding has the video's two seconds to be done.
TEST_F(NetStreamTest, OnTheRealClockTheSoundJoinsThePicturesWhereTheyAre) {
    const std::filesystem::path file = folder_ / "bursts.mp4";
    write(file, greyRamp(20, 10, burstsWithEachPicture(20, 10)));
    listenAfresh();
    NetStream::setExactFrames(false);
    stream_->play(urlOf(file));
    const auto started = std::chrono::steady_clock::now();
    for (int ticks = 0; stream_->isPlaying() && ticks < 60 * 20; ++ticks) {
        std::this_thread::sleep_until(started + std::chrono::microseconds(ticks * 1000000LL / 60));
        host_->tick();
    }
    NetStream::setExactFrames(true);
    const std::vector<int> starts = timesOf(NetStatusEvent::PLAY_START);
    ASSERT_EQ(starts.size(), 1u);
    std::vector<double> heard = burstsHeard(heard_);
    // The sound may have joined in the middle of a burst.
    ASSERT_GE(heard.size(), 2u);
    heard.erase(heard.begin());
    EXPECT_LE(heard.back(), starts[0] + 1900 + 3);
    for (const double onset : heard) {
        const double intoTheVideo = onset - starts[0];
        EXPECT_NEAR(intoTheVideo, 100 * std::round(intoTheVideo / 100), 3) << "a burst away from its picture";
    }
}

// A video whose sound cannot be decoded plays on without it, and says so once, in the
// decoder's own words.
TEST_F(NetStreamTest, AVideoWhoseSoundCannotBeDecodedPlaysSilentAndSaysSo) {
    std::vector<std::uint8_t> bytes = greyRamp(10, 10, burstsWithEachPicture(10, 10));
    // The sound's decoder configuration (AAC LC, 44.1 kHz, one channel) made one of no
    // kind of audio at all.
    const std::string box = "esds";
    const auto esds = std::search(bytes.begin(), bytes.end(), box.begin(), box.end());
    const std::vector<std::uint8_t> config = {0x12, 0x08};
    const auto found = std::search(esds, bytes.end(), config.begin(), config.end());
    ASSERT_NE(found, bytes.end());
    found[0] = 0;
    found[1] = 0;
    const std::filesystem::path file = folder_ / "unknown-sound.mp4";
    write(file, bytes);
    listenAfresh();
    ErrorCapture errors;
    stream_->play(urlOf(file));
    playOut();
    EXPECT_EQ(timesOf(NetStatusEvent::PLAY_START), std::vector<int>{0});
    EXPECT_EQ(timesOf(NetStatusEvent::PLAY_STOP), std::vector<int>{1000});
    EXPECT_TRUE(std::all_of(heard_.begin(), heard_.end(), [](float sample) { return sample == 0; }));
    EXPECT_EQ(errors.messages(),
              std::vector<std::string>{"the sound of video " + urlOf(file) +
                                       " cannot be played: no audio track that can be decoded (Function not "
                                       "implemented)"});
}

// The sound is decoded as it plays, a few seconds ahead of the mix: what is heard is the
// whole track's decoding sample for sample, the same in every run, past many rounds of
// the stream's ring.
TEST_F(NetStreamTest, TheSoundHeardIsTheWholeTracksDecodingSampleForSampleInEveryRun) {
    constexpr int seconds = 14;
    static_assert(seconds * AudioClip::SAMPLE_RATE > 2 * PcmStream::CAPACITY_FRAMES);
    const std::vector<std::uint8_t> bytes = greyRamp(10 * seconds, 10, glidingTones(seconds));
    const std::filesystem::path file = folder_ / "gliding.mp4";
    write(file, bytes);
    const std::atomic<bool> never{false};
    const VideoSoundDecoder::Result whole =
        VideoSoundDecoder::decode(std::make_shared<const std::vector<std::uint8_t>>(bytes), never);
    ASSERT_TRUE(whole.pcm) << whole.problem;
    ASSERT_EQ(whole.pcm->frames(), std::int64_t{seconds} * AudioClip::SAMPLE_RATE);

    // The whole track played from the clock's start, as the stream starts its sound.
    listenAfresh();
    platform::media::AudioEngine::main().play(whole.pcm, 0, 0, {});
    host_->tick(60 * seconds + 10);
    const std::vector<float> expected = heard_;

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        listenAfresh();
        events_.clear();
        ErrorCapture errors;
        stream_->play(urlOf(file));
        playOut(60 * seconds + 10);
        host_->tick(10 - static_cast<int>(host_->frameCount() - 60 * seconds));
        EXPECT_EQ(timesOf(NetStatusEvent::PLAY_STOP), std::vector<int>{seconds * 1000});
        ASSERT_EQ(heard_.size(), expected.size());
        std::size_t firstDifference = 0;
        while (firstDifference < heard_.size() && heard_[firstDifference] == expected[firstDifference]) {
            ++firstDifference;
        }
        EXPECT_EQ(firstDifference, heard_.size()) << "first differing frame " << firstDifference / 2;
        EXPECT_TRUE(errors.messages().empty()) << errors.messages().front();
    }
}

// The decoding keeps a bounded stretch ahead of what has been heard: a sound nobody reads
// fills the stream's ring and waits there, however long the track.
TEST_F(NetStreamTest, TheSoundIsDecodedNoFurtherAheadThanTheStreamHolds) {
    const std::filesystem::path file = folder_ / "long-sound.mp4";
    write(file, greyRamp(2, 1, glidingTones(20)));
    VideoPlayback playback(file, NetStream::MAX_FILE_BYTES, 0, 0);
    const std::optional<VideoPlayback::Sound> sound = playback.sound(true);
    ASSERT_TRUE(sound && sound->stream) << (sound ? sound->problem : "");
    waitUntil([&] { return sound->stream->written() >= PcmStream::CAPACITY_FRAMES; });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(sound->stream->written(), PcmStream::CAPACITY_FRAMES);
    EXPECT_FALSE(sound->stream->endFrame()) << "the track's 20 seconds are not all decoded";
}

// The sound's end, the pictures' end, and a stream closed or played again while its
// sound's decoding waits on a full ring: each lets the decoding go and ends on time.
TEST_F(NetStreamTest, TheSoundEndsWithItsTrackOrWithTheStream) {
    struct Case {
        const char* name;
        int soundPictures;  // the sound lasts as long as this many of the 30 pictures
        std::function<void(NetStream&)> at1450;
        std::vector<int> starts;
        std::vector<int> stops;
        int burstsHeard;
    };
    const Case cases[] = {
        {"a sound shorter than the pictures", 12, [](NetStream&) {}, {0}, {3000}, 12},
        {"closed mid-sound", 30, [](NetStream& s) { s.close(); }, {0}, {}, 15},
        {"played again mid-sound",
         30,
         [this](NetStream& s) { s.play(urlOf(folder_ / "case.mp4")); },
         {0, 1450},
         {4450},
         45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClip sound = burstsWithEachPicture(30, 10);
        sound.samples.resize(sound.samples.size() * static_cast<std::size_t>(c.soundPictures) / 30);
        // A long silence after the bursts fills the stream's ring.
        if (c.soundPictures == 30) sound.samples.resize(sound.samples.size() + 20 * AudioClip::SAMPLE_RATE, 0);
        write(folder_ / "case.mp4", greyRamp(30, 10, sound));
        listenAfresh();
        events_.clear();
        ErrorCapture errors;
        stream_->play(urlOf(folder_ / "case.mp4"));
        host_->tick(87);
        c.at1450(*stream_);
        playOut();
        host_->tick(30);
        EXPECT_EQ(timesOf(NetStatusEvent::PLAY_START), c.starts);
        EXPECT_EQ(timesOf(NetStatusEvent::PLAY_STOP), c.stops);
        EXPECT_EQ(burstsHeard(heard_).size(), static_cast<std::size_t>(c.burstsHeard));
        EXPECT_TRUE(errors.messages().empty()) << errors.messages().front();
    }
}

// Damage inside the sound is told once the mix has passed it, so a run on exact frames
// tells it at the same tick every time, and the sound plays on past it.
TEST_F(NetStreamTest, DamageInTheSoundIsToldWhenItIsHeardAndTheSoundPlaysOn) {
    std::vector<std::uint8_t> bytes = greyRamp(30, 10, burstsWithEachPicture(30, 10));
    const std::string mdat = "mdat";
    const auto box = std::search(bytes.begin(), bytes.end(), mdat.begin(), mdat.end());
    ASSERT_NE(box, bytes.end());
    const auto start = static_cast<std::size_t>(box - bytes.begin()) + mdat.size();
    // The pictures are a few bytes each: two thirds into the data lies sound.
    const std::size_t at = start + (bytes.size() - start) * 2 / 3;
    for (std::size_t i = 0; i < 16; ++i) bytes[at + i] ^= 0x5A;
    const std::filesystem::path file = folder_ / "damaged-sound.mp4";
    write(file, bytes);

    std::vector<int> toldAt;
    for (int run = 0; run < 2; ++run) {
        listenAfresh();
        events_.clear();
        ErrorCapture errors;
        stream_->play(urlOf(file));
        std::size_t told = 0;
        for (int i = 0; i < 400 && stream_->isPlaying(); ++i) {
            host_->tick();
            if (errors.messages().size() > told) {
                told = errors.messages().size();
                toldAt.push_back(static_cast<int>(Clock::getTimer()));
            }
        }
        ASSERT_EQ(errors.messages().size(), 1u) << ::testing::PrintToString(errors.messages());
        EXPECT_EQ(errors.messages()[0].rfind("the sound of video " + urlOf(file) + " is damaged: ", 0), 0u)
            << errors.messages()[0];
        EXPECT_EQ(timesOf(NetStatusEvent::PLAY_STOP), std::vector<int>{3000});
        EXPECT_GE(burstsHeard(heard_).size(), 27u) << "the sound plays on past its damage";
    }
    ASSERT_EQ(toldAt.size(), 2u);
    EXPECT_GT(toldAt[0], 1000) << "not before the damaged part is heard";
    EXPECT_EQ(toldAt[0], toldAt[1]);
}

// The sound's decoding failing on its thread (memory running out, say) ends the sound
// there: the video plays on silent and the failure is told once, when the sound has
// played out to where it stopped.
TEST_F(NetStreamTest, ASoundWhoseDecodingThrowsGoesSilentAndSaysSo) {
    const std::filesystem::path file = folder_ / "bursts.mp4";
    write(file, greyRamp(30, 10, burstsWithEachPicture(30, 10)));
    struct Case {
        const char* name;
        VideoPlayback::SoundFault fault;
        std::size_t burstsAtMost;
        std::size_t burstsAtLeast;
        std::string report;
    };
    const Case cases[] = {
        {"before its first stretch", [](std::int64_t) { throw std::bad_alloc(); }, 0, 0,
         "cannot be played: out of memory"},
        {"a second in",
         [](std::int64_t frames) {
             if (frames >= AudioClip::SAMPLE_RATE) throw std::bad_alloc();
         },
         12, 10, "cannot be played: out of memory"},
        {"by something else",
         [](std::int64_t frames) {
             if (frames >= AudioClip::SAMPLE_RATE) throw 7;
         },
         12, 10, "cannot be played: the decoding stopped for an unknown reason"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoPlayback::setSoundFault(c.fault);
        listenAfresh();
        events_.clear();
        ErrorCapture errors;
        stream_->play(urlOf(file));
        playOut();
        VideoPlayback::setSoundFault(nullptr);
        EXPECT_EQ(timesOf(NetStatusEvent::PLAY_START), std::vector<int>{0});
        EXPECT_EQ(timesOf(NetStatusEvent::PLAY_STOP), std::vector<int>{3000});
        const std::size_t bursts = burstsHeard(heard_).size();
        EXPECT_LE(bursts, c.burstsAtMost);
        EXPECT_GE(bursts, c.burstsAtLeast);
        EXPECT_EQ(errors.messages(), std::vector<std::string>{"the sound of video " + urlOf(file) + " " + c.report});
    }
}

// The file is read as it plays: one cut short since it was opened ends where it now ends,
// its pictures and its sound alike, and one larger than the limit is refused unread.
TEST_F(NetStreamTest, TheFileIsReadAsItPlaysAndAFileCutShortEndsTheVideo) {
    // Longer than the sound's ring, so that the sound too is read after the cut.
    constexpr int pictures = 200;
    tools::content::Mp4Video busy{
        128, 64, 10, pictures, test_support::paintBusyPicture, burstsWithEachPicture(pictures, 10)};
    std::string error;
    const auto bytes = busy.encode(error);
    ASSERT_TRUE(bytes) << error;
    const std::filesystem::path file = folder_ / "cut-short.mp4";
    write(file, *bytes);
    {
        VideoPlayback tooLarge(file, static_cast<std::int64_t>(bytes->size()) - 1, 0, 0);
        const std::optional<VideoPlayback::Opened> opened = tooLarge.opened(true);
        EXPECT_FALSE(opened->ok);
        EXPECT_EQ(opened->failure, VideoPlayback::Failure::NotFound);
        EXPECT_EQ(opened->reason, "the file is larger than the limit");
    }

    VideoPlayback playback(file, NetStream::MAX_FILE_BYTES, 0, 0);
    ASSERT_TRUE(playback.opened(true)->ok);
    const std::optional<VideoPlayback::Sound> sound = playback.sound(true);
    ASSERT_TRUE(sound && sound->stream) << (sound ? sound->problem : "");
    std::filesystem::resize_file(file, bytes->size() / 8);
    // Each picture shown is the whole file's: the one the cut went through is left out.
    std::string wholeError;
    const std::unique_ptr<VideoDecoder> whole = VideoDecoder::open(*bytes, wholeError);
    ASSERT_TRUE(whole) << wholeError;
    std::shared_ptr<VideoFrame> expected;
    int shown = 0;
    std::shared_ptr<VideoFrame> frame;
    VideoPlayback::Head head = VideoPlayback::Head::Frame;
    while ((head = playback.head(true, frame)) == VideoPlayback::Head::Frame) {
        ASSERT_EQ(whole->next(expected, 0, 0, wholeError), VideoDecoder::Step::Frame) << wholeError;
        const std::size_t count = static_cast<std::size_t>(frame->width()) * static_cast<std::size_t>(frame->height());
        ASSERT_TRUE(std::equal(frame->pixels(), frame->pixels() + count, expected->pixels())) << "picture " << shown;
        ++shown;
        playback.pop();
    }
    EXPECT_LT(shown, pictures / 2);
    EXPECT_GE(shown, 1);
    // Played to where the file now ends: not failed, and nothing to tell.
    EXPECT_EQ(head, VideoPlayback::Head::End) << playback.failureReason();
    EXPECT_EQ(playback.takeDamage(), std::nullopt);
    // The sound ends too, before the track's 20 seconds are all decoded.
    waitUntil([&] { return sound->stream->endFrame().has_value(); },
              [&] {
                  sound->stream->readTo(sound->stream->written());
                  sound->stream->wake();
              });
    ASSERT_TRUE(sound->stream->endFrame());
    EXPECT_LT(*sound->stream->endFrame(), std::int64_t{AudioClip::SAMPLE_RATE} * pictures / 10);
    sound->stream->readTo(*sound->stream->endFrame());
    const VideoPlayback::SoundTrouble trouble = playback.takeSoundTrouble(true);
    EXPECT_EQ(trouble.damage, std::nullopt);
    EXPECT_EQ(trouble.failure, std::nullopt);
}

// A file is told damaged when it is, never for a cut made while it plays. One short of its
// end before it opens (its index comes first, so it opens) is damaged where it ends: its
// pictures and its sound say so, and the picture the end cuts through is shown as far as
// it goes. One cut while it plays ends at the last picture before the cut with nothing to
// tell. One damaged and then cut tells of its damage, however close before the cut it lies.
TEST_F(NetStreamTest, AFileShortBeforeItOpensIsDamagedAndOneCutWhileItPlaysIsNot) {
    // Ten seconds: the cut, at eight, lies past what is decoded ahead when it is made (six
    // seconds of sound, four pictures).
    constexpr int pictures = 100;
    tools::content::Mp4Video busy{
        128, 64, 10, pictures, test_support::paintBusyPicture, burstsWithEachPicture(pictures, 10)};
    std::string error;
    const auto bytes = busy.encode(error, 64 * 1024);
    ASSERT_TRUE(bytes) << error;
    const std::vector<PacketPlace> packets = packetsOf(*bytes);
    // The cut goes through the middle of the picture at eight seconds. The damage is the
    // sound's last packet before the cut, so that the sound's decoding meets the cut in
    // the stretch it met the damage in.
    const auto cutPicture = std::find_if(packets.begin(), packets.end(), [](const PacketPlace& packet) {
        return !packet.sound && packet.milliseconds == 8000;
    });
    ASSERT_NE(cutPicture, packets.end());
    const auto damaged = std::find_if(std::make_reverse_iterator(cutPicture), packets.rend(),
                                      [](const PacketPlace& packet) { return packet.sound; });
    ASSERT_NE(damaged, packets.rend());
    const std::int64_t cut = (cutPicture->start + cutPicture->end) / 2;

    struct Case {
        const char* name;
        bool damage;
        bool cutBeforeOpening;
        bool picturesTell;
        bool soundTells;
        std::int64_t lastPicture;  // milliseconds
    };
    const Case cases[] = {
        {"short before it opens", false, true, true, true, 8000},
        {"cut while it plays", false, false, false, false, 7900},
        {"damaged and then cut", true, false, false, true, 7900},
    };
    const std::filesystem::path file = folder_ / "cut.mp4";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> content = *bytes;
        if (c.damage) {
            for (std::int64_t i = damaged->start; i < damaged->end; ++i) {
                content[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 131 + 7);
            }
        }
        if (c.cutBeforeOpening) content.resize(static_cast<std::size_t>(cut));
        write(file, content);
        VideoPlayback playback(file, NetStream::MAX_FILE_BYTES, 0, 0);
        ASSERT_TRUE(playback.opened(true)->ok);
        const std::optional<VideoPlayback::Sound> sound = playback.sound(true);
        ASSERT_TRUE(sound && sound->stream) << (sound ? sound->problem : "");
        if (!c.cutBeforeOpening) std::filesystem::resize_file(file, static_cast<std::uintmax_t>(cut));

        std::int64_t lastPicture = -1;
        std::shared_ptr<VideoFrame> frame;
        VideoPlayback::Head head = VideoPlayback::Head::Frame;
        while ((head = playback.head(true, frame)) == VideoPlayback::Head::Frame) {
            lastPicture = frame->timeMilliseconds();
            playback.pop();
        }
        EXPECT_EQ(head, VideoPlayback::Head::End) << playback.failureReason();
        EXPECT_EQ(lastPicture, c.lastPicture);
        const std::optional<std::string> damage = playback.takeDamage();
        EXPECT_EQ(damage.has_value(), c.picturesTell) << damage.value_or("");

        // A bound on a hang only: the sound's end comes in milliseconds.
        waitUntil([&] { return sound->stream->endFrame().has_value(); },
                  [&] {
                      sound->stream->readTo(sound->stream->written());
                      sound->stream->wake();
                  });
        ASSERT_TRUE(sound->stream->endFrame());
        sound->stream->readTo(*sound->stream->endFrame());
        const VideoPlayback::SoundTrouble trouble = playback.takeSoundTrouble(true);
        EXPECT_EQ(trouble.damage.has_value(), c.soundTells) << trouble.damage.value_or("");
        EXPECT_EQ(trouble.failure, std::nullopt);
    }
}

// Whether the thread making pictures ahead has thrown yet.
std::atomic<bool> aheadThrew{false};

// Whatever ends a thread of the pictures (a bad_alloc) ends the video as failed, told once,
// and nothing waits on the thread that is gone.
TEST_F(NetStreamTest, APictureThreadThatThrowsEndsTheVideoAsFailedAndSaysSo) {
    const std::filesystem::path file = folder_ / "thirty.mp4";
    write(file, greyRamp(30, 10, burstsWithEachPicture(30, 10)));
    struct Case {
        const char* name;
        VideoPlayback::PictureFault fault;
        std::vector<std::string> codes;  // the status reports, either of them for the last
        std::string report;
        // The thread making pictures ahead runs beside the video: on a loaded machine it may
        // first be scheduled after the video has played out, and then has nothing to make.
        bool waitForTheThrow;
    };
    const Case cases[] = {
        {"decoding the fourth picture",
         [](const char* thread, std::size_t pictures) {
             if (std::string_view(thread) == "pictures" && pictures == 3) throw std::bad_alloc();
         },
         {NetStatusEvent::PLAY_START, NetStatusEvent::PLAY_FAILED},
         "cannot be played: out of memory",
         false},
        {"making a picture ahead",
         [](const char* thread, std::size_t) {
             if (std::string_view(thread) != "pictures ahead") return;
             aheadThrew = true;
             throw 7;
         },
         {NetStatusEvent::PLAY_FILE_STRUCTURE_INVALID, NetStatusEvent::PLAY_FAILED},
         "cannot be played: the decoding stopped for an unknown reason",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoPlayback::setPictureFault(c.fault);
        aheadThrew = false;
        events_.clear();
        ErrorCapture errors;
        plane().setViewPort(Rectangle(0, 0, VIDEO_WIDTH, VIDEO_HEIGHT));
        plane().attachNetStream(stream_);
        stream_->play(urlOf(file));
        if (c.waitForTheThrow) {
            waitUntil([] { return aheadThrew.load(); });
            // Not an assertion: the video must still play out and the fault be taken away.
            EXPECT_TRUE(aheadThrew);
        }
        playOut();
        VideoPlayback::setPictureFault(nullptr);
        EXPECT_FALSE(stream_->isPlaying());
        ASSERT_FALSE(events_.empty());
        const std::string last = events_.back().substr(0, events_.back().find('/'));
        EXPECT_TRUE(last == c.codes[0] || last == c.codes[1]) << ::testing::PrintToString(events_);
        EXPECT_EQ(errors.messages(), std::vector<std::string>{"video " + urlOf(file) + " " + c.report});
    }
}

// A machine out of threads (a user's process limit) fails the one video whose playback
// cannot start them all, with no thread of it left behind; the next video plays with its
// sound. Each failure is reported; the first of a run is told as a notice.
TEST_F(NetStreamTest, AThreadThatCannotStartFailsThatVideoAloneAndSaysSo) {
    const std::filesystem::path file = folder_ / "ten.mp4";
    write(file, greyRamp(10, 10, burstsWithEachPicture(10, 10)));
    const auto codes = [this] {
        std::vector<std::string> found;
        for (const std::string& event : events_) found.push_back(event.substr(0, event.find('@')));
        return found;
    };
    struct Case {
        const char* name;
        ThreadStart::Fault fault;
        int started;
    };
    const Case cases[] = {
        {"its first thread", ThreadStart::only(1), 0},
        {"its second, while the first runs", ThreadStart::only(2), 1},
        {"its third, while two run", ThreadStart::only(3), 2},
        {"every thread", ThreadStart::from(1), 0},
    };
    std::vector<std::string> notices;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        listenAfresh();
        events_.clear();
        ErrorCapture errors;
        ThreadStart::setFault(c.fault);
        // Ticks that never wait for the playback: one that fails to settle leaves the
        // stream opening, and the case fails where it would otherwise wait for ever.
        NetStream::setExactFrames(false);
        stream_->play(urlOf(file));
        playOut();
        NetStream::setExactFrames(true);
        ThreadStart::setFault(nullptr);
        EXPECT_FALSE(stream_->isPlaying());
        EXPECT_EQ(codes(), std::vector<std::string>{"NetStream.Play.Failed/error"});
        const std::string shortfall =
            std::to_string(c.started) + " of 3 threads could be started (Resource temporarily unavailable)";
        EXPECT_TRUE(errors.contains("video " + urlOf(file) + " cannot be played: " + shortfall))
            << ::testing::PrintToString(errors.messages());
        notices.insert(notices.end(), errors.notices().begin(), errors.notices().end());
        EXPECT_TRUE(std::all_of(heard_.begin(), heard_.end(), [](float sample) { return sample == 0; }));

        events_.clear();
        stream_->play(urlOf(file));
        playOut();
        EXPECT_EQ(codes(), (std::vector<std::string>{"NetStream.Play.Start/status", "NetStream.Play.Stop/status"}));
        EXPECT_EQ(burstsHeard(heard_).size(), 10u);
        EXPECT_EQ(errors.messages().size(), errors.notices().size() + 1) << "nothing more told";
    }
    EXPECT_EQ(notices, std::vector<std::string>{"video: 0 of 3 threads could be started (Resource temporarily "
                                                "unavailable): a video that falls short is not played"})
        << "told without --verbose, once a run";
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace

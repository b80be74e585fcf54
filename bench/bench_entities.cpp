// The cost of one frame of a full scene: 150 entities (the pool's maximum), each with a
// collider and a running timeline, the hero's per-frame ground queries and a burst of
// 100 routed entity events, against the 16.7 ms budget of a frame; and how many heap
// allocations a steady frame makes. Then the hero itself, walking to and fro on a floor,
// a wall and a circle while the entities run, drawn with the demo game's art. The sound
// types the frames play are loaded as the game loads them, so that every sound event
// finds its type. The entities' part runs no audio, so their sounds soon hold every voice;
// while the hero walks, the audio is rendered and its ends are told each frame, as a host
// does, so that the hero's steps find voices free and are played.

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/memory/ObjectPools.h"
#include "com/kovra/sound/SoundBasic.h"
#include "com/kovra/sound/SoundManager.h"
#include "com/kovra/utils/FileUtils.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/sound/SoundsData.h"
#include "orvanta/levels/background/TerrainData.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/entities/persistent/hero/WalkState.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/core/Convert.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/display/Matrix.h"
#include "platform/display/Timeline.h"
#include "platform/io/AmfValue.h"
#include "platform/io/AppFolders.h"
#include "platform/io/XmlDocument.h"
#include "platform/library/LibraryWriter.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/SoundChannel.h"
#include "support/AllocationCounter.h"
#include "support/GoalVerdict.h"

namespace {

using orvanta::levels::background::TerrainData;
using orvanta::levels::entities::EntitiesController;
using orvanta::levels::entities::components::EntityComposer;
using platform::io::AmfValue;

constexpr int ENTITIES = 150;
constexpr int ANIMATION_FRAMES = 12;
constexpr int EVENTS_PER_FRAME = 100;
constexpr int WARM_UP_FRAMES = 120;
// Long enough for each of the hero's step sounds to have made the channels it plays on.
constexpr int HERO_WARM_UP_FRAMES = 600;
constexpr int MEASURED_FRAMES = 1200;
constexpr double FRAME_BUDGET_SECONDS = 1.0 / 60.0;

// The sound types, from the demo game's files: its permanent set, as the program loads it
// at start (the hero's steps), and the entities' step as a level's own set names it, with the
// harbour's step sound.
bool loadSoundTypes() {
    using orvanta::data::MainData;
    platform::io::AppFolders::setApplicationFolder(PELAGRIN_DEMO_APP);
    const auto sounds = orvanta::sound::SoundTypesManager::getInstance();
    com::kovra::errors::RejectedRecords rejected;
    MainData::soundsPermanent = MainData::loadSoundsData(MainData::assetsPath() + "/soundData", rejected);
    if (!MainData::soundsPermanent) return false;
    sounds->loadSounds(*MainData::soundsPermanent);
    const auto levelSet = platform::io::XmlDocument::parse(
        R"(<sounds><sound id="bench_step" type="single" volume="0.5" multi="1"><file path="steps"/></sound></sounds>)");
    if (!levelSet) return false;
    MainData::soundsLevelData = std::make_shared<orvanta::data::sound::SoundsData>(levelSet->root(), rejected);
    sounds->loadSounds(*MainData::soundsLevelData);
    return true;
}

// A 12-frame clip of a moving square, loaded as the level's library would be.
bool loadClip(const std::filesystem::path& folder) {
    platform::library::LibraryWriter writer;
    platform::library::LibraryWriter::Symbol clip;
    clip.className = "bench_spin";
    clip.totalFrames = ANIMATION_FRAMES;
    platform::library::LibraryWriter::Child square;
    square.kind = platform::library::LibraryWriter::Child::Kind::Rectangle;
    square.name = "square";
    square.width = 24;
    square.height = 24;
    square.color = 0xFF3366CC;
    for (int frame = 1; frame <= ANIMATION_FRAMES; ++frame) {
        platform::display::Timeline::Placement placement;
        placement.firstFrame = frame;
        placement.lastFrame = frame;
        placement.matrix = platform::display::Matrix(1, 0, 0, 1, 2.0 * frame, 0);
        square.placements.push_back(placement);
    }
    clip.children.push_back(square);
    writer.addSymbol(clip);
    writer.exportChild("bench_spin", "bench_spin");
    if (!writer.writeFile(folder / "bench.lib")) return false;

    platform::io::AppFolders::setApplicationFolder(folder);
    bool loaded = false;
    com::kovra::loader::AssetsLibrary::getInstance().loadAsset("bench", "/bench.lib", [&loaded] { loaded = true; },
                                                               {.isForState = false});
    for (int tick = 0; tick < 10 && !loaded; ++tick) platform::core::EventQueue::main().deliverDue();
    return loaded;
}

// Entity i stands at x = 9 i on the floor, shows the clip, covers 7 positions of line 0,
// fires "ping" at frame 6 and glows when its neighbour pings.
std::string levelText() {
    std::string records;
    for (int i = 0; i < ENTITIES; ++i) {
        const std::string name = "E" + std::to_string(i);
        const std::string next = "E" + std::to_string((i + 1) % ENTITIES);
        const int x = 9 * i;
        const std::string state = "Run,0,,,,###bench_spin,5,1#0,0," + std::to_string(x) + ",6##0,ShowGlow," + next +
                                  ",ping#ping,Custom,6##bench_step,1,0#";
        records += (i == 0 ? "" : "|") + name + "," + std::to_string(x) + ",600,0,Run%%" + state;
    }
    return "<level><files/><e>" + records + "</e></level>";
}

AmfValue point(double x, double y) { return AmfValue::anonymous({{"x", AmfValue(x)}, {"y", AmfValue(y)}}); }

// A floor (x = 0..1365 at y = 600), a wall (y = 250..600 at x = 1250) and a circle
// around (650, 330), as the demo's harbour has them.
AmfValue sceneGround() {
    auto floor = std::make_shared<AmfValue::Dictionary>();
    for (int x = 0; x <= 1365; ++x) floor->entries.emplace_back(AmfValue(x), point(x, 600));
    auto wall = std::make_shared<AmfValue::Dictionary>();
    for (int y = 250; y <= 600; ++y) wall->entries.emplace_back(AmfValue(y), point(1250, y));
    auto circle = std::make_shared<AmfValue::Dictionary>();
    for (int degrees = 0; degrees < 360; ++degrees) {
        const double radians = degrees * 3.14159265358979323846 / 180;
        circle->entries.emplace_back(AmfValue(degrees),
                                     point(650 + 110 * std::cos(radians), 330 + 110 * std::sin(radians)));
    }
    const auto list = [](std::vector<AmfValue> values) {
        auto array = std::make_shared<AmfValue::Array>();
        array->dense = std::move(values);
        return AmfValue(array);
    };
    return AmfValue::anonymous({{"ground", list({AmfValue(floor), AmfValue(wall), AmfValue(circle)})},
                                {"center", list({point(0, 0), point(0, 0), point(650, 330)})},
                                {"type", list({AmfValue(TerrainData::HORIZONTAL), AmfValue(TerrainData::VERTICAL),
                                               AmfValue(TerrainData::ANGLE)})}});
}

// The demo game's hero parts, which the hero is drawn with.
bool loadHeroArt() {
    platform::io::AppFolders::setApplicationFolder(PELAGRIN_DEMO_APP);
    bool loaded = false;
    com::kovra::loader::AssetsLibrary::getInstance().loadAsset("commonParts", "/commons/parts.swf",
                                                               [&loaded] { loaded = true; }, {.isForState = false});
    for (int tick = 0; tick < 10 && !loaded; ++tick) platform::core::EventQueue::main().deliverDue();
    const auto list = platform::io::AppFolders::inApplicationFolder("/commons/parts");
    const auto text = list ? com::kovra::utils::FileUtils::loadData(list->string()) : std::nullopt;
    if (!loaded || !text) return false;
    std::vector<std::string> parts;
    for (auto& name : platform::core::Convert::split(*text, ",")) {
        if (name.find("_bmp") == std::string::npos) parts.push_back(std::move(name));
    }
    com::kovra::bitmap::BitmapLibrary::getInstance().addCommonParts(parts, {});
    return true;
}

// What a host does for sound at the start of each tick: the audio due by the frame's
// time is mixed (voices that ended or were stopped free their slots) and the channels that
// played to their end are told.
void audioTick(int frame) {
    auto& audio = platform::media::AudioEngine::main();
    audio.advanceTo(static_cast<std::int64_t>(frame) * 1000 / 60);
    audio.deliverCompletions();
    platform::core::EventQueue::main().deliverDue();
}

// The hero's step sounds (the files of its walk sound type), to tell a step that was heard
// from one dropped for want of a voice.
class StepsHeard {
public:
    StepsHeard() {
        for (const char* file : {"step1", "step2", "step3", "step4"}) {
            if (auto sound = com::kovra::sound::SoundManager::getInstance().getSoundById(file)) {
                sounds_.push_back(std::move(sound));
            }
        }
        before_.resize(sounds_.size());
    }

    void beforeFrame() {
        for (std::size_t i = 0; i < sounds_.size(); ++i) before_[i] = playing(*sounds_[i]);
    }

    // A step that began in the frame holds a voice now that it did not hold before.
    void afterFrame() {
        for (std::size_t i = 0; i < sounds_.size(); ++i) {
            const platform::media::SoundChannel* now = playing(*sounds_[i]);
            if (now != nullptr && now != before_[i]) ++heard_;
        }
    }

    int heard() const { return heard_; }

private:
    static const platform::media::SoundChannel* playing(const com::kovra::sound::SoundBasic& sound) {
        const auto& channel = sound.mainChannel();
        return channel != nullptr && !channel->hasEnded() ? channel.get() : nullptr;
    }

    std::vector<std::shared_ptr<com::kovra::sound::SoundBasic>> sounds_;
    std::vector<const platform::media::SoundChannel*> before_;
    int heard_ = 0;
};

}  // namespace

int main() {
    int reports = 0;
    platform::core::ErrorHook::setSink([&reports](const platform::core::ErrorHook::Report&) { ++reports; });

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pelagrin-bench-entities-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    if (!loadSoundTypes()) {
        std::fprintf(stderr, "bench_entities: the demo game's sound types did not load\n");
        return 1;
    }
    if (!loadClip(folder)) {
        std::fprintf(stderr, "bench_entities: the clip library did not load\n");
        return 1;
    }
    com::kovra::memory::ObjectPools::init();
    EntityComposer::initPool();
    com::kovra::bitmap::BitmapLibrary::getInstance().addLevelAnimations({"bench_spin"}, {}, 1);

    const auto document = platform::io::XmlDocument::parse(levelText());
    auto level = std::make_shared<orvanta::data::LevelData>("bench");
    com::kovra::errors::RejectedRecords rejected;
    level->parseData(document->root(), rejected);
    orvanta::data::MainData::levelData = level;
    TerrainData& terrain = TerrainData::getInstance();
    terrain.setCurrentGroundData(sceneGround());

    const auto controller = EntitiesController::create();
    controller->init();
    const auto& entities = controller->entities();

    int found = 0;
    const auto frame = [&](int index) {
        controller->coreUpdate();
        // The hero's look at the ground under it and where it is heading.
        for (int step = 0; step < 4; ++step) {
            const int x = (index * 7 + step * 5) % 1366;
            if (terrain.getGroundPosition(0, x) != nullptr) ++found;
            if (terrain.getColliderGroundOnPosition(0, x) >= 0) ++found;
        }
        for (int event = 0; event < EVENTS_PER_FRAME; ++event) {
            const int id = (index + event) % ENTITIES;
            entities[static_cast<std::size_t>(id)]->hasEvent->dispatch(id, EntityComposer::CUSTOM_EVENT, "ping");
        }
    };

    for (int i = 0; i < WARM_UP_FRAMES; ++i) frame(i);
    const std::uint64_t allocationsBefore = bench_support::allocationsSoFar();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < MEASURED_FRAMES; ++i) frame(WARM_UP_FRAMES + i);
    const auto end = std::chrono::steady_clock::now();
    const std::uint64_t allocations = bench_support::allocationsSoFar() - allocationsBefore;

    const double frameSeconds = std::chrono::duration<double>(end - start).count() / MEASURED_FRAMES;
    std::printf("entities: %d, events per frame: %d, frame update: %.1f us, ground hits: %d, reports: %d\n",
                static_cast<int>(entities.size()), EVENTS_PER_FRAME, frameSeconds * 1e6, found, reports);
    std::printf("budget fraction: %.4f\n", frameSeconds / FRAME_BUDGET_SECONDS);
    std::printf("allocations per frame: %g\n", static_cast<double>(allocations) / MEASURED_FRAMES);
    bench_support::printGoal("budget fraction < 1", frameSeconds < FRAME_BUDGET_SECONDS);

    // The hero walks between two points of each line in turn, the entities running.
    if (!loadHeroArt()) {
        std::fprintf(stderr, "bench_entities: the demo game's hero art did not load\n");
        return 1;
    }
    using orvanta::levels::entities::persistent::hero::Hero;
    const std::shared_ptr<Hero> hero = Hero::getInstance();
    hero->init();
    hero->newLevel();
    struct Walk {
        int ground, from, to;
    };
    const Walk walks[] = {{0, 300, 1000}, {1, 280, 580}, {2, 10, 300}, {0, 1000, 300}, {1, 580, 280}, {2, 300, 10}};
    std::size_t walk = 0;
    // Answers whether the frame was a steady one of walking (no walk set out or ended).
    const auto heroFrame = [&] {
        const bool walking = hero->isWalking();
        if (!walking) {
            const Walk& next = walks[walk++ % std::size(walks)];
            hero->teleport(next.ground, next.from, 1);
            hero->setNewPosition(next.to);
            hero->changeState(hero->walkState());
        }
        hero->coreUpdate();
        return walking && hero->isWalking();
    };
    double heroSeconds = 0;
    std::uint64_t heroAllocations = 0;
    int steadyFrames = 0;
    int audioFrame = 0;
    for (int i = 0; i < HERO_WARM_UP_FRAMES; ++i) {
        controller->coreUpdate();
        audioTick(++audioFrame);
        heroFrame();
    }
    StepsHeard steps;
    int heroReports = 0;
    for (int i = 0; i < MEASURED_FRAMES; ++i) {
        controller->coreUpdate();
        // After the entities' frame: the voices their burst of plays stopped are free again
        // by the time the hero steps.
        audioTick(++audioFrame);
        steps.beforeFrame();
        const int reportsBefore = reports;
        const std::uint64_t before = bench_support::allocationsSoFar();
        const auto heroStart = std::chrono::steady_clock::now();
        const bool steady = heroFrame();
        heroSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - heroStart).count();
        // Setting out and arriving (a teleport, a change of state) are not frames of walking.
        if (steady) {
            heroAllocations += bench_support::allocationsSoFar() - before;
            ++steadyFrames;
        }
        steps.afterFrame();
        heroReports += reports - reportsBefore;
    }
    std::printf("hero walks: %zu, walking frames: %d, steps heard: %d, reports: %d\n", walk, steadyFrames,
                steps.heard(), heroReports);
    std::printf("hero budget fraction: %.4f\n", heroSeconds / MEASURED_FRAMES / FRAME_BUDGET_SECONDS);
    std::printf("hero allocations per frame: %g\n",
                steadyFrames > 0 ? static_cast<double>(heroAllocations) / steadyFrames : 0.0);
    bench_support::printGoal("hero budget fraction < 1", heroSeconds / MEASURED_FRAMES < FRAME_BUDGET_SECONDS);
    hero->dispose();

    controller->dispose();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/input/MouseInput.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/memory/ObjectPools.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/inventory/InventoryData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/background/TerrainData.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/persistent/hero/BubbleController.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/core/Connection.h"
#include "platform/core/EventQueue.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostSettings.h"
#include "platform/io/AmfValue.h"
#include "platform/io/AppFolders.h"
#include "platform/io/XmlDocument.h"
#include "platform/library/LibraryWriter.h"

// A scene built from any entity records and played for two seconds: the entities come up
// in their states, show the clips of a tiny library, lay colliders on a small ground,
// fire their timelines and change state by themselves, by the events of others and by
// the hero, who walks where the input taps and chooses the bubble's action. Nothing may
// crash, overflow or leak, whatever the records say.
//
// Input: a first line of taps, one a character, every 8th frame: 'a' to 'z' a point of
// the floor from left to right, 'A' to 'Z' the same above it, at the shelf's height, '*'
// the bubble where it is shown, '!' the pause switched, anything else no tap. The rest is
// the scene's entity records as a level file holds them.
namespace {

namespace fs = std::filesystem;
using com::kovra::view::ViewController;
using orvanta::levels::background::TerrainData;
using orvanta::levels::entities::EntitiesController;
using orvanta::levels::entities::persistent::hero::Hero;
using orvanta::levels::status::LevelStatus;
using platform::io::AmfValue;

constexpr int FRAMES = 120;
constexpr int FRAMES_PER_TAP = 8;
constexpr double FLOOR_Y = 600;
constexpr double SHELF_Y = 300;

platform::host::HeadlessHost* host = nullptr;
std::shared_ptr<Hero> hero;
std::shared_ptr<orvanta::data::inventory::InventoryData> inventoryData;
// Made once: building it costs more than a scene's frames.
AmfValue groundData;

// Clips of one to twelve frames, the longest stopping on its sixth.
bool loadLibrary(const fs::path& folder) {
    using platform::library::LibraryWriter;
    const auto symbol = [](std::string name, int frames, std::set<int> stops = {}) {
        LibraryWriter::Symbol made;
        made.className = std::move(name);
        made.totalFrames = frames;
        made.stops = std::move(stops);
        LibraryWriter::Child square;
        square.kind = LibraryWriter::Child::Kind::Rectangle;
        square.width = 40;
        square.height = 40;
        square.color = 0xFF2255DD;
        for (int frame = 1; frame <= frames; ++frame) {
            platform::display::Timeline::Placement placement;
            placement.firstFrame = frame;
            placement.lastFrame = frame;
            placement.matrix = platform::display::Matrix(1, 0, 0, 1, 4.0 * frame, 0);
            square.placements.push_back(placement);
        }
        made.children.push_back(std::move(square));
        return made;
    };
    LibraryWriter writer;
    for (const auto& made : {symbol("sc_still", 1), symbol("sc_blink", 2), symbol("sc_swing", 4), symbol("sc_sway", 6),
                             symbol("sc_roll", 8), symbol("sc_turn", 12, {6})}) {
        writer.addSymbol(made);
        writer.exportChild(made.className, made.className);
    }
    if (!writer.writeFile(folder / "scene.lib")) return false;
    platform::io::AppFolders::setApplicationFolder(folder);
    bool loaded = false;
    com::kovra::loader::AssetsLibrary::getInstance().loadAsset("fuzz_scene", "/scene.lib", [&loaded] { loaded = true; },
                                                               {.isForState = false});
    for (int tick = 0; tick < 100 && !loaded; ++tick) platform::core::EventQueue::main().deliverDue();
    return loaded;
}

// Positions every 4 pixels: a line of every pixel costs more to take apart than the
// scene's frames.
AmfValue line(int positions, double fromX, double fromY, bool horizontal) {
    auto points = std::make_shared<AmfValue::Dictionary>();
    for (int key = 0; key < positions; ++key) {
        const double x = horizontal ? fromX + 4.0 * key : fromX;
        const double y = horizontal ? fromY : fromY + 4.0 * key;
        points->entries.emplace_back(AmfValue(key), AmfValue::anonymous({{"x", x}, {"y", y}}));
    }
    return AmfValue(points);
}

// A floor across the scene (line 0), a shelf above its middle (line 1, from x 500 to 900)
// and a ladder between them (line 2, at x 700).
AmfValue ground() {
    auto lines = std::make_shared<AmfValue::Array>();
    lines->dense = {line(ViewController::MAX_WIDTH / 4 + 1, 0, FLOOR_Y, true), line(101, 500, SHELF_Y, true),
                    line(76, 700, SHELF_Y, false)};
    auto types = std::make_shared<AmfValue::Array>();
    types->dense = {AmfValue(TerrainData::HORIZONTAL), AmfValue(TerrainData::HORIZONTAL),
                    AmfValue(TerrainData::VERTICAL)};
    return AmfValue::anonymous({{"ground", AmfValue(lines)}, {"center", AmfValue(nullptr)}, {"type", AmfValue(types)}});
}

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c; break;
        }
    }
    return out;
}

void tapAt(double x, double y) {
    host->touchBegin(1, x, y);
    host->touchEnd(1, x, y);
}

void tap(char what, EntitiesController& controller, bool& paused) {
    if (what >= 'a' && what <= 'z') {
        tapAt(20 + (what - 'a') * 52.0, FLOOR_Y);
    } else if (what >= 'A' && what <= 'Z') {
        tapAt(20 + (what - 'A') * 52.0, SHELF_Y);
    } else if (what == '*') {
        auto& bubble = hero->getBubbleController();
        if (!bubble.isShown()) return;
        const auto& layer = ViewController::getInstance()->layer(ViewController::GAMEPLAY_UI_LAYER);
        const platform::display::Point at(bubble.view().x(), bubble.view().y());
        const platform::display::Point onStage = layer ? layer->localToGlobal(at) : at;
        tapAt(onStage.x, onStage.y);
    } else if (what == '!') {
        paused = !paused;
        controller.setPause(paused);
        hero->setPause(paused);
    }
}

void play(std::string_view taps, std::string_view records) {
    using orvanta::data::MainData;
    const auto document = platform::io::XmlDocument::parse("<level><files/><e>" + escaped(records) + "</e></level>");
    if (!document) return;

    auto level = std::make_shared<orvanta::data::LevelData>("fuzz");
    com::kovra::errors::RejectedRecords rejected;
    level->parseData(document->root(), rejected);
    MainData::levelData = level;
    MainData::inventoryData = inventoryData;
    auto& place = LevelStatus::getInstance();
    place.inventory->init();
    // As if come from another scene of the place: the entities' initial-state rules apply.
    place.previousLevel = "dock";
    TerrainData::getInstance().setCurrentGroundData(groundData);

    hero->init();
    hero->newLevel();
    orvanta::levels::entities::persistent::hero::IHero::setInstance(hero);
    const auto controller = EntitiesController::create();
    const platform::core::Connection heroEvents =
        hero->hasEvent.add(controller.get(), &EntitiesController::onHeroEvent);
    controller->init();
    // A scene that does not bring the hero in gets it at its left end: the hero's walks
    // and bubbles are what most of the records answer.
    if (hero->currentGround() == -1) hero->teleport(0, 25, 1);

    bool paused = false;
    for (int frame = 1; frame <= FRAMES; ++frame) {
        host->tickUndrawn();
        controller->coreUpdate();
        hero->coreUpdate();
        if (frame % FRAMES_PER_TAP != 0) continue;
        const auto tapIndex = static_cast<std::size_t>(frame / FRAMES_PER_TAP - 1);
        if (tapIndex < taps.size()) tap(taps[tapIndex], *controller, paused);
    }

    controller->dispose();
    hero->dispose();
    orvanta::levels::entities::persistent::hero::IHero::setInstance(nullptr);
    orvanta::levels::AppCommunicationHelper::entitiesController.reset();
    place.clear();
    MainData::levelData = nullptr;
    MainData::inventoryData = nullptr;
    platform::core::EventQueue::main().clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static platform::host::HeadlessHost made(
        platform::host::HostSettings{.width = ViewController::MAX_WIDTH, .height = ViewController::MAX_HEIGHT});
    host = &made;
    host->stage().addChild(ViewController::getInstance());
    com::kovra::input::MouseInput::getInstance().setStage(host->stage());
    com::kovra::memory::ObjectPools::init();
    orvanta::levels::entities::components::EntityComposer::initPool();
    orvanta::sound::SoundTypesManager::getInstance();

    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path folder = base / ("pelagrin-fuzz-scene-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const bool loaded = loadLibrary(folder);
    fs::remove_all(folder);
    if (!loaded) std::abort();

    const auto items = platform::io::XmlDocument::parse(
        R"(<inventory><item name="key" asset="keyIcon"/><item name="rope" asset="ropeIcon"/>)"
        R"(<item name="coin" asset=""/></inventory>)");
    com::kovra::errors::RejectedRecords rejected;
    inventoryData = std::make_shared<orvanta::data::inventory::InventoryData>(items->root(), rejected);
    hero = Hero::getInstance();
    groundData = ground();

    // Every composer of the pool plays once first: what one keeps for its next scene (its
    // listener and child lists) is then made, so memory an input leaves behind is a leak
    // and not a composer lent for the first time.
    std::string everyComposer;
    for (int i = 0; i < EntitiesController::MAX_ENTITIES; ++i) {
        everyComposer += (i == 0 ? "" : "|") + std::string("e,0,600,0,S%%S,0,,,,###sc_still,5,0#######");
    }
    play({}, everyComposer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    if (lineEnd == std::string_view::npos) {
        play({}, input);
    } else {
        play(input.substr(0, lineEnd), input.substr(lineEnd + 1));
    }
    return 0;
}

#include "tools/content/RoomsContent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/io/AmfValue.h"
#include "platform/library/LibraryWriter.h"
#include "tools/content/Clips.h"
#include "tools/content/ExtraTokens.h"
#include "tools/content/GroundFile.h"
#include "tools/content/HarbourArt.h"
#include "tools/content/LevelArt.h"
#include "tools/content/LibraryFile.h"
#include "tools/content/OutputFile.h"
#include "tools/content/Painter.h"
#include "tools/content/Shapes.h"

namespace tools::content {

using platform::io::AmfValue;
using platform::library::LibraryWriter;

namespace {

constexpr int kSceneWidth = 1365;
constexpr int kSceneHeight = 854;
constexpr int kFloorY = 600;

// A sky over a floor band, both shaded from `sky` and `floor`.
platform::io::PixelBuffer roomBackground(std::uint32_t sky, std::uint32_t floor) {
    return Painter::paint(kSceneWidth, kSceneHeight, [=](double, double y, std::uint32_t& rgb, double& alpha) {
        alpha = 1;
        rgb = y < kFloorY ? Painter::shade(sky, 0.7 + 0.5 * y / kFloorY)
                          : Painter::shade(floor, 1.0 - 0.4 * (y - kFloorY) / (kSceneHeight - kFloorY));
        return true;
    });
}

// The place's final item: its pictures for the inventory and the top panel's slot.
void addFinalItem(LibraryWriter& library) {
    constexpr int iconSize = 64;
    constexpr int bigSize = 200;
    constexpr int slotSize = 100;
    library.addBitmap("finalPicture", LevelArt::anchorIcon(iconSize));
    library.addBitmap("finalPictureBig", LevelArt::anchorIcon(bigSize));
    library.addBitmap("finalSlot", LevelArt::anchorIcon(slotSize));
    library.addBitmap("finalShadow", LevelArt::silhouette(LevelArt::anchorIcon(slotSize), 0x0B1F24, 0.55));
    Clips::exportClip(library, Clips::still("finalIcon", "finalPicture", -iconSize / 2.0, -iconSize / 2.0));
    Clips::exportClip(library, Clips::still("Icon_finalIcon", "finalPicture", -iconSize / 2.0, -iconSize / 2.0));
    Clips::exportClip(library, Clips::still("IconBig_finalIcon", "finalPictureBig", -bigSize / 2.0, -bigSize / 2.0));
    Clips::exportClip(library, Clips::still("Icon_Final", "finalSlot", -slotSize / 2.0, -slotSize / 2.0));
    Clips::exportClip(library, Clips::still("IconShadow_Final", "finalShadow", -slotSize / 2.0, -slotSize / 2.0));
}

// One state of an entity record: the eleven fields, empty unless given.
std::string state(const std::string& identity, const std::string& animation, const std::string& collider = "",
                  const std::string& dispatched = "", const std::string& onComplete = "",
                  const std::string& sounds = "") {
    return identity + "###" + animation + "#" + collider + "###" + dispatched + "#" + onComplete + "#" + sounds + "#";
}

// One state of an entity record with every field named: stored and used items, bubble,
// listened events and the ground it moves the hero to besides the fields above.
struct StateFields {
    std::string identity, stored, used, animation, collider, bubble, listened, dispatched, onComplete, sounds, ground;
};

std::string state(const StateFields& f) {
    return f.identity + "#" + f.stored + "#" + f.used + "#" + f.animation + "#" + f.collider + "#" + f.bubble + "#" +
           f.listened + "#" + f.dispatched + "#" + f.onComplete + "#" + f.sounds + "#" + f.ground;
}

// Where a room starts: the hero comes in at the middle of the floor, and the camera, which
// follows the hero's feet, looks that far above them, so the floor band and what stands
// on it fill the view.
constexpr int kStartX = kSceneWidth / 2 + 1;
constexpr int kCameraAboveFeet = 173;
// The giant's hands rest open over the floor on both sides of the bomb in the middle and
// sweep in over it, so the hero comes into that room left of where they ever reach and
// walks past them to the fuse box.
constexpr int kGiantStartX = 200;
// The hands' tops above the floor: resting, and the lowest they come when they sweep in
// over the bomb's sparking fuse. A hand is 130 high and the hero some 165, so either way
// a hand hangs a head's breadth clear of his hair as he walks under it.
constexpr int kHandRestTop = 370;
constexpr int kHandGuardTop = 330;
// How far a hand sweeps in from where it rests.
constexpr double kHandReach = 260;

// The monument's two stair columns, whose tops the hero climbs to, and the terrace
// between them, whose walk runs this far past each column's axis. A tablet shows the
// room whole but for a strip at each side, without following the hero: the left column
// stands clear of that strip.
constexpr int kLeftColumnX = 180;
constexpr int kRightColumnX = 1080;
constexpr int kColumnTop = 250;
constexpr int kTerraceReach = 20;

std::string levelFile(const std::string& comment, const std::string& library, const std::string& behaviour,
                      const std::string& sounds, const std::vector<std::string>& entities, int startX = kStartX) {
    std::string records;
    for (const auto& entity : entities) records += (records.empty() ? "" : "|") + entity;
    return "<level>\n  <!-- " + comment + " -->\n  <files>\n    <assets>" + library +
           "</assets>\n    <inventory>inventory</inventory>\n  </files>\n  "
           "<extraClass>" +
           behaviour + "</extraClass>\n  <camera>\n    <pos x=\"" + std::to_string(startX) + "\" y=\"" +
           std::to_string(kFloorY) + "\" vari=\"-" + std::to_string(kCameraAboveFeet) +
           "\" level=\"All\"/>\n  </camera>\n  <sounds>" + sounds + "</sounds>\n  <e>" + records + "</e>\n</level>\n";
}

// The camera point of a clip: an invisible child named "Hero", at the clip's origin.
Clips::Child cameraPoint(int frames) {
    Clips::Child point;
    point.kind = Clips::Child::Kind::Rectangle;
    point.color = 0xFFFF00FF;
    point.width = 1;
    point.height = 1;
    point.name = "Hero";
    point.placements = {Clips::Placement{1, frames, Clips::at(0, 0), 1, false}};
    return point;
}

// A room larger than a phone's view needs the camera on the hero. Only an entrance hands
// it over, so each room lets the hero in through one: an empty clip of one frame whose
// camera point stands where the hero appears.
void addArrivalClip(LibraryWriter& library) {
    Clips::exportClip(library, Clips::clip("Room_Arrive", 1, true, {cameraPoint(1)}));
}

std::string arrival(int startX = kStartX) {
    const std::string at = std::to_string(startX);
    return "arrival," + at + "," + std::to_string(kFloorY) + ",0,Arrive%%" +
           state("Arrive,0,," + at + "/0/1,,", "Room_Arrive,3,0", "", "", "0,Done,,0") + "%" + state("Done,0,,,,", "");
}

// A scene's sound set: one type per entry of (id, kind, volume), each played from the file
// or compiled-in clip of its own name.
std::string soundSet(const std::vector<std::tuple<std::string, std::string, std::string>>& types) {
    std::string text = "<sounds>\n";
    for (const auto& [id, kind, volume] : types) {
        text += "  <sound id=\"" + id + "\" type=\"" + kind + "\" volume=\"" + volume + "\"" +
                (kind == "loop" ? " loop=\"0\"" : "") + "><file path=\"" + id + "\"/></sound>\n";
    }
    return text + "</sounds>\n";
}

// The stored items of the state that wins a room: its own and the extras it hides,
// found as the room is won.
std::string winning(const std::string& room, const std::string& items) {
    std::string stored = items;
    for (const std::string& id : ExtraTokens::ofLevel(room)) stored += "/" + id + ",1,1";
    return stored;
}

std::string inventory(const std::string& room, const std::string& items) {
    return "<inventory>\n" + items + ExtraTokens::inventoryItems(ExtraTokens::ofLevel(room)) + "</inventory>\n";
}

std::string soundIds(const std::vector<std::string>& ids) {
    std::string text;
    for (const auto& id : ids) text += "<sound id=\"" + id + "\"/>";
    return text;
}

// A giant's open hand reaching out with its fingers to the left (or, `mirrored`, to the
// right): four fingers, the thumb above them, the palm and a cuff at the wrist.
platform::io::PixelBuffer giantHand(bool mirrored) {
    constexpr int width = 190;
    constexpr int height = 130;
    return Painter::paint(width, height, [=](double px, double y, std::uint32_t& rgb, double& alpha) {
        const double x = mirrored ? width - px : px;
        const bool cuff = Shapes::inBox(x, y, 150, 28, 186, 122);
        const bool palm = Shapes::inEllipse(x, y, 112, 72, 46, 44);
        bool finger = false;
        bool crease = false;
        const double tips[] = {30, 14, 18, 36};
        for (int k = 0; k < 4; ++k) {
            const double fy = 42 + 21 * k;
            finger = finger || Shapes::nearSegment(x, y, 105, fy, tips[k], fy, 10);
            crease = crease || Shapes::nearSegment(x, y, 100, fy + 10.5, tips[k] + 12, fy + 10.5, 1.2);
        }
        const bool thumb = Shapes::nearSegment(x, y, 112, 40, 70, 10, 12);
        if (!cuff && !palm && !finger && !thumb) return false;
        alpha = 1;
        if (cuff) {
            rgb = Shapes::inBox(x, y, 150, 28, 156, 122) ? 0x3D2C2E : 0x6D597A;
        } else {
            rgb = crease && !palm ? 0xB5838D : Painter::shade(0xE5989B, 1.08 - 0.25 * y / height);
        }
        return true;
    });
}

// A round black bomb with a shine, its brass cap and a fuse curling up to the right.
platform::io::PixelBuffer bombPicture() {
    constexpr int size = 100;
    return Painter::paint(size, 122, [](double x, double y, std::uint32_t& rgb, double& alpha) {
        const bool shell = Shapes::inCircle(x, y, 50, 76, 45);
        const bool cap = Shapes::inBox(x, y, 39, 24, 61, 38);
        const double t = std::clamp((22 - y) / 20, 0.0, 1.0);
        const bool fuse = y <= 24 && y >= 2 && std::fabs(x - (50 + 12 * t * t)) < 3;
        if (!shell && !cap && !fuse) return false;
        alpha = 1;
        if (fuse) {
            rgb = 0xC9A227;
        } else if (cap && !shell) {
            rgb = Shapes::inBox(x, y, 39, 24, 61, 27) ? 0xE0B040 : 0xA07A2C;
        } else {
            const double shine = std::hypot(x - 34, y - 58);
            rgb = shine < 9 ? 0xB8B8D1 : Painter::shade(0x22223B, 1.25 - 0.5 * std::hypot(x - 40, y - 62) / 60);
        }
        return true;
    });
}

// The fuse box: a grey case with a lightning sign on its door and its cable down the wall.
platform::io::PixelBuffer fuseBoxPicture() {
    constexpr int width = 70;
    constexpr int height = 110;
    return Painter::paint(width, height + 120, [](double x, double y, std::uint32_t& rgb, double& alpha) {
        const bool cable = y > height && std::fabs(x - 35) < 3;
        const bool box = y <= height && Shapes::inBox(x, y, 0, 0, width, height);
        if (!cable && !box) return false;
        alpha = 1;
        if (cable) {
            rgb = 0x22223B;
            return true;
        }
        const bool bolt =
            Shapes::inTriangle(x, y, 40, 40, 22, 72, 36, 68) || Shapes::inTriangle(x, y, 34, 64, 48, 60, 30, 96);
        const bool door = Shapes::inBox(x, y, 8, 34, 62, 102);
        rgb = bolt ? 0xFFD166 : (door ? 0x5C6079 : 0x4A4E69);
        return true;
    });
}

}  // namespace

RoomsContent::RoomsContent(std::filesystem::path output) : output_(std::move(output)) {}

bool RoomsContent::writeAll(std::string& error) {
    return writeGiant(error) && writeLava(error) && writeLibrary(error) && writeMonument(error);
}

bool RoomsContent::writeGiant(std::string& error) {
    LibraryWriter library;
    library.addBitmap("giantBackground", roomBackground(0x5E548E, 0x3D2C2E));
    Clips::exportClip(library, Clips::still("Background", "giantBackground", 0, 0));

    // The bomb on its pedestal: its fuse sparks while it ticks, twice over.
    library.addBitmap("bombBody", bombPicture());
    library.addBitmap("bombSpark", Painter::halo(50, 0xFFB703));
    library.addBitmap("pedestal", Painter::roundedRect(140, 60, 8, 0x9A8C98));
    constexpr int tickFrames = 30;
    for (const char* name : {"Bomb_Tick", "Bomb_Tock"}) {
        Clips::exportClip(library,
                          Clips::clip(name, tickFrames, true,
                                      {Clips::bitmap("pedestal", Clips::steady(tickFrames, Clips::at(-70, -60))),
                                       Clips::bitmap("bombBody", Clips::steady(tickFrames, Clips::at(-50, -181))),
                                       Clips::bitmap("bombSpark", Clips::perFrame(tickFrames, [](int f) {
                                                         const double s = 0.6 + 0.4 * std::abs(std::sin(f * 0.5));
                                                         return Clips::scaledAt(s, 12 - 25 * s, -180 - 25 * s);
                                                     }))}));
    }
    // The giant's hands: resting open high at the sides, their fingers to the bomb, then
    // swinging in over its fuse and back, always above the hero's head.
    library.addBitmap("handRight", giantHand(false));
    library.addBitmap("handLeft", giantHand(true));
    constexpr int protectFrames = 24;
    for (const int side : {1, -1}) {
        const std::string name = side > 0 ? "HandRight" : "HandLeft";
        const std::string picture = side > 0 ? "handRight" : "handLeft";
        const auto at = [side](double reach) {
            return Clips::at(-95 - side * (reach + 20),
                             -kHandRestTop + (kHandRestTop - kHandGuardTop) * reach / kHandReach);
        };
        Clips::exportClip(library,
                          Clips::clip(name + "_Idle", 1, false, {Clips::bitmap(picture, Clips::steady(1, at(0)))}));
        const auto reachAt = [](int f) { return kHandReach * std::sin(M_PI * (f - 1) / (protectFrames - 1)); };
        Clips::exportClip(library, Clips::clip(name + "_Protect", protectFrames, true,
                                               {Clips::bitmap(picture, Clips::perFrame(protectFrames, [&](int f) {
                                                                  return at(reachAt(f));
                                                              }))}));
    }
    // Defused: the bomb without its spark, for good.
    Clips::exportClip(library, Clips::clip("Bomb_Still", 1, false,
                                           {Clips::bitmap("pedestal", Clips::steady(1, Clips::at(-70, -60))),
                                            Clips::bitmap("bombBody", Clips::steady(1, Clips::at(-50, -181)))}));
    // The fuse box on the right wall: its lamp burns while the fuse is live and dies out
    // once the hero cut it.
    library.addBitmap("fuseBox", fuseBoxPicture());
    library.addBitmap("fuseLamp", Painter::halo(40, 0xFFB703));
    constexpr int cutFrames = 30;
    Clips::exportClip(library, Clips::clip("Giant_FuseLive", 1, false,
                                           {Clips::bitmap("fuseBox", Clips::steady(1, Clips::at(-35, -230))),
                                            Clips::bitmap("fuseLamp", Clips::steady(1, Clips::at(-20, -228)))}));
    Clips::exportClip(library, Clips::clip("Giant_FuseCut", cutFrames, true,
                                           {Clips::bitmap("fuseBox", Clips::steady(cutFrames, Clips::at(-35, -230))),
                                            Clips::bitmap("fuseLamp", Clips::perFrame(cutFrames, [](int f) {
                                                              const double s = 1 - (f - 1) / double(cutFrames - 1);
                                                              return Clips::scaledAt(std::max(s, 0.05), -20 * s,
                                                                                     -228 + 20 * (1 - s));
                                                          }))}));
    addFinalItem(library);
    addArrivalClip(library);
    if (!writeLibraryFile(library, output_ / "levels" / "giant" / "giant.swf", error)) return false;

    // The bomb alternates two states so that its timeline calls for a hand on every round.
    const std::string hands[] = {
        "HandRight,980,600,0,Idle%%" + state("Idle,0,,,,", "HandRight_Idle,3,0") + "%" +
            state("Protect,0,,,,", "HandRight_Protect,3,0", "", "", "0,Idle,,0", "clank,1,0"),
        "HandLeft,385,600,0,Idle%%" + state("Idle,0,,,,", "HandLeft_Idle,3,0") + "%" +
            state("Protect,0,,,,", "HandLeft_Protect,3,0", "", "", "0,Idle,,0", "clank,1,0"),
    };
    // Until the fuse is cut: cutting it stops the bomb's rounds.
    const std::string defuse = "0,Defused,FuseBox,Cut";
    const std::string bomb = "BombUp,683,600,0,Tick%%" +
                             state({"Tick,0,,,,", "", "", "Bomb_Tick,2,0", "", "", defuse, "HandEvent,Custom,12",
                                    "0,Tock,,0", "machineIdle2,1,0", ""}) +
                             "%" +
                             state({"Tock,0,,,,", "", "", "Bomb_Tock,2,0", "", "", defuse, "HandEvent,Custom,12",
                                    "0,Tick,,0", "mechanicTurn,1,0", ""}) +
                             "%" + state("Defused,0,,,,", "Bomb_Still,2,0");
    // The way out of the room: the hero cuts the fuse at the box, which completes it. The
    // box and the hero cutting it stay left of where the extras' panel slides in on a
    // tablet, which shows the room whole.
    const std::string fuseBox =
        "FuseBox,1080,600,0,Live%%" +
        state(
            {"Live,0,,,,", "", "", "Giant_FuseLive,3,0", "0,-40,1040,80", "0,-240,0,0/0,Cut,,0", "", "", "", "", ""}) +
        "%" +
        state({"Cut,0,,,,", winning("giant", "Final,1,0"), "", "Giant_FuseCut,3,0", "", "", "",
               "LevelCompleted,Level,24", "", "clank,1,0/mechanicMove18,2,0/machineIdle2,3,1", ""});
    const std::string level = levelFile(
        "The giant's room: each round of the bomb sends one idle hand to guard it, until the hero cuts the fuse.",
        "giant.swf", "GiantRoom", soundIds({"clank", "machineIdle2", "mechanicTurn", "mechanicMove18"}),
        {hands[0], hands[1], bomb, fuseBox, arrival(kGiantStartX)}, kGiantStartX);
    return writeText("levels/giant/lev", level, error) &&
           writeText("levels/giant/inventory", inventory("giant", "  <item name=\"Final\" asset=\"finalIcon\"/>\n"),
                     error) &&
           writeText("levels/giant/soundData",
                     soundSet({{"clank", "single", "1"},
                               {"machineIdle2", "loop", "0.4"},
                               {"mechanicTurn", "single", "0.6"},
                               {"mechanicMove18", "single", "0.8"}}),
                     error) &&
           writeFlatGround("giant", error);
}

bool RoomsContent::writeLava(std::string& error) {
    LibraryWriter library;
    library.addBitmap("lavaBackground", roomBackground(0x370617, 0xD00000));
    Clips::exportClip(library, Clips::still("Background", "lavaBackground", 0, 0));

    // Six stone tiles over the lava, three on each side; a shown clip stands in one place,
    // so each tile has its own.
    library.addBitmap("stone", Painter::roundedRect(150, 36, 10, 0x6C757D));
    for (int n = 1; n <= 6; ++n)
        Clips::exportClip(library, Clips::still("Lava_Tile" + std::to_string(n), "stone", -75, -10));
    // The snake rises from the lava and sinks again; hidden it shows nothing.
    library.addBitmap("snakeBody", Painter::roundedRect(44, 200, 22, 0x2D6A4F));
    library.addBitmap("snakeEye", Painter::disc(10, 0xFFD60A));
    constexpr int riseFrames = 20;
    const auto snake = [&](const std::function<double(int)>& height, int frames) {
        return std::vector<Clips::Child>{
            Clips::bitmap("snakeBody",
                          Clips::perFrame(frames, [&](int f) { return Clips::at(-22, -200 * height(f)); })),
            Clips::bitmap("snakeEye",
                          Clips::perFrame(frames, [&](int f) { return Clips::at(-5, 10 - 200 * height(f)); }))};
    };
    Clips::exportClip(library, Clips::clip("Snake_Empty", 1, false, {}));
    Clips::exportClip(library, Clips::clip("Snake_Appear", riseFrames, true,
                                           snake([](int f) { return (f - 1) / double(riseFrames - 1); }, riseFrames)));
    Clips::exportClip(library,
                      Clips::clip("Snake_Sink", riseFrames, true,
                                  snake([](int f) { return 1 - (f - 1) / double(riseFrames - 1); }, riseFrames)));
    // The bombs that follow the snake: the one the hero may take, and the thrown one.
    library.addBitmap("bomb", Painter::disc(40, 0x22223B));
    Clips::exportClip(library, Clips::still("Lava_HeroBomb", "bomb", -20, -60));
    library.addBitmap("smallBomb", Painter::disc(24, 0x495057));
    Clips::exportClip(library, Clips::still("Lava_Bomb", "smallBomb", 30, -40));
    // The hero's throw: the bomb arcs up over the lava and is gone.
    constexpr int throwFrames = 30;
    Clips::exportClip(library, Clips::clip("Lava_Throw", throwFrames, true,
                                           {Clips::bitmap("bomb", Clips::perFrame(throwFrames, [](int f) {
                                                              const double t = (f - 1) / double(throwFrames - 1);
                                                              return Clips::scaledAt(1 - 0.8 * t, -20,
                                                                                     -60 - 260 * std::sin(M_PI * t));
                                                          }))}));
    addFinalItem(library);
    addArrivalClip(library);
    if (!writeLibraryFile(library, output_ / "levels" / "lava" / "lava.swf", error)) return false;

    std::vector<std::string> entities;
    const int tiles[] = {150, 350, 550, 815, 1015, 1215};
    for (int n = 1; n <= 6; ++n) {
        entities.push_back("Ground" + std::to_string(n) + "," + std::to_string(tiles[n - 1]) + ",600,0,Idle%%" +
                           state("Idle,0,,,,", "Lava_Tile" + std::to_string(n) + ",2,0"));
    }
    // The snake shows for its rise, stays a moment and sinks; hidden, it waits for the room.
    entities.push_back("Snake,815,600,0,Empty1%%" + state("Empty1,0,,,,", "Snake_Empty,3,0") + "%" +
                       state("Appear1,0,,,,", "Snake_Appear,3,0", "", "", "0,Sink1,,0", "creak,1,0/magic2,2,0") + "%" +
                       state("Sink1,0,,,,30", "Snake_Sink,3,0", "", "", "0,Empty1,,0"));
    // The bomb the hero may take while it lies near: thrown at the snake it wins the room.
    entities.push_back("HeroBomb,815,600,0,Idle%%" +
                       state({"Idle,0,,,,", "", "", "Lava_HeroBomb,3,0", "0,-130,685,260", "0,-250,0,0/0,Action,,0", "",
                              "", "", "flame3,1,0", ""}) +
                       "%" +
                       state({"Action,0,,,,", winning("lava", "SnakeWon,1,0"), "", "Lava_Throw,3,0", "", "", "",
                              "LevelCompleted,Level,24", "", "creak,1,0", ""}));
    entities.push_back("BombThrown,815,600,0,Idle%%" + state("Idle,0,,,,", "Lava_Bomb,3,0"));
    entities.push_back(arrival());
    const std::string level =
        levelFile("The lava room: once the hero reaches the first tile, the snake keeps rising opposite it.",
                  "lava.swf", "LavaRoom", soundIds({"creak", "flame3", "magic2"}), entities);
    return writeText("levels/lava/lev", level, error) &&
           writeText("levels/lava/inventory",
                     inventory("lava",
                               "  <item name=\"SnakeWon\" asset=\"finalIcon\"/>\n  <item name=\"Final\" "
                               "asset=\"finalIcon\"/>\n"),
                     error) &&
           writeText("levels/lava/soundData",
                     soundSet({{"creak", "single", "0.9"}, {"flame3", "loop", "0.4"}, {"magic2", "single", "0.7"}}),
                     error) &&
           writeFlatGround("lava", error);
}

bool RoomsContent::writeLibrary(std::string& error) {
    constexpr int grounds = 4;
    constexpr int tiles = 13;
    constexpr int tileWidth = 106;
    constexpr int spacing = 130;
    constexpr int turnFrames = 20;
    LibraryWriter library;
    library.addBitmap("libraryBackground", roomBackground(0x3A2E39, 0x1E1E24));
    Clips::exportClip(library, Clips::still("Background", "libraryBackground", 0, 0));
    // A floor tile: a faint outline while hidden, a slab that rises into place and sinks.
    library.addBitmap("slab", Painter::roundedRect(100, 24, 6, 0xC9A227));
    library.addBitmap("slabOutline", Painter::roundedRect(100, 24, 6, 0xC9A227));
    const auto slab = [](double t) { return Clips::at(-50, -4 + 30 * (1 - t)); };
    Clips::Symbol hidden = Clips::clip("Floor_Empty_bmp", 1, false,
                                       {Clips::bitmap("slabOutline", {Clips::Placement{1, 1, slab(1), 0.15, true}})});
    Clips::exportClip(library, hidden);
    Clips::exportClip(library,
                      Clips::clip("Floor_Idle_bmp", 1, false, {Clips::bitmap("slab", Clips::steady(1, slab(1)))}));
    const auto turn = [&](const std::string& name, bool rising) {
        const auto amount = [rising](int f) {
            const double t = (f - 1) / double(turnFrames - 1);
            return rising ? t : 1 - t;
        };
        Clips::exportClip(library,
                          Clips::clip(name, turnFrames, true,
                                      {Clips::bitmap("slab", Clips::perFrame(
                                                                 turnFrames, [&](int f) { return slab(amount(f)); },
                                                                 [&](int f) { return 0.15 + 0.85 * amount(f); }))}));
    };
    turn("Floor_Appear_bmp", true);
    turn("Floor_Disappear_bmp", false);
    // The lectern whose book sets the floor right: its page glows while the floor shows.
    constexpr int readFrames = 80;
    library.addBitmap("lectern", Painter::roundedRect(60, 120, 6, 0x6F4E37));
    library.addBitmap("book", Painter::roundedRect(80, 20, 4, 0xE9EDC9));
    library.addBitmap("bookGlow", Painter::halo(90, 0xFFE66D));
    const auto lectern = [](int frames, std::vector<Clips::Placement> glow) {
        return std::vector<Clips::Child>{Clips::bitmap("lectern", Clips::steady(frames, Clips::at(-30, -120))),
                                         Clips::bitmap("bookGlow", std::move(glow)),
                                         Clips::bitmap("book", Clips::steady(frames, Clips::at(-40, -135)))};
    };
    Clips::exportClip(library, Clips::clip("Lectern_Closed", 1, false,
                                           lectern(1, {Clips::Placement{1, 1, Clips::at(-45, -170), 0, false}})));
    Clips::exportClip(library, Clips::clip("Lectern_Read", readFrames, true,
                                           lectern(readFrames, Clips::perFrame(
                                                                   readFrames, [](int) { return Clips::at(-45, -170); },
                                                                   [](int f) { return std::min(1.0, f / 20.0); }))));
    addFinalItem(library);
    addArrivalClip(library);
    if (!writeLibraryFile(library, output_ / "levels" / "library" / "library.swf", error)) return false;

    // The floor pieces: every tile of the four grounds but the hole of ground 1 (tiles 6
    // to 8), 49 in all, each hidden until the hero comes near.
    std::vector<std::string> entities;
    for (int ground = 0; ground < grounds; ++ground) {
        for (int tile = 1; tile <= tiles; ++tile) {
            if (ground == 1 && tile >= 6 && tile <= 8) continue;
            char key[32];
            std::snprintf(key, sizeof key, "%dx%02d", ground, tile);
            const int x = tileWidth * (tile - 1) + tileWidth / 2;
            const int y = kFloorY - spacing * ground;
            entities.push_back("Ground" + std::string(key) + "," + std::to_string(x) + "," + std::to_string(y) +
                               ",0,Empty%%" + state("Empty,0,,,,", "Floor_Empty_bmp,2,1") + "%" +
                               state("Appear,0,,,,", "Floor_Appear_bmp,2,1", "", "", "0,Idle,,0") + "%" +
                               state("Idle,0,,,,", "Floor_Idle_bmp,2,1") + "%" +
                               state("Disappear,0,,,,", "Floor_Disappear_bmp,2,1", "", "", "0,Empty,,0"));
        }
    }
    // Reading the lectern's book sets the floor right: the whole floor shows, then the room
    // is complete. The lectern and the hero reading it stay left of where the extras' panel
    // slides in on a tablet.
    entities.push_back("lectern,1070,600,0,Closed%%" +
                       state({"Closed,0,,,,", "", "", "Lectern_Closed,3,0", "0,-40,1030,80", "0,-230,0,0/0,Read,,0", "",
                              "", "", "wind4,1,0", ""}) +
                       "%" +
                       state({"Read,0,,,,", winning("library", "FloorRight,1,0/Final,1,0"), "", "Lectern_Read,3,0", "",
                              "", "", "LevelCompleted,Level,75", "", "creak,1,0/ticketAlarm,2,0", ""}));
    entities.push_back(arrival());
    const std::string level =
        levelFile("The library: its floor shows only around the walking hero, until the floor is set right.",
                  "library.swf", "LibraryFloor", soundIds({"creak", "wind4", "ticketAlarm"}), entities);
    return writeText("levels/library/lev", level, error) &&
           writeText("levels/library/inventory",
                     inventory("library",
                               "  <item name=\"FloorRight\" asset=\"finalIcon\"/>\n  <item name=\"Final\" "
                               "asset=\"finalIcon\"/>\n"),
                     error) &&
           writeText("levels/library/soundData",
                     soundSet({{"creak", "single", "0.8"}, {"wind4", "loop", "0.3"}, {"ticketAlarm", "single", "0.6"}}),
                     error) &&
           writeFlatGround("library", error, grounds, spacing);
}

bool RoomsContent::writeMonument(std::string& error) {
    constexpr int doorX = 300;
    LibraryWriter library;
    library.addBitmap("monumentBackground", roomBackground(0x9BB1C8, 0x7A6C5D));
    Clips::exportClip(library, Clips::still("Background", "monumentBackground", 0, 0));
    // The two stair columns the hero climbs, and the terrace between them.
    library.addBitmap("column", Painter::roundedRect(70, kFloorY - kColumnTop + 20, 6, 0xD8C3A5));
    library.addBitmap("stepMark", Painter::roundedRect(50, 8, 3, 0x8E8D8A));
    library.addBitmap("terrace", Painter::roundedRect(kRightColumnX - kLeftColumnX + 80, 24, 6, 0xE0D2C3));
    std::vector<Clips::Child> architecture = {
        Clips::bitmap("terrace", Clips::steady(1, Clips::at(kLeftColumnX - 30, kFloorY - 4))),
        Clips::bitmap("column", Clips::steady(1, Clips::at(kLeftColumnX - 35, kColumnTop - 10))),
        Clips::bitmap("column", Clips::steady(1, Clips::at(kRightColumnX - 35, kColumnTop - 10)))};
    for (int y = kColumnTop + 20; y < kFloorY; y += 40) {
        for (const int x : {kLeftColumnX, kRightColumnX}) {
            architecture.push_back(Clips::bitmap("stepMark", Clips::steady(1, Clips::at(x - 25, y))));
        }
    }
    Clips::exportClip(library, Clips::clip("Monument_Architecture", 1, false, std::move(architecture)));
    Clips::exportClip(library, Clips::clip("Monument_Empty", 1, false, {}));
    // The door the hero comes in by: it glows open, then stands shut. The camera rests on
    // the door while it opens and follows the hero it lets in.
    constexpr int doorFrames = 24;
    library.addBitmap("door", Painter::roundedRect(80, 140, 30, 0x6B705C));
    library.addBitmap("doorLight", Painter::halo(120, 0xFFF3B0));
    Clips::exportClip(library,
                      Clips::clip("Monument_Door", doorFrames, true,
                                  {Clips::bitmap("door", Clips::steady(doorFrames, Clips::at(-40, -140))),
                                   Clips::bitmap("doorLight", Clips::steady(doorFrames, Clips::at(-60, -130)), ""),
                                   cameraPoint(doorFrames)}));
    Clips::exportClip(library, Clips::still("Monument_DoorShut", "door", -40, -140));
    // The stair bridge over the terrace, turned to the right or to the left.
    library.addBitmap("bridge", Painter::roundedRect(300, 30, 10, 0xB56576));
    Clips::exportClip(library,
                      Clips::clip("Bridge_Right", 1, false,
                                  {Clips::bitmap("bridge", Clips::steady(1, Clips::turned(-12, 150, 15, -150, -15)))}));
    Clips::exportClip(library,
                      Clips::clip("Bridge_Left", 1, false,
                                  {Clips::bitmap("bridge", Clips::steady(1, Clips::turned(12, 150, 15, -150, -15)))}));
    // The beacon on top of the right column: lit by the hero, it completes the room.
    constexpr int litFrames = 40;
    library.addBitmap("beacon", Painter::disc(50, 0x3D405B));
    library.addBitmap("beaconLight", Painter::halo(160, 0xF2CC8F));
    Clips::exportClip(library, Clips::still("Beacon_Dark", "beacon", 20, -25));
    Clips::exportClip(
        library, Clips::clip("Beacon_Lit", litFrames, true,
                             {Clips::bitmap("beaconLight", Clips::perFrame(litFrames,
                                                                           [](int f) {
                                                                               const double s = std::min(1.0, f / 20.0);
                                                                               return Clips::scaledAt(s, 45 - 80 * s,
                                                                                                      -80 * s);
                                                                           })),
                              Clips::bitmap("beacon", Clips::steady(litFrames, Clips::at(20, -25)))}));
    addFinalItem(library);
    if (!writeLibraryFile(library, output_ / "levels" / "monument" / "monument.swf", error)) return false;

    const std::string empty = "Monument_Empty,2,0";
    // A flight of steps: walking into its end of one line puts the hero on the other line.
    // A column slows the hero to its climbing pace; the steps down give him back his
    // walking pace as he lands on the terrace.
    constexpr int walkingPace = 5;
    const auto steps = [&](const std::string& name, int x, int y, const std::string& collider, int toGround) {
        const bool landing = toGround == TERRACE;
        std::string record =
            name + "," + std::to_string(x) + "," + std::to_string(y) + ",0,Idle%%" +
            state({"Idle,0,,,,", "", "", empty, collider, "", landing ? "0,Landed," + name + ",Enter" : "", "", "", "",
                   std::to_string(toGround)});
        if (landing) {
            record += "%" + state({"Landed,0,,,,", "", "", empty, "", "", "",
                                   std::to_string(walkingPace) + ",HeroSpeed,1", "0,Idle,,0", "", ""});
        }
        return record;
    };
    const std::vector<std::string> entities = {
        "architecture,0,0,0,Idle%%" + state("Idle,0,,,,", "Monument_Architecture,1,0"),
        "door," + std::to_string(doorX) + ",600,0,Arrive%%" +
            state("Arrive,0,," + std::to_string(doorX) + "/6/1,,", "Monument_Door,2,0", "", "", "0,Done,,0",
                  "waterFountain,1,0/rain2,2,0/waterFall2,3,0/waterFall3,4,0") +
            "%" + state("Done,0,,,,", "Monument_DoorShut,2,0"),
        "StairBridgeMB,580,360,0,IdleRight%%" + state("IdleRight,0,,,,", "Bridge_Right,2,0") + "%" +
            state("IdleLeft,0,,,,", "Bridge_Left,2,0"),
        // The terrace's ends lead onto the columns (the landing lies outside the way back).
        steps("stepsLeftUp", kLeftColumnX, kFloorY, "6,0," + std::to_string(kLeftColumnX - kTerraceReach) + ",14",
              LEFT_CLIMB),
        steps("stepsLeftDown", kLeftColumnX, kFloorY, std::to_string(LEFT_CLIMB) + ",0,605,6", TERRACE),
        steps("stepsRightUp", kRightColumnX, kFloorY, "6,0," + std::to_string(kRightColumnX + 6) + ",14", RIGHT_CLIMB),
        steps("stepsRightDown", kRightColumnX, kFloorY, std::to_string(RIGHT_CLIMB) + ",0,605,6", TERRACE),
        // The beacon's bubble stands beside the head of the hero who climbed to it, not on it.
        "beacon," + std::to_string(kRightColumnX) + "," + std::to_string(kColumnTop) + ",0,Dark%%" +
            state({"Dark,0,,,,", "", "", "Beacon_Dark,3,0",
                   std::to_string(RIGHT_CLIMB) + ",0," + std::to_string(kColumnTop) + ",40", "100,-130,0,0/0,Lit,,0",
                   "", "", "", "", ""}) +
            "%" +
            state({"Lit,0,,,,", winning("monument", "Final,1,0"), "", "Beacon_Lit,3,0", "", "", "",
                   "LevelCompleted,Level,30", "", "steps,1,0/waterSpray,2,0/waterMove19,3,0", ""}),
    };
    const std::string level = levelFile(
        "The monument: a terrace between two stair columns; a tap on a column walks the hero to the terrace's end "
        "and up it.",
        "monument.swf", "MonumentFloor",
        soundIds({"steps", "waterFountain", "rain2", "waterFall2", "waterFall3", "waterSpray", "waterMove19"}),
        entities, doorX);
    return writeText("levels/monument/lev", level, error) &&
           writeText("levels/monument/inventory",
                     inventory("monument", "  <item name=\"Final\" asset=\"finalIcon\"/>\n"), error) &&
           writeText("levels/monument/soundData",
                     soundSet({{"steps", "single", "0.8"},
                               {"waterFountain", "loop", "0.3"},
                               {"rain2", "loop", "0.25"},
                               {"waterFall2", "loop", "0.2"},
                               {"waterFall3", "loop", "0.2"},
                               {"waterSpray", "single", "0.6"},
                               {"waterMove19", "single", "0.6"}}),
                     error) &&
           writeMonumentGround(error);
}

bool RoomsContent::writeMonumentGround(std::string& error) {
    std::vector<GroundLine> lines(LEFT_CLIMB + 1);
    const auto line = [&lines](int number) -> GroundLine& { return lines[static_cast<std::size_t>(number)]; };
    // The numbers the floor's rules do not use are short stubs off the play area, so that
    // the terrace and the columns carry the numbers those rules name.
    for (auto& stub : lines) stub = {TerrainType::HORIZONTAL, {{1364, 1364, 850}, {1365, 1365, 850}}};
    line(TERRACE).points.clear();
    for (int x = kLeftColumnX - kTerraceReach; x <= kRightColumnX + kTerraceReach; ++x) {
        line(TERRACE).points.push_back({x, double(x), double(kFloorY)});
    }
    // Each column twice, keyed by y: the straight wall a tap on it finds, and the climb
    // whose points turn the hero by their angle, 0, so that he climbs upright (walking a
    // plain vertical line would lay him on his side, up the column's face).
    const struct {
        int wall, climb, x;
    } columns[] = {{LEFT_COLUMN, LEFT_CLIMB, kLeftColumnX}, {RIGHT_COLUMN, RIGHT_CLIMB, kRightColumnX}};
    for (const auto& column : columns) {
        line(column.wall) = {TerrainType::VERTICAL, {}};
        line(column.climb) = {TerrainType::VERTICAL_ANGLED, {}};
        for (int y = kColumnTop; y <= 611; ++y) {
            line(column.wall).points.push_back({y, double(column.x), double(y)});
            line(column.climb).points.push_back({y, double(column.x), double(y), 0.0});
        }
    }
    return writeGround("monument", lines, error);
}

bool RoomsContent::writeFlatGround(const std::string& room, std::string& error, int lines, int spacing) {
    std::vector<GroundLine> floors(static_cast<std::size_t>(lines));
    for (int line = 0; line < lines; ++line) {
        GroundLine& floor = floors[static_cast<std::size_t>(line)];
        floor.type = TerrainType::HORIZONTAL;
        const double y = kFloorY - line * spacing;
        for (int x = 0; x <= kSceneWidth; ++x) floor.points.push_back({x, double(x), y});
    }
    return writeGround(room, floors, error);
}

bool RoomsContent::writeGround(const std::string& room, const std::vector<GroundLine>& lines, std::string& error) {
    auto floors = std::make_shared<AmfValue::Array>();
    auto centres = std::make_shared<AmfValue::Array>();
    auto types = std::make_shared<AmfValue::Array>();
    for (const GroundLine& line : lines) {
        auto floor = std::make_shared<AmfValue::Dictionary>();
        for (const GroundPoint& point : line.points) {
            floor->entries.emplace_back(AmfValue(point.key), point.angle
                                                                 ? GroundFile::point(point.x, point.y, *point.angle)
                                                                 : GroundFile::point(point.x, point.y));
        }
        floors->dense.emplace_back(floor);
        centres->dense.push_back(AmfValue::anonymous({{"x", 0.0}, {"y", 0.0}}));
        types->dense.emplace_back(static_cast<int>(line.type));
    }
    const AmfValue ground =
        AmfValue::anonymous({{"ground", AmfValue(floors)}, {"center", AmfValue(centres)}, {"type", AmfValue(types)}});
    return GroundFile::write(output_ / "levels" / room / "ground", ground, error);
}

bool RoomsContent::writeText(const std::string& gamePath, const std::string& text, std::string& error) {
    return writeOutputFile(output_ / gamePath, text, error);
}

}  // namespace tools::content

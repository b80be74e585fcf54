#include "tools/content/StoryLevelsContent.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/io/AmfValue.h"
#include "platform/library/LibraryWriter.h"
#include "tools/content/Clips.h"
#include "tools/content/GroundFile.h"
#include "tools/content/HeroArt.h"
#include "tools/content/LevelArt.h"
#include "tools/content/LibraryFile.h"
#include "tools/content/OutputFile.h"
#include "tools/content/Painter.h"

namespace tools::content {

using platform::io::AmfValue;
using platform::io::PixelBuffer;
using platform::library::LibraryWriter;

namespace {

constexpr int kSceneWidth = 1365;
constexpr int kSceneHeight = 854;
constexpr int kFloorY = 600;
// Frames of the one action of each scene; the level file completes the scene on its last
// frame.
constexpr int kActionFrames = 40;

// The ship's deck at night, in the faded browns of a memory: sky, a band of sea, the
// planks the hero stands on.
PixelBuffer deckBackground() {
    return Painter::paint(kSceneWidth, kSceneHeight, [](double x, double y, std::uint32_t& rgb, double& alpha) {
        alpha = 1;
        if (std::hypot(x - 880, y - 150) < 55) {
            // The moon the hero remembers over the rail.
            rgb = 0xE8DCC0;
        } else if (y < 420) {
            rgb = Painter::shade(0x5C4B3B, 0.55 + 0.45 * y / 420);
        } else if (y < kFloorY - 40) {
            rgb = Painter::shade(0x3E4A4F, 0.8 + 0.2 * std::sin(x / 40.0 + y / 7.0));
        } else if (y < kFloorY) {
            // The rail.
            rgb = std::fmod(x, 90) < 10 ? 0x4A3424 : (y < kFloorY - 30 ? 0x6B4A32 : 0x2E2119);
        } else {
            rgb = std::fmod(x + 30 * std::floor((y - kFloorY) / 40), 160) < 5
                      ? 0x3B2A1E
                      : Painter::shade(0x8A6A48, 1 - 0.4 * (y - kFloorY) / (kSceneHeight - kFloorY));
        }
        return true;
    });
}

// Home at sunrise: a warm sky, the hill the house stands on and the road before it.
PixelBuffer homeBackground() {
    return Painter::paint(kSceneWidth, kSceneHeight, [](double x, double y, std::uint32_t& rgb, double& alpha) {
        alpha = 1;
        const double hill = 430 - 60 * std::sin(M_PI * x / kSceneWidth);
        const bool house = x > 760 && x < 1000 && y > 330 && y < kFloorY;
        const bool door = x > 850 && x < 910 && y > 470 && y < kFloorY;
        const bool roof = x > 730 && x < 1030 && y > 250 && y <= 330 && std::abs(x - 880) < (y - 250) * 2.4;
        if (roof) {
            rgb = 0xA23E48;
        } else if (door) {
            rgb = 0x6D4C41;
        } else if (house) {
            const bool window = (std::fmod(x - 780, 160) < 50) && y > 380 && y < 450;
            rgb = window ? 0xFFE8A3 : 0xEDE0C8;
        } else if (y < hill) {
            rgb = Painter::shade(0xF6A65B, 0.7 + 0.5 * y / hill);
        } else if (y < kFloorY) {
            rgb = Painter::shade(0x6A994E, 0.8 + 0.3 * (y - hill) / (kFloorY - hill));
        } else {
            rgb = Painter::shade(0xC2A878, 1 - 0.35 * (y - kFloorY) / (kSceneHeight - kFloorY));
        }
        return true;
    });
}

// A round compass: a brass case, a white face and a red needle pointing up-right.
PixelBuffer compassIcon(int size) {
    return Painter::paint(size, size, [=](double x, double y, std::uint32_t& rgb, double& alpha) {
        const double r = size / 2.0;
        const double dx = x - r;
        const double dy = y - r;
        const double d = std::hypot(dx, dy);
        if (d > r) return false;
        alpha = 1;
        // Distance from the needle's line (the diagonal through the centre).
        const double off = std::abs(dx + dy) / std::sqrt(2.0);
        const bool needle = off < r * 0.09 * (1 - d / r) + 1 && d < r * 0.7;
        rgb = d > r * 0.82 ? 0xB08D57 : (needle ? (dx > 0 ? 0xC62828 : 0x37474F) : 0xF5F1E6);
        return true;
    });
}

// A brass bell with its clapper.
PixelBuffer bellPicture(int width, int height) {
    return Painter::paint(width, height, [=](double x, double y, std::uint32_t& rgb, double& alpha) {
        const double half = width * (0.18 + 0.32 * std::pow(y / height, 1.5));
        if (std::abs(x - width / 2.0) > half && !(y > height - 14 && std::abs(x - width / 2.0) < 10)) return false;
        alpha = 1;
        rgb = y > height - 14 ? 0x5D4037 : Painter::shade(0xE0B040, 0.7 + 0.3 * (1 - std::abs(x - width / 2.0) / half));
        return true;
    });
}

// The hero is shown only once an entity's exit point puts it down: the scene's arrival
// entity plays this empty clip and lets the hero out where it stands.
void addArrival(LibraryWriter& library) { Clips::exportClip(library, Clips::clip("Hero_Arrive", 1, true, {})); }

// The place's final item, drawn by `picture` at each size the inventory and the top
// panel's slot ask for.
void addFinalItem(LibraryWriter& library, PixelBuffer (*picture)(int)) {
    constexpr int iconSize = 64;
    constexpr int bigSize = 200;
    constexpr int slotSize = 100;
    library.addBitmap("finalPicture", picture(iconSize));
    library.addBitmap("finalPictureBig", picture(bigSize));
    library.addBitmap("finalSlot", picture(slotSize));
    library.addBitmap("finalShadow", LevelArt::silhouette(picture(slotSize), 0x0B1F24, 0.55));
    Clips::exportClip(library, Clips::still("finalIcon", "finalPicture", -iconSize / 2.0, -iconSize / 2.0));
    Clips::exportClip(library, Clips::still("Icon_finalIcon", "finalPicture", -iconSize / 2.0, -iconSize / 2.0));
    Clips::exportClip(library, Clips::still("IconBig_finalIcon", "finalPictureBig", -bigSize / 2.0, -bigSize / 2.0));
    Clips::exportClip(library, Clips::still("Icon_Final", "finalSlot", -slotSize / 2.0, -slotSize / 2.0));
    Clips::exportClip(library, Clips::still("IconShadow_Final", "finalShadow", -slotSize / 2.0, -slotSize / 2.0));
}

PixelBuffer bellIcon(int size) { return bellPicture(size, size); }

// The sea chest by the rail: dark planks, iron bands and the brass lock that keeps it shut.
PixelBuffer seaChest(int width, int height) {
    return Painter::paint(width, height, [=](double x, double y, std::uint32_t& rgb, double& alpha) {
        alpha = 1;
        const bool lock = std::abs(x - width / 2.0) < 9 && y > height * 0.3 && y < height * 0.55;
        const bool band =
            std::abs(x - width * 0.2) < 5 || std::abs(x - width * 0.8) < 5 || std::abs(y - height * 0.3) < 4;
        rgb = lock ? 0xD4A93C : (band ? 0x37352F : Painter::shade(0x5A3A24, 0.8 + 0.2 * std::sin(y / 6.0)));
        return true;
    });
}

// The ship's log lying open on a crate, its pages full of a hand the hero cannot read.
PixelBuffer logbook(int width, int height) {
    return Painter::paint(width, height, [=](double x, double y, std::uint32_t& rgb, double& alpha) {
        alpha = 1;
        if (y < 22) {
            if (std::abs(x - width / 2.0) > width * 0.42) return false;
            const bool spine = std::abs(x - width / 2.0) < 2;
            const bool line = std::fmod(y, 5) < 1 && std::abs(x - width / 2.0) > 6;
            rgb = spine ? 0x6D4C41 : (line ? 0x7A6A58 : 0xEFE3C8);
        } else {
            rgb = std::fmod(y - 22, 24) < 3 ? 0x4A3424 : 0x8A6A48;
        }
        return true;
    });
}

// The hero as the memory shows it: each colour of the plain look in the faded amber of the
// scene, so that the look stands out from the plain one.
std::uint32_t faded(std::uint32_t rgb) {
    const double luma = 0.3 * ((rgb >> 16) & 0xFF) + 0.59 * ((rgb >> 8) & 0xFF) + 0.11 * (rgb & 0xFF);
    const auto channel = [&](double weight) { return static_cast<std::uint32_t>(std::min(255.0, 40 + luma * weight)); };
    return (channel(1.25) << 16) | (channel(0.95) << 8) | channel(0.6);
}

std::vector<std::string> addFlashbackDress(LibraryWriter& library) {
    using Part = HeroArt::Part;
    return HeroArt::exportParts(library, HeroArt::recoloured(HeroArt::plain(), faded),
                                std::string("_") + StoryLevelsContent::FLASHBACK_DRESS,
                                {Part::Head, Part::Body, Part::Arm, Part::Leg, Part::Foot, Part::Hand});
}

}  // namespace

StoryLevelsContent::StoryLevelsContent(std::filesystem::path output) : output_(std::move(output)) {}

bool StoryLevelsContent::writeAll(std::string& error) { return writeIntroduction(error) && writeEnding(error); }

bool StoryLevelsContent::writeIntroduction(std::string& error) {
    LibraryWriter library;
    library.addBitmap("deckBackground", deckBackground());
    Clips::exportClip(library, Clips::still("Background", "deckBackground", 0, 0));
    // The compass on a barrel; taken, it rises from the barrel and fades into the memory.
    library.addBitmap("barrel", Painter::roundedRect(90, 110, 18, 0x6D4C41));
    library.addBitmap("compass", compassIcon(56));
    Clips::exportClip(library, Clips::clip("Compass_Idle", 1, false,
                                           {Clips::bitmap("barrel", Clips::steady(1, Clips::at(-45, -110))),
                                            Clips::bitmap("compass", Clips::steady(1, Clips::at(-28, -150)))}));
    Clips::exportClip(
        library,
        Clips::clip(
            "Compass_Take", kActionFrames, true,
            {Clips::bitmap("barrel", Clips::steady(kActionFrames, Clips::at(-45, -110))),
             Clips::bitmap("compass", Clips::perFrame(
                                          kActionFrames, [](int f) { return Clips::at(-28, -150 - 3.0 * (f - 1)); },
                                          [](int f) { return 1 - (f - 1) / double(kActionFrames); }))}));
    // Two things by the rail the hero will not open: the locked chest, the log it cannot read.
    library.addBitmap("seaChest", seaChest(110, 70));
    Clips::exportClip(library, Clips::still("Chest_Locked", "seaChest", -55, -70));
    library.addBitmap("logbook", logbook(80, 70));
    Clips::exportClip(library, Clips::still("Logbook_Idle", "logbook", -40, -70));
    addFinalItem(library, compassIcon);
    addArrival(library);
    const auto folder = output_ / "levels" / INTRODUCTION;
    if (!writeLibraryFile(library, folder / "flashback.swf", error)) return false;

    LibraryWriter dress;
    const auto dressParts = addFlashbackDress(dress);
    if (!writeLibraryFile(dress, folder / "dress.swf", error)) return false;
    std::string list;
    for (const auto& name : dressParts) list += (list.empty() ? "" : ",") + name;
    if (!writeOutputFile(folder / "parts", list, error)) return false;

    // What the title loads before the first play: the compass the hero will remember.
    LibraryWriter extras;
    extras.addBitmap("memoryCompass", compassIcon(70));
    Clips::exportClip(extras, Clips::still("Icon_Memory", "memoryCompass", -35, -35));
    if (!writeLibraryFile(extras, folder / "extras.swf", error)) return false;

    return writeFlatGround(INTRODUCTION, error);
}

bool StoryLevelsContent::writeEnding(std::string& error) {
    LibraryWriter library;
    library.addBitmap("homeBackground", homeBackground());
    Clips::exportClip(library, Clips::still("Background", "homeBackground", 0, 0));
    // The bell by the door, hung from its post's arm at the right of where the hero stands
    // to ring it (the entity's origin), over his head's height: rung, it swings to and fro
    // without reaching him.
    constexpr double postX = 128;
    constexpr double postHeight = 240;
    constexpr double bellX = 96;
    constexpr double bellTop = -228;
    constexpr int bellWidth = 56;
    constexpr int bellHeight = 66;
    constexpr double swing = 12;
    library.addBitmap("bellPost", Painter::roundedRect(14, static_cast<int>(postHeight), 4, 0x5D4037));
    library.addBitmap("bellArm", Painter::roundedRect(static_cast<int>(postX - bellX) + 20, 8, 3, 0x5D4037));
    library.addBitmap("bell", bellPicture(bellWidth, bellHeight));
    const auto standing = [&](int frames) {
        return std::vector<Clips::Child>{
            Clips::bitmap("bellPost", Clips::steady(frames, Clips::at(postX, -postHeight))),
            Clips::bitmap("bellArm", Clips::steady(frames, Clips::at(bellX - 10, bellTop - 6)))};
    };
    auto idle = standing(1);
    idle.push_back(Clips::bitmap("bell", Clips::steady(1, Clips::at(bellX - bellWidth / 2.0, bellTop))));
    Clips::exportClip(library, Clips::clip("Bell_Idle", 1, false, std::move(idle)));
    auto ringing = standing(kActionFrames);
    ringing.push_back(Clips::bitmap("bell", Clips::perFrame(kActionFrames, [&](int f) {
                                        const double fade = 1 - (f - 1) / double(kActionFrames);
                                        return Clips::turned(swing * fade * std::sin(f * 0.6), bellWidth / 2.0, 0,
                                                             bellX, bellTop);
                                    })));
    Clips::exportClip(library, Clips::clip("Bell_Ring", kActionFrames, true, std::move(ringing)));
    addFinalItem(library, bellIcon);
    addArrival(library);
    if (!writeLibraryFile(library, output_ / "levels" / ENDING / "home.swf", error)) return false;
    return writeFlatGround(ENDING, error);
}

bool StoryLevelsContent::writeFlatGround(const std::string& scene, std::string& error) {
    auto floor = std::make_shared<AmfValue::Dictionary>();
    for (int x = 0; x <= kSceneWidth; ++x) {
        floor->entries.emplace_back(AmfValue(x), AmfValue::anonymous({{"x", double(x)}, {"y", double(kFloorY)}}));
    }
    auto floors = std::make_shared<AmfValue::Array>();
    auto centres = std::make_shared<AmfValue::Array>();
    auto types = std::make_shared<AmfValue::Array>();
    floors->dense.emplace_back(floor);
    centres->dense.push_back(AmfValue::anonymous({{"x", 0.0}, {"y", 0.0}}));
    types->dense.emplace_back(1);
    const AmfValue ground =
        AmfValue::anonymous({{"ground", AmfValue(floors)}, {"center", AmfValue(centres)}, {"type", AmfValue(types)}});
    return GroundFile::write(output_ / "levels" / scene / "ground", ground, error);
}

}  // namespace tools::content

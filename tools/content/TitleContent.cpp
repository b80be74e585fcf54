#include "tools/content/TitleContent.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/library/LibraryWriter.h"
#include "tools/content/Clips.h"
#include "tools/content/HeroArt.h"
#include "tools/content/LevelArt.h"
#include "tools/content/LibraryFile.h"
#include "tools/content/MenuIcons.h"
#include "tools/content/Painter.h"
#include "tools/content/TextSymbols.h"
#include "tools/content/TitleText.h"

namespace tools::content {

using platform::io::PixelBuffer;
using platform::library::LibraryWriter;
using Child = Clips::Child;
using Placement = Clips::Placement;

namespace {

PixelBuffer verticalGradient(int width, int height, std::uint32_t top, std::uint32_t bottom) {
    return Painter::paint(width, height, [=](double, double y, std::uint32_t& rgb, double& alpha) {
        rgb = Painter::mix(top, bottom, y / height);
        alpha = 1;
        return true;
    });
}

// Rolling waves across the whole width, transparent above their crests.
PixelBuffer waves(int width, int height, std::uint32_t rgb) {
    return Painter::paint(width, height, [=](double x, double y, std::uint32_t& colour, double& alpha) {
        const double crest = height * 0.35 + std::sin(x / width * 2 * M_PI * 6) * height * 0.2;
        if (y < crest) return false;
        colour = Painter::mix(rgb, 0x0B2540, (y - crest) / (height - crest) * 0.6);
        alpha = 1;
        return true;
    });
}

PixelBuffer headphonesPicture(int size) {
    return Painter::paint(size, size, [=](double x, double y, std::uint32_t& rgb, double& alpha) {
        const double cx = size / 2.0;
        const double cy = size * 0.55;
        const double r = size * 0.36;
        const double d = std::hypot(x - cx, y - cy);
        alpha = 1;
        if (y < cy && std::abs(d - r) < size * 0.035) {
            rgb = 0xE9ECEF;
            return true;
        }
        const double cupY = cy + size * 0.08;
        for (const double side : {-1.0, 1.0}) {
            if (std::abs(x - (cx + side * r)) < size * 0.08 && std::abs(y - cupY) < size * 0.16) {
                rgb = 0xF4A261;
                return true;
            }
        }
        return false;
    });
}

// The opening runs over frames 2..OPEN_FRAME, the closing over the frames after it.
constexpr int SLIDE_FRAMES = 8;
constexpr int OPEN_FRAME = 1 + SLIDE_FRAMES;
constexpr int MENU_FRAMES = OPEN_FRAME + SLIDE_FRAMES;
// The settings column hangs from the top-left corner down the screen's edge: short enough
// to end above the hero's head and narrow enough to pass left of the title's plaque on
// every device, the widest screens' taller units and the tablet's narrow width included.
constexpr int HEAD_SIZE = 180;
constexpr int HEAD_ICON = 124;
constexpr int ITEM_SIZE = 140;
constexpr int ITEM_STEP = 150;
constexpr int ITEM_ICON = 100;

}  // namespace

TitleContent::TitleContent(std::filesystem::path output, Additions addToTitle)
    : output_(std::move(output)), addToTitle_(std::move(addToTitle)) {}

bool TitleContent::writeAll(std::string& error) {
    LibraryWriter splash;
    addSplash(splash);
    LibraryWriter headphones;
    addHeadphones(headphones);
    LibraryWriter title;
    addTitle(title);
    if (addToTitle_) addToTitle_(title);
    // The introduction's own extras are none in the demo.
    const LibraryWriter introductionExtras;
    return write(splash, "enterState/splash.swf", error) && write(headphones, "enterState/headphones.swf", error) &&
           write(title, "enterState/resources.swf", error) &&
           write(introductionExtras, "levels/introductionFlashback/extras.swf", error);
}

bool TitleContent::write(const LibraryWriter& library, const std::string& gamePath, std::string& error) const {
    const auto path = output_ / gamePath;
    return writeLibraryFile(library, path, error);
}

void TitleContent::addSplash(LibraryWriter& library) {
    // Drawn at a quarter of its 2272 x 1280 design size: the movie is scaled to the
    // screen's height anyway. The start centres it, so a screen wider than the design
    // shows what lies beyond its sides: the sky reaches far enough there to fill the
    // widest phone's screen, as the video before it does.
    constexpr int skyBeyondSides = 320;
    library.addBitmap("splashSky", verticalGradient(568 + 2 * skyBeyondSides / 4, 320, 0x0B132B, 0x1C2541), 0.25);
    library.addBitmap("splashRing", Painter::ring(120, 10, 0xFFD166), 0.25);
    library.addBitmap("splashSun", Painter::disc(64, 0xF4A261), 0.25);
    const auto name = TitleText::render("STUDIO", {.letters = 60, .fill = 0xFFF1A8, .outline = 0x3A0CA3}).pixels;
    library.addBitmap("splashName", name);
    // The sun rises inside the ring over the movie's 40 frames, then rests.
    constexpr int frames = 40;
    Clips::exportClip(
        library,
        Clips::clip("Splash", frames, true,
                    {Clips::bitmap("splashSky", Clips::steady(frames, Clips::at(-skyBeyondSides, 0))),
                     Clips::bitmap("splashSun", Clips::perFrame(frames,
                                                                [](int f) {
                                                                    return Clips::at(
                                                                        1136 - 128,
                                                                        520 - 128 + 60 * (1 - f / double(frames)));
                                                                })),
                     Clips::bitmap("splashRing", Clips::steady(frames, Clips::at(1136 - 240, 520 - 240))),
                     Clips::bitmap("splashName", Clips::steady(frames, Clips::at(1136 - name.width / 2.0, 900)))}));
}

void TitleContent::addHeadphones(LibraryWriter& library) {
    // Wider and taller than any screen; the text's holder sits in the middle of the
    // default device.
    library.addBitmap("headphonesBack", verticalGradient(672, 378, 0x14213D, 0x0B3C49), 0.25);
    library.addBitmap("headphonesPicture", headphonesPicture(260));
    library.addSymbol(Clips::clip("HeadphonesHolder", 1, false, {}));
    Clips::exportClip(
        library,
        Clips::clip("Headphones_Background", 1, false,
                    {Clips::bitmap("headphonesBack", Clips::steady(1, Clips::at(0, 0))),
                     Clips::bitmap("headphonesPicture", Clips::steady(1, Clips::at(667 - 130, 150))),
                     Clips::symbol("HeadphonesHolder", Clips::steady(1, Clips::at(667, 520)), "HeadContainer")}));
    // Within the default device's width, with a margin.
    const TitleText::Style style{.letters = 36, .fill = 0xF8F9FA, .outline = 0x14213D, .maxWidth = 1200};
    TextSymbols::exportEveryLanguage(library, "HeadText_", "headphones", style);
}

void TitleContent::addTitle(LibraryWriter& library) {
    // The background: 2167 design units wide, a sky with a sun and the sea rolling below.
    // The screen shows its middle, a 4:3 tablet only x 484..1683: the sun stands inside,
    // below the title's plaque and left of the share menu, which opens down the screen's
    // right edge.
    library.addBitmap("titleSky", verticalGradient(542, 250, 0x8ECAE6, 0xFFE8D6), 0.25);
    library.addBitmap("titleSun", Painter::disc(180, 0xFFB703));
    library.addBitmap("titleWaves", waves(1200, 120, 0x219EBC), 0.5);
    constexpr int waveFrames = 48;
    library.addSymbol(Clips::clip(
        "TitleWaves", waveFrames, false,
        {Clips::bitmap(
             "titleWaves",
             Clips::perFrame(waveFrames, [](int f) { return Clips::at(-400 * (f - 1) / double(waveFrames), 0); })),
         Clips::bitmap("titleWaves", Clips::perFrame(waveFrames, [](int f) {
                           return Clips::at(2000 - 400 * (f - 1) / double(waveFrames), 0);
                       }))}));
    Clips::exportClip(library, Clips::clip("Background", 1, false,
                                           {Clips::bitmap("titleSky", Clips::steady(1, Clips::at(0, 0))),
                                            Clips::bitmap("titleSun", Clips::steady(1, Clips::at(1290, 430))),
                                            Clips::symbol("TitleWaves", Clips::steady(1, Clips::at(0, 760)))}));

    // The hero of the levels, 400 units tall, stands on its origin at the bottom-left of
    // the screen and breathes; near enough to the edge for a tablet's 4:3 screen to show
    // him clear of the dialogs, which are laid out on the screen's width.
    constexpr int heroFrames = 30;
    constexpr double heroScale = 2.4;
    constexpr double heroX = 90;
    auto hero = HeroArt::figure(HeroArt::plain(), heroScale);
    auto heroNova = HeroArt::figure(HeroArt::golden(), heroScale);
    const auto breathing = [&](int f) {
        const double s = 1 + 0.02 * std::sin(2 * M_PI * (f - 1) / heroFrames);
        return Clips::Matrix(1, 0, 0, s, heroX + hero.left, hero.top * s);
    };
    library.addBitmap("titleHero", std::move(hero.pixels));
    library.addBitmap("titleHeroNova", std::move(heroNova.pixels));
    library.addSymbol(Clips::clip("HeroFigure", heroFrames, false,
                                  {Clips::bitmap("titleHero", Clips::perFrame(heroFrames, breathing))}));
    library.addSymbol(Clips::clip("HeroNovaFigure", heroFrames, false,
                                  {Clips::bitmap("titleHeroNova", Clips::perFrame(heroFrames, breathing))}));
    Clips::exportClip(library,
                      Clips::clip("Hero", 1, false, {Clips::symbol("HeroFigure", Clips::steady(1, Clips::at(0, 0)))}));
    Clips::exportClip(library, Clips::clip("HeroNova", 1, false,
                                           {Clips::symbol("HeroNovaFigure", Clips::steady(1, Clips::at(0, 0)))}));

    // Buttons placed by their centres.
    library.addBitmap("titlePlay", LevelArt::roundButton(200, 0x2A9D8F, LevelArt::Glyph::Play));
    library.addSymbol(Clips::still("PlayGraphic", "titlePlay", -100, -100));
    Clips::exportClip(library,
                      Clips::clip("Play_Btn", 1, false,
                                  {Clips::symbol("PlayGraphic", Clips::steady(1, Clips::at(0, 0)), "graphic")}));
    library.addBitmap("titleBack", Painter::backButton(192), 2.0);
    Clips::exportClip(library, Clips::still("Back_Btn", "titleBack", -48, -48));
    library.addBitmap("titleSoundOn", LevelArt::roundButton(ITEM_SIZE - 30, 0x457B9D, LevelArt::Glyph::SoundOn));
    library.addBitmap("titleSoundOff", LevelArt::roundButton(ITEM_SIZE - 30, 0x6C757D, LevelArt::Glyph::SoundOff));
    const double icon = -(ITEM_SIZE - 30) / 2.0;
    Clips::exportClip(library, Clips::still("SoundOn_Btn", "titleSoundOn", icon, icon));
    Clips::exportClip(library, Clips::still("SoundOff_Btn", "titleSoundOff", icon, icon));

    // The settings menu's first item shows the sound button the title puts in.
    using Icon = MenuIcons::Icon;
    addDropMenu(library, "Settings", Icon::Settings, {std::nullopt, Icon::Credits, Icon::Cloud, Icon::Restart},
                0xE76F51, false);
    addDropMenu(library, "Social", Icon::Share,
                {Icon::Microblog, Icon::SocialNetwork, Icon::Trailer, Icon::Achievements}, 0x8338EC, true);
}

void TitleContent::addDropMenu(LibraryWriter& library, const std::string& name, MenuIcons::Icon head,
                               const ItemIcons& icons, std::uint32_t rgb, bool leftOfOrigin) {
    const double centreX = leftOfOrigin ? -HEAD_SIZE / 2.0 : HEAD_SIZE / 2.0;
    const double centreY = HEAD_SIZE / 2.0;
    library.addBitmap(name + "Head", Painter::disc(HEAD_SIZE, rgb));
    library.addBitmap(name + "HeadIcon", MenuIcons::picture(head, HEAD_ICON, Painter::shade(rgb, 0.55)));
    library.addSymbol(Clips::clip(
        name + "Main", 1, false,
        {Clips::bitmap(name + "Head", Clips::steady(1, Clips::at(-HEAD_SIZE / 2.0, -HEAD_SIZE / 2.0))),
         Clips::bitmap(name + "HeadIcon", Clips::steady(1, Clips::at(-HEAD_ICON / 2.0, -HEAD_ICON / 2.0)))}));
    library.addBitmap(name + "Item", Painter::disc(ITEM_SIZE, Painter::shade(rgb, 0.8)));
    std::vector<Child> children;
    for (int k = 1; k <= 4; ++k) {
        const std::string item = name + "Item" + std::to_string(k);
        const std::string graphic = item + "Graphic";
        std::vector<Child> inside;
        if (const auto& icon = icons[static_cast<std::size_t>(k - 1)]) {
            library.addBitmap(graphic + "Icon", MenuIcons::picture(*icon, ITEM_ICON, 0x1D3557));
            inside.push_back(
                Clips::bitmap(graphic + "Icon", Clips::steady(1, Clips::at(-ITEM_ICON / 2.0, -ITEM_ICON / 2.0))));
        }
        library.addSymbol(Clips::clip(graphic, 1, false, std::move(inside)));
        library.addSymbol(
            Clips::clip(item, 1, false,
                        {Clips::bitmap(name + "Item", Clips::steady(1, Clips::at(-ITEM_SIZE / 2.0, -ITEM_SIZE / 2.0))),
                         Clips::symbol(graphic, Clips::steady(1, Clips::at(0, 0)), "graphic")}));
        // Under the head while closed, sliding out while opening, back while closing.
        std::vector<Placement> placements;
        placements.push_back(Clips::placement(1, 1, Clips::at(centreX, centreY), 1, false));
        for (int f = 2; f <= MENU_FRAMES; ++f) {
            const double out =
                f <= OPEN_FRAME ? (f - 1) / double(SLIDE_FRAMES) : 1 - (f - OPEN_FRAME) / double(SLIDE_FRAMES);
            placements.push_back(Clips::placement(f, f, Clips::at(centreX, centreY + out * ITEM_STEP * k), 1, out > 0));
        }
        children.push_back(Clips::symbol(item, std::move(placements), "Button" + std::to_string(k)));
    }
    children.push_back(Clips::symbol(name + "Main", Clips::steady(MENU_FRAMES, Clips::at(centreX, centreY)), "Main"));
    auto menu = Clips::clip(name, MENU_FRAMES, false, std::move(children));
    menu.labels[OPEN_FRAME] = "Open";
    Clips::exportClip(library, std::move(menu));
}

}  // namespace tools::content

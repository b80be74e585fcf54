#include "tools/content/LevelInterfaceContent.h"

#include <cmath>
#include <utility>

#include "tools/content/Clips.h"
#include "tools/content/LevelArt.h"
#include "tools/content/Painter.h"
#include "tools/content/TextSymbols.h"

namespace tools::content {

using platform::library::LibraryWriter;
using Child = Clips::Child;

namespace {

// An empty clip: the place code puts a slot's picture into.
constexpr const char* kSlot = "LevelSlot";

void addSlotSymbol(LibraryWriter& library) { library.addSymbol(Clips::clip(kSlot, 1, false, {})); }

Child slot(const std::string& instance, double x, double y) {
    return Clips::symbol(kSlot, Clips::steady(1, Clips::at(x, y)), instance);
}

}  // namespace

void LevelInterfaceContent::addToResources(LibraryWriter& library) {
    addSlotSymbol(library);
    addPauseMenu(library);
    addPanels(library);
    addInventoryBar(library);
    addCompletionPanel(library);
}

void LevelInterfaceContent::addPauseMenu(LibraryWriter& library) {
    // Drawn at twice their size on screen: the menu scales them to a seventh of the
    // screen's height. Their origin is their top-left corner, as the menu lays them out.
    const struct {
        const char* name;
        std::uint32_t rgb;
        LevelArt::Glyph glyph;
    } buttons[] = {
        {"Menu_Continue", 0x2A9D8F, LevelArt::Glyph::Play},
        {"Menu_Back", 0xE76F51, LevelArt::Glyph::Back},
        {"Menu_SoundOn", 0x457B9D, LevelArt::Glyph::SoundOn},
        {"Menu_SoundOff", 0x6C757D, LevelArt::Glyph::SoundOff},
    };
    for (const auto& button : buttons) {
        const std::string picture = std::string(button.name) + "Picture";
        library.addBitmap(picture, LevelArt::menuButton(600, 220, button.rgb, button.glyph), 2.0);
        Clips::exportClip(library, Clips::still(button.name, picture, 0, 0));
    }
}

void LevelInterfaceContent::addPanels(LibraryWriter& library) {
    // The top panel hangs from its origin, centred on it; its slot is the child "container".
    // Shallow enough to clear the head of the hero who has just found the final item, on
    // the widest phones too.
    library.addBitmap("panelTop", LevelArt::topPanel(280, 150, 80, 116));
    Clips::exportClip(library, Clips::clip("Panel_Top", 1, false,
                                           {Clips::bitmap("panelTop", Clips::steady(1, Clips::at(-140, 0))),
                                            slot("container", 0, 80)}));
    // The right panel lies left of its origin, from its top; its slots go into
    // "container" down the panel's middle. The game sizes it to 0.6 of the screen's
    // height: as narrow as an extra's icon, it stays clear of what stands near a scene's
    // right edge on a tablet (the harbour's ladder and the hero on it).
    constexpr int panelWidth = 64;
    library.addBitmap("panelRight", LevelArt::rightPanel(panelWidth, 340));
    Clips::exportClip(library, Clips::clip("Panel_Right", 1, false,
                                           {Clips::bitmap("panelRight", Clips::steady(1, Clips::at(-panelWidth, 0))),
                                            slot("container", -panelWidth / 2.0, 0)}));
    addSparkle(library, "FX_Final", 150, 0xFFE66D);
    addSparkle(library, "FX_Extra", 100, 0x8ECAE6);
}

void LevelInterfaceContent::addInventoryBar(LibraryWriter& library) {
    // Drawn into the bar's square bitmap from its top-left corner, the icon in its middle.
    library.addBitmap("inventoryHolder", LevelArt::holder(80));
    Clips::exportClip(library, Clips::clip("InventoryHolder", 1, false,
                                           {Clips::bitmap("inventoryHolder", Clips::steady(1, Clips::at(0, 0))),
                                            slot("container", 40, 40)}));
    addSparkle(library, "FX_Inventory", 96, 0xFFF3B0);
}

void LevelInterfaceContent::addCompletionPanel(LibraryWriter& library) {
    // The game sizes the panel to 85 % of the screen's height from 15 % down, and the top
    // panel to a fifth of its width: on the widest screens the top panel reaches below the
    // panel's top edge. The picture keeps its upper band empty, so the banner starts below
    // the top panel on every device and covers none of it.
    constexpr int width = 720;
    constexpr int height = 700;
    constexpr int bannerHeight = 96;
    constexpr int bannerY = 116 + bannerHeight / 2;
    constexpr int buttonSize = 120;
    library.addBitmap("completeBoard", LevelArt::completionBoard(width, height, bannerY, bannerHeight));
    library.addBitmap("completePlay", LevelArt::roundButton(buttonSize, 0x2A9D8F, LevelArt::Glyph::Play));
    library.addBitmap("completeRobot", LevelArt::roundButton(buttonSize, 0x457B9D, LevelArt::Glyph::Robot));
    library.addSymbol(Clips::still("CompleteButton_Play", "completePlay", 0, 0));
    library.addSymbol(Clips::still("CompleteButton_Robot", "completeRobot", 0, 0));
    // The origin is the top-left corner: the panel is centred by its width.
    Clips::exportClip(
        library,
        Clips::clip("Panel_Complete", 1, false,
                    {Clips::bitmap("completeBoard", Clips::steady(1, Clips::at(0, 0))),
                     slot("container", width / 2.0, 352), slot("containerCompleted", width / 2.0, bannerY),
                     Clips::symbol("CompleteButton_Robot", Clips::steady(1, Clips::at(160, 550)), "Btn_Robot"),
                     Clips::symbol("CompleteButton_Play", Clips::steady(1, Clips::at(440, 550)), "Btn_Play")}));

    // The titles on the banner, inside its notched ends, centred on their letters so that
    // accents do not push them down.
    const TitleText::Style style{.letters = 48, .fill = 0xFFF1A8, .outline = 0x5C1A22, .maxWidth = width - 160.0};
    TextSymbols::exportEveryLanguage(library, "Completed_", "completed", style);

    // A badge that beats gently for as long as it is shown.
    constexpr int badgeFrames = 8;
    library.addBitmap("newExtrasBadge", LevelArt::newExtrasBadge(72), 2.0);
    Clips::exportClip(library, Clips::clip("Icon_NewExtras", badgeFrames, false,
                                           {Clips::bitmap("newExtrasBadge", Clips::perFrame(badgeFrames, [](int f) {
                                                              const double s =
                                                                  1 + 0.12 * std::sin(M_PI * (f - 1) / badgeFrames);
                                                              return Clips::scaledAt(s, -18 * s, -18 * s);
                                                          }))}));
}

void LevelInterfaceContent::addSparkle(LibraryWriter& library, const std::string& name, int size, std::uint32_t rgb) {
    constexpr int frames = 12;
    const std::string ring = name + "Ring";
    const std::string star = name + "Star";
    library.addBitmap(ring, LevelArt::burst(size, rgb));
    const int starSize = size * 35 / 100;
    library.addBitmap(star, LevelArt::sparkle(starSize, rgb));
    const double half = size / 2.0;
    const double starHalf = starSize / 2.0;
    const auto fading = [](int f) { return f <= frames / 2 ? 1.0 : 1.0 - (f - frames / 2.0) / (frames / 2.0); };

    // The ring keeps its size (so the clip's bounds do not change) and fades.
    std::vector<Child> children = {
        Clips::bitmap(ring, Clips::steady(frames, Clips::at(-half, -half))),
    };
    children.front().placements = Clips::perFrame(
        frames, [&](int) { return Clips::at(-half, -half); },
        [](int f) { return 0.9 * (1.0 - (f - 1.0) / (frames - 1.0)); });
    // A star grows in the middle, and four fly out along the diagonals, turning.
    children.push_back(Clips::bitmap(star, Clips::perFrame(
                                               frames,
                                               [&](int f) {
                                                   const double s = 0.5 + 0.8 * std::sin(M_PI * f / (frames + 1));
                                                   return Clips::scaledAt(s, -starHalf * s, -starHalf * s);
                                               },
                                               fading)));
    for (int k = 0; k < 4; ++k) {
        const double angle = M_PI / 4 + k * M_PI / 2;
        children.push_back(
            Clips::bitmap(star, Clips::perFrame(
                                    frames,
                                    [&](int f) {
                                        const double reach = (half - starHalf) * (f - 1.0) / (frames - 1.0);
                                        return Clips::turned(30.0 * f, starHalf, starHalf, reach * std::cos(angle),
                                                             reach * std::sin(angle));
                                    },
                                    fading)));
    }
    Clips::exportClip(library, Clips::clip(name, frames, true, std::move(children)));
}

std::vector<std::string> LevelInterfaceContent::addToCommonParts(LibraryWriter& library) {
    // The waiting clock: its hand goes once round in twelve frames. Its origin is its
    // top-left corner, as the clock is centred on the screen by its size.
    constexpr int clockFrames = 12;
    library.addBitmap("clockFace", Painter::clockFace(120));
    library.addBitmap("clockHand", Painter::clockHand(10, 46));
    auto clock = Clips::clip(
        "waitClock_bmp", clockFrames, false,
        {Clips::bitmap("clockFace", Clips::steady(clockFrames, Clips::at(0, 0)), "face"),
         Clips::bitmap(
             "clockHand",
             Clips::perFrame(clockFrames,
                             [](int f) { return Clips::turned(360.0 * (f - 1) / clockFrames, 5, 46, 60, 60); }),
             "hand")});
    clock.labels[1] = "spin";
    Clips::exportClip(library, std::move(clock));

    // The completion panel's picture, centred on its origin.
    library.addBitmap("completionPicture", LevelArt::completionPicture(420, 300));
    Clips::exportClip(library, Clips::still("Popup_CompletedAnimation", "completionPicture", -210, -150));
    return {"waitClock_bmp", "Popup_CompletedAnimation"};
}

}  // namespace tools::content

#include "tools/content/TitleDialogsContent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/library/LibraryWriter.h"
#include "tools/content/Clips.h"
#include "tools/content/MenuIcons.h"
#include "tools/content/Painter.h"
#include "tools/content/TextSymbols.h"
#include "tools/content/TitleText.h"

namespace tools::content {

using platform::io::PixelBuffer;
using platform::library::LibraryWriter;
using Child = Clips::Child;

namespace {

// A rounded board with a darker edge; `alpha` below 1 lets the title show through.
PixelBuffer board(int width, int height, double radius, std::uint32_t fill, std::uint32_t edge, double alpha = 1) {
    return Painter::paint(width, height, [=](double x, double y, std::uint32_t& rgb, double& a) {
        const double cx = std::clamp(x, radius, width - radius);
        const double cy = std::clamp(y, radius, height - radius);
        const double d = std::hypot(x - cx, y - cy);
        if (d > radius) return false;
        const double inside =
            std::min({radius - d + std::min({x, width - x, y, height - y}), x, width - x, y, height - y});
        rgb = inside < 4 ? edge : fill;
        a = alpha;
        return true;
    });
}

// A board of the given display size, drawn at half of it.
void addBoard(LibraryWriter& library, const std::string& name, int width, int height, double radius, std::uint32_t fill,
              std::uint32_t edge, double alpha = 1) {
    library.addBitmap(name, board(width / 2, height / 2, radius / 2, fill, edge, alpha), 0.5);
}

Child holder(const std::string& name, double x, double y, double scale = 1) {
    return Clips::symbol("DialogHolder", Clips::steady(1, Clips::scaledAt(scale, x, y)), name);
}

// A picture in place of a word, centred on the symbol's origin: the dialogs' headings
// and buttons read the same in every language.
void addIcon(LibraryWriter& library, const std::string& symbol, MenuIcons::Icon icon, int size, std::uint32_t outline) {
    library.addBitmap(symbol + "Picture", MenuIcons::picture(icon, size, outline));
    library.addSymbol(Clips::still(symbol, symbol + "Picture", -size / 2.0, -size / 2.0));
}

// The width of the picture the credits cut each digit of the version to.
constexpr int DIGIT_PLACE = 16;

constexpr int BUTTON_WIDTH = 340;
constexpr int BUTTON_HEIGHT = 140;
constexpr int DIALOG_WIDTH = 1000;

struct DialogText {
    const char* prefix;
    const char* key;
    double letters;
    std::uint32_t fill;
    std::uint32_t outline;
    double maxWidth;
};

// The messages lie across the dialog, the labels on its buttons, each inside a margin.
const std::vector<DialogText>& dialogTexts() {
    constexpr double message = DIALOG_WIDTH - 160.0;
    constexpr double label = BUTTON_WIDTH - 60.0;
    static const std::vector<DialogText> all = {
        {"ConnectedTxt_", "connected", 54, 0x2A9D8F, 0xF1FAEE, message},
        {"notConnectedTxt_", "notConnected", 54, 0xE63946, 0xF1FAEE, message},
        {"ICloudErrorTxt_", "tryAgainLater", 54, 0xE63946, 0xF1FAEE, message},
        {"SyncTxt_", "progressSynced", 48, 0x1D3557, 0xF1FAEE, message},
        {"SavedTxt_", "progressSaved", 48, 0x1D3557, 0xF1FAEE, message},
        {"SyncBtnText_", "sync", 48, 0xFFFFFF, 0x1D3557, label},
        {"SaveBtnTxt_", "save", 48, 0xFFFFFF, 0x1D3557, label},
        {"SyncGrey_", "sync", 48, 0xCED4DA, 0x6C757D, label},
        {"SaveGrey_", "save", 48, 0xCED4DA, 0x6C757D, label},
        {"RestartTxt_", "clearAllProgress", 42, 0x1D3557, 0xF1FAEE, message},
    };
    return all;
}

// A button drawn about its centre, so that it grows about its middle when pressed.
void addButtonSymbol(LibraryWriter& library, const std::string& name, std::uint32_t rgb, std::vector<Child> inside) {
    library.addBitmap(name + "Face", Painter::roundedRect(BUTTON_WIDTH, BUTTON_HEIGHT, 40, rgb));
    std::vector<Child> children = {
        Clips::bitmap(name + "Face", Clips::steady(1, Clips::at(-BUTTON_WIDTH / 2.0, -BUTTON_HEIGHT / 2.0)))};
    children.insert(children.end(), inside.begin(), inside.end());
    library.addSymbol(Clips::clip(name, 1, false, std::move(children)));
}

}  // namespace

void TitleDialogsContent::addTo(LibraryWriter& library) {
    library.addSymbol(Clips::clip("DialogHolder", 1, false, {}));
    addTexts(library);
    addCredits(library);
    addCloudDialog(library);
    addRestartDialog(library);
}

void TitleDialogsContent::addTexts(LibraryWriter& library) {
    for (const DialogText& text : dialogTexts()) {
        TextSymbols::exportEveryLanguage(
            library, text.prefix, text.key,
            {.letters = text.letters, .fill = text.fill, .outline = text.outline, .maxWidth = text.maxWidth});
    }
}

void TitleDialogsContent::addCredits(LibraryWriter& library) {
    // The title graphic: the game's name over a ribbon, narrow enough for the tablet's
    // screen to show the settings column clear of its left end.
    const auto name = TitleText::render("PELAGRIN", {.letters = 156, .fill = 0xFFD166, .outline = 0x1D3557}).pixels;
    library.addBitmap("titleName", name);
    addBoard(library, "titleRibbon", name.width + 120, 120, 50, 0x1D3557, 0x0B132B);
    Clips::exportClip(library,
                      Clips::clip("Title", 1, false,
                                  {Clips::bitmap("titleRibbon", Clips::steady(1, Clips::at(-60, name.height - 90))),
                                   Clips::bitmap("titleName", Clips::steady(1, Clips::at(0, 0)))}));

    // The digits: each drawn in the middle of the 16 pixels of a place, from its top-left
    // corner, so that the places side by side read as one number.
    for (char digit = '0'; digit <= '9'; ++digit) {
        const std::string id(1, digit);
        const auto figure =
            TitleText::render(id, {.letters = 15, .fill = 0xFFD166, .outline = 0x1D3557, .maxWidth = DIGIT_PLACE})
                .pixels;
        library.addBitmap("creditsDigit" + id,
                          Painter::placed(figure, DIGIT_PLACE, figure.height, (DIGIT_PLACE - figure.width) / 2, 0));
        Clips::exportClip(library, Clips::still("num" + id, "creditsDigit" + id, 0, 0));
    }

    // The title scales the pages to the screen's height: this wide, they pass right of the
    // hero standing at the left even on a tablet's 4:3 screen.
    constexpr int pageWidth = 1160;
    constexpr int pageHeight = 1000;
    addBoard(library, "creditsPage", pageWidth, pageHeight, 80, 0x0B132B, 0x3A506B, 0.55);
    // Each page's words, laid out on the page from its top-left corner. They are the page's
    // own art, the same whatever the player's language.
    struct Line {
        const char* name;
        const char* words;
        double letters;
        double y;
    };
    const auto pageWords = [&](const std::string& page, const std::vector<Line>& lines) {
        std::vector<Child> children;
        for (const Line& line : lines) {
            const std::string name = page + "_" + line.name;
            library.addSymbol(TitleText::centred(
                library, name, name + "Picture", line.words,
                {.letters = line.letters, .fill = 0xF1FAEE, .outline = 0x1D3557, .maxWidth = pageWidth - 160.0}));
            children.push_back(Clips::symbol(name, Clips::steady(1, Clips::at(pageWidth / 2.0, line.y))));
        }
        return children;
    };

    // The version's places: their origin is the bottom-left of a digit, three times
    // larger than drawn; a narrow dot between the parts.
    constexpr double digitScale = 3;
    constexpr double digitStep = DIGIT_PLACE * digitScale;
    constexpr double dotStep = 24;
    constexpr int dot = 12;
    constexpr double versionBaseline = 910;
    std::vector<Child> page1 = {Clips::bitmap("creditsPage", Clips::steady(1, Clips::at(0, 0)))};
    for (Child& words : pageWords("Credits1", {{"creditsTitle", "CREDITS", 120, 130},
                                               {"creditsDesign", "DESIGN AND CODE", 60, 330},
                                               {"creditsStudio", "THE STUDIO TEAM", 60, 450},
                                               {"creditsArt", "ART", 60, 560},
                                               {"creditsPainters", "THE HARBOUR PAINTERS", 48, 660},
                                               {"creditsVersion", "VERSION", 48, 770}})) {
        page1.push_back(std::move(words));
    }
    library.addBitmap("creditsDot", Painter::disc(dot, 0xFFD166));
    double x = pageWidth / 2.0 - (5 * digitStep + 2 * dotStep) / 2.0;
    for (int place = 1; place <= 5; ++place) {
        page1.push_back(holder("vNum" + std::to_string(place), x, versionBaseline, digitScale));
        x += digitStep;
        if (place <= 2) {
            page1.push_back(Clips::bitmap(
                "creditsDot", Clips::steady(1, Clips::at(x + (dotStep - dot) / 2.0, versionBaseline - dot - 3))));
            x += dotStep;
        }
    }
    Clips::exportClip(library, Clips::clip("Credits1", 1, false, std::move(page1)));
    std::vector<Child> page2 = {Clips::bitmap("creditsPage", Clips::steady(1, Clips::at(0, 0)))};
    for (Child& words : pageWords("Credits2", {{"creditsMusic", "MUSIC AND SOUND", 60, 200},
                                               {"creditsBand", "THE STUDIO BAND", 60, 320},
                                               {"creditsVoices", "VOICES", 60, 500},
                                               {"creditsCrew", "THE SHIP'S CREW", 48, 600},
                                               {"creditsThanks", "THANKS FOR PLAYING", 72, 820}})) {
        page2.push_back(std::move(words));
    }
    Clips::exportClip(library, Clips::clip("Credits2", 1, false, std::move(page2)));
}

void TitleDialogsContent::addCloudDialog(LibraryWriter& library) {
    // Panels with their origin at the top-left corner: the dialog centres them. The
    // dialog spans three quarters of the screen's width: this low, the main panel stays
    // whole on the widest phones' screens.
    addBoard(library, "cloudBoard", DIALOG_WIDTH, 560, 60, 0xF1FAEE, 0x457B9D);
    addBoard(library, "cloudResultBoard", DIALOG_WIDTH, 480, 60, 0xF1FAEE, 0x457B9D);
    addIcon(library, "CloudHeading", MenuIcons::Icon::Cloud, 150, 0x457B9D);

    // A labelled button and, under it, its greyed picture: both with a "textContainer".
    addButtonSymbol(library, "DialogLabelButton", 0x457B9D, {holder("textContainer", 0, 0)});
    addButtonSymbol(library, "DialogGreyButton", 0xADB5BD, {holder("textContainer", 0, 0)});
    library.addBitmap("dialogCloseFace", Painter::disc(110, 0xE63946));
    addIcon(library, "DialogCloseCross", MenuIcons::Icon::No, 80, 0x9D0208);
    library.addSymbol(Clips::clip("DialogCloseButton", 1, false,
                                  {Clips::bitmap("dialogCloseFace", Clips::steady(1, Clips::at(-55, -55))),
                                   Clips::symbol("DialogCloseCross", Clips::steady(1, Clips::at(0, 0)))}));
    addIcon(library, "DialogOkText", MenuIcons::Icon::Yes, 110, 0x1D3557);
    addButtonSymbol(library, "DialogOkButton", 0x2A9D8F,
                    {Clips::symbol("DialogOkText", Clips::steady(1, Clips::at(0, 0)))});

    const auto at = [](double x, double y) { return Clips::steady(1, Clips::at(x, y)); };
    Clips::exportClip(library, Clips::clip("GameCenter_Popup", 1, false,
                                           {Clips::bitmap("cloudBoard", at(0, 0)),
                                            Clips::symbol("CloudHeading", at(500, 90)), holder("container", 500, 230),
                                            Clips::symbol("DialogGreyButton", at(270, 405), "SyncGrey"),
                                            Clips::symbol("DialogGreyButton", at(730, 405), "SaveGrey"),
                                            Clips::symbol("DialogLabelButton", at(270, 405), "SyncBtn"),
                                            Clips::symbol("DialogLabelButton", at(730, 405), "AchievementBtn"),
                                            Clips::symbol("DialogCloseButton", at(920, 80), "CloseBtn")}));
    Clips::exportClip(
        library, Clips::clip("SyncInfo_Popup", 1, false,
                             {Clips::bitmap("cloudResultBoard", at(0, 0)), Clips::symbol("CloudHeading", at(500, 100)),
                              holder("container", 500, 220), Clips::symbol("DialogOkButton", at(500, 360), "OkBtn")}));
}

void TitleDialogsContent::addRestartDialog(LibraryWriter& library) {
    // The dialog is as high as half the title's view (its background reaches below the
    // screen): this wide, it hides the title's plaque, ribbon and all, on every device,
    // and a tablet's 4:3 screen still shows it clear of the hero.
    constexpr int width = 1100;
    constexpr double middle = width / 2.0;
    addBoard(library, "restartBoard", width, 620, 60, 0xFFF3E0, 0xE76F51);
    addIcon(library, "RestartHeading", MenuIcons::Icon::Restart, 150, 0xE76F51);
    addIcon(library, "RestartAcceptText", MenuIcons::Icon::Yes, 110, 0x9D0208);
    addIcon(library, "RestartCancelText", MenuIcons::Icon::No, 110, 0x1D3557);
    addButtonSymbol(library, "RestartAcceptButton", 0xE63946,
                    {Clips::symbol("RestartAcceptText", Clips::steady(1, Clips::at(0, 0)))});
    addButtonSymbol(library, "RestartCancelButton", 0x2A9D8F,
                    {Clips::symbol("RestartCancelText", Clips::steady(1, Clips::at(0, 0)))});
    const auto at = [](double x, double y) { return Clips::steady(1, Clips::at(x, y)); };
    Clips::exportClip(
        library, Clips::clip("Restart_Popup", 1, false,
                             {Clips::bitmap("restartBoard", at(0, 0)), Clips::symbol("RestartHeading", at(middle, 110)),
                              holder("container", middle, 260),
                              Clips::symbol("RestartAcceptButton", at(middle - 240, 460), "Accept"),
                              Clips::symbol("RestartCancelButton", at(middle + 240, 460), "Cancel")}));
}

}  // namespace tools::content

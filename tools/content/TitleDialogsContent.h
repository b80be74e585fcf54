#pragma once

namespace platform::library {
class LibraryWriter;
}

namespace tools::content {

// The parts of the title's library behind its settings menu: the title graphic and the
// two credits pages (the first with the five places of the version's digits) with their
// words, the digit pictures, the cloud dialog's two panels, the restart dialog, and their
// texts in every language the game chooses. Headings and buttons show pictures.
class TitleDialogsContent {
public:
    TitleDialogsContent() = delete;

    static void addTo(platform::library::LibraryWriter& library);

private:
    static void addTexts(platform::library::LibraryWriter& library);
    static void addCredits(platform::library::LibraryWriter& library);
    static void addCloudDialog(platform::library::LibraryWriter& library);
    static void addRestartDialog(platform::library::LibraryWriter& library);
};

}  // namespace tools::content

#pragma once

namespace app::shell {

// The two shared pictures the later screens take from the shared-asset registry.
class CommonsCreator {
public:
    CommonsCreator() = delete;

    // "modalBackground": black, covering the device with 10 pixels to spare each side.
    static void createModalBackground();
    // "Pause_Button": the "Back_Button" asset (a plain stand-in when the common library
    // lacks it) drawn at a 22nd of the device width.
    static void createPauseButton();
};

}  // namespace app::shell

#pragma once

#include <memory>

#include "com/kovra/view/ViewController.h"
#include "platform/host/HeadlessHost.h"

namespace test_support {

// The screen the framework's tests play on: a headless host of a given size (the design
// size unless told, where the global scale is 1) with a root view on its stage.
//
// OWN_ROOT_VIEW builds a root view for this screen alone: the shared one measures only
// the first stage it reaches in a process. SHARED_ROOT_VIEW puts the game's one root
// view and touch router on this stage, for code that reaches them through getInstance()
// (buttons do).
class TestScreen {
public:
    enum RootView { OWN_ROOT_VIEW, SHARED_ROOT_VIEW };

    explicit TestScreen(int width = com::kovra::view::ViewController::MAX_WIDTH,
                        int height = com::kovra::view::ViewController::MAX_HEIGHT, RootView root = OWN_ROOT_VIEW);
    // Clears the device flag that the camera reads, for the next test.
    ~TestScreen();
    TestScreen(const TestScreen&) = delete;
    TestScreen& operator=(const TestScreen&) = delete;

    platform::host::HeadlessHost host;
    std::shared_ptr<com::kovra::view::ViewController> view;
};

}  // namespace test_support

/*
 * Builds the headless stage, puts either the shared root view or a private one on it, and resets a
 * process-wide flag when the screen goes.
 */
#include "com/kovra/support/TestScreen.h"

#include "com/kovra/core/AppContext.h"
#include "com/kovra/input/MouseInput.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Stage.h"
#include "platform/host/HostSettings.h"

namespace test_support {

using com::kovra::view::ViewController;

TestScreen::TestScreen(int width, int height, RootView root)
    : host(platform::host::HostSettings{.width = width, .height = height}) {
    if (root == SHARED_ROOT_VIEW) {
        view = ViewController::getInstance();
        // The router is one per process, so it must be pointed at each new screen's stage.
        com::kovra::input::MouseInput::getInstance().setStage(host.stage());
    } else {
        // Built without the token on purpose; its report is not the test's business.
        platform::core::ErrorCapture singletonReport;
        view = std::make_shared<ViewController>(nullptr);
    }
    host.stage().addChild(view);
}

TestScreen::~TestScreen() { com::kovra::core::AppContext::hasCamera = false; }

}  // namespace test_support

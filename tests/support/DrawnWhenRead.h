#pragma once

#include "platform/host/HostSettings.h"

namespace test_support {

// Host settings for a test that looks at few of the frames it runs: each frame is drawn
// only when the test reads it, so a long run spends its time on the game, not on pictures
// nobody sees.
inline platform::host::HostSettings drawnWhenRead(platform::host::HostSettings settings = {}) {
    settings.drawWhenRead = true;
    return settings;
}

}  // namespace test_support

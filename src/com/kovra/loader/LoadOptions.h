#pragma once

namespace com::kovra::loader {

// How a library is held: per state (released with the running game state) or for the
// whole run; as an element library (each asset one clip, placed on the stage) or as a
// class library (a new clip on every request).
struct LoadOptions {
    bool isForState = true;
    bool isOnStage = true;
};

}  // namespace com::kovra::loader

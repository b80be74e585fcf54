#pragma once

#include <memory>
#include <string_view>

namespace platform::display {
class MovieClip;
}

namespace com::kovra::utils {

// Drives a movie clip together with every movie clip nested in it, so that an
// animation built of nested clips moves as one.
//
// The walk: the clip itself first; then its children, read after that change, from the
// topmost to the bottom one, each movie clip getting the same treatment before the walk
// goes on to the sibling below it. A child that is no movie clip is skipped together
// with everything inside it. The same frame goes to every clip, so a label must exist in
// each of them (a missing one is reported by the clip and that clip stays where it was).
// A null clip is ignored.
class MCUtils {
public:
    static void recursiveGotoAndStop(const std::shared_ptr<platform::display::MovieClip>& mc, int frame);
    static void recursiveGotoAndStop(const std::shared_ptr<platform::display::MovieClip>& mc, std::string_view label);
    static void recursiveGotoAndPlay(const std::shared_ptr<platform::display::MovieClip>& mc, int frame);
    static void recursiveGotoAndPlay(const std::shared_ptr<platform::display::MovieClip>& mc, std::string_view label);
    static void recursivePlay(const std::shared_ptr<platform::display::MovieClip>& mc);
    static void recursiveStop(const std::shared_ptr<platform::display::MovieClip>& mc);
};

}  // namespace com::kovra::utils

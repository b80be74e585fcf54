#include "com/kovra/utils/MCUtils.h"

#include <cstddef>

#include "platform/display/MovieClip.h"

namespace com::kovra::utils {

using platform::display::MovieClip;

namespace {

template <class Operation>
void walk(MovieClip& mc, const Operation& operation) {
    operation(mc);
    // Indexed rather than copied: the walk runs for every frame a rasteriser draws. The
    // operation on a nested clip only touches that clip's own children, but the bound
    // is checked anyway so that a change of this clip's list cannot read past its end.
    const auto& children = mc.children();
    for (std::size_t i = children.size(); i-- > 0;) {
        if (i >= children.size()) continue;
        // Held while its subtree is walked: a frame change may take it off this clip.
        const auto child = children[i];
        if (auto* clip = dynamic_cast<MovieClip*>(child.get())) walk(*clip, operation);
    }
}

}  // namespace

void MCUtils::recursiveGotoAndStop(const std::shared_ptr<MovieClip>& mc, int frame) {
    if (mc) walk(*mc, [frame](MovieClip& clip) { clip.gotoAndStop(frame); });
}

void MCUtils::recursiveGotoAndStop(const std::shared_ptr<MovieClip>& mc, std::string_view label) {
    if (mc) walk(*mc, [label](MovieClip& clip) { clip.gotoAndStop(label); });
}

void MCUtils::recursiveGotoAndPlay(const std::shared_ptr<MovieClip>& mc, int frame) {
    if (mc) walk(*mc, [frame](MovieClip& clip) { clip.gotoAndPlay(frame); });
}

void MCUtils::recursiveGotoAndPlay(const std::shared_ptr<MovieClip>& mc, std::string_view label) {
    if (mc) walk(*mc, [label](MovieClip& clip) { clip.gotoAndPlay(label); });
}

void MCUtils::recursivePlay(const std::shared_ptr<MovieClip>& mc) {
    if (mc) walk(*mc, [](MovieClip& clip) { clip.play(); });
}

void MCUtils::recursiveStop(const std::shared_ptr<MovieClip>& mc) {
    if (mc) walk(*mc, [](MovieClip& clip) { clip.stop(); });
}

}  // namespace com::kovra::utils

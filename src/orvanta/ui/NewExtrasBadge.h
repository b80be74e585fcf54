#pragma once

#include <functional>
#include <memory>

namespace platform::display {
class DisplayObject;
class MovieClip;
}  // namespace platform::display

namespace orvanta::ui {

// The animated "new" badge that the buttons to the extras screen carry while the saved
// progress holds an extra the player has not looked at yet. The saved progress stands
// above the buttons: the program installs the question that reaches it.
class NewExtrasBadge {
public:
    // Whether the saved progress holds an extra not looked at yet.
    using NewExtrasQuery = bool (*)();
    // Kept until the shared state is reset; without one there are no new extras.
    static void install(NewExtrasQuery query);

    // Where the badge goes, decided with the badge already inside the view.
    using Placement = std::function<void(platform::display::DisplayObject& view, platform::display::MovieClip& badge)>;

    // When there are new extras: the badge put on top of the view, placed and playing.
    // Null when there are none, or when the badge or a view that can hold it is missing
    // (reported).
    static std::shared_ptr<platform::display::MovieClip> attach(platform::display::DisplayObject* view,
                                                                const Placement& place);
    // Stops the badge and takes it off the view, if it is still there.
    static void detach(const std::shared_ptr<platform::display::MovieClip>& badge,
                       platform::display::DisplayObject* view);
};

}  // namespace orvanta::ui

#pragma once

namespace orvanta::menu {

// The sideways motion of the level strip in whole stage pixels: a drag step that stays
// strictly inside the limits, and the coast after a release that slows by 1.12 each frame
// and turns back at half speed from a limit.
class StripMotion {
public:
    // Limits given in any order are kept as (smallest, largest) container x; a strip of
    // one entry or none has both at the same x and cannot move.
    StripMotion(int limitLeft, int limitRight);

    int limitLeft() const { return limitLeft_; }
    int limitRight() const { return limitRight_; }

    // The x after a drag step of `distance` from `x`: the step is refused (x stays) unless
    // it lands strictly between the limits.
    int dragTo(int x, int distance) const;

    // One coasting frame from `x`; `speed` is updated. Answers the new x and whether the
    // coast goes on after this frame.
    struct Coast {
        int x;
        bool goesOn;
    };
    Coast coast(int x, int& speed) const;

    // Where a strip that starts at `x` may rest: inside the limits.
    int clamp(double x) const;

private:
    int limitLeft_;
    int limitRight_;
};

}  // namespace orvanta::menu

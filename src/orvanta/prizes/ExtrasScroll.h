#pragma once

namespace orvanta::prizes {

// The vertical motion of the extras grid in whole container units: the top limit is the
// grid's resting y (first row at the top of the window), the bottom limit the y that
// brings the last row into view. A drag step lands strictly between the limits or is
// dropped; after a release the grid glides, slowing by 1.12 a frame, and stops at half
// its release speed or on a limit. A grid that fits its window has both limits at its
// resting y and never moves.
class ExtrasScroll {
public:
    static constexpr int COLUMNS = 5;
    // The height of the window the grid is seen through.
    static constexpr int WINDOW = 240;
    // Where the handle stands at the top of the list and how far it runs per percent.
    static constexpr double HANDLE_TOP = 451;
    static constexpr double HANDLE_PER_PERCENT = 1.85;

    // The limits of a grid of `count` extras in cells of `cellHeight`, resting at `top`.
    static ExtrasScroll forGrid(int top, int count, int cellHeight);
    ExtrasScroll(int limitTop, int limitBottom);

    int limitTop() const { return limitTop_; }
    int limitBottom() const { return limitBottom_; }
    int interval() const { return limitTop_ - limitBottom_; }
    bool canScroll() const { return interval() > 0; }

    // The y after a drag step of `step` from `y`.
    int dragTo(int y, int step) const;

    struct Glide {
        int y;
        bool goesOn;
    };
    // One gliding frame from `y`; `speed` is slowed in place.
    Glide glide(int y, int& speed, int halfToSlow) const;

    // The handle's y for the grid at `y`: HANDLE_TOP at the top of the list, 185 below
    // it at the end; always the top for a grid that cannot scroll.
    double handleY(int y) const;

private:
    int limitTop_;
    int limitBottom_;
};

}  // namespace orvanta::prizes

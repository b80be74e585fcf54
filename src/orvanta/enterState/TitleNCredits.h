#pragma once

#include <array>
#include <memory>
#include <string>

#include "com/kovra/input/Touch.h"
#include "orvanta/enterState/ITitleCredits.h"

namespace platform::display {
class Bitmap;
class MovieClip;
class Sprite;
class TouchEvent;
}  // namespace platform::display

namespace orvanta::enterState {

// The title graphic and, in credits mode, an endless vertical loop of the title and the
// two credits pages (the first carrying the version in digit pictures). The loop scrolls
// up by itself and follows one finger one to one while it is down. Every piece is drawn
// into a bitmap once; scrolling only moves three sprites.
class TitleNCredits : public ITitleCredits {
public:
    static constexpr const char* ACHIEVEMENT = "OpenGameCredits";
    // Pixels a frame, whatever the scale or the device.
    static constexpr double SCROLL_STEP = 1.3;
    // Gaps between the pieces of the loop, in units of the scale.
    static constexpr double GAP_TITLE_TO_PAGE1 = 50;
    static constexpr double GAP_PAGE1_TO_PAGE2 = 60;
    static constexpr double GAP_PAGE2_TO_TITLE = 180;

    // `scale` applies to the source pictures and to the gaps.
    explicit TitleNCredits(double scale);

    void visibleCredits(bool value) override;
    void dispose() override;

    // The digit pictures of the version's five places ("vNum1" to "vNum5"): the first
    // character of the first two parts, then the first three characters of the third;
    // a place with no digit there shows "num0".
    static std::array<std::string, 5> versionDigitNames(const std::string& version);

    bool isModeCredits() const { return isModeCredits_; }
    bool isDragging() const { return isDragging_; }
    const std::shared_ptr<platform::display::Sprite>& titlePiece() const { return titleContainer_; }
    const std::shared_ptr<platform::display::Sprite>& creditsPage1() const { return creditsContainer_; }
    const std::shared_ptr<platform::display::Sprite>& creditsPage2() const { return creditsContainer2_; }

protected:
    void update() override;

private:
    void onDown(const com::kovra::input::Touch& touch);
    void onUp(const com::kovra::input::Touch& touch);
    void onTouchMove(platform::display::TouchEvent& evt);
    void createBitmapDataOfCredits();
    std::shared_ptr<platform::display::Sprite> createCreditsPart(const std::string& asset, bool version = false);
    void centerTitle();
    void centerCredits();
    void addVersion(platform::display::MovieClip& clip);
    int distance();
    void recheckPositions();
    void moveBy(double dy);
    void stopFollowingTouch();
    static std::shared_ptr<platform::display::Bitmap> createNumBitmap(const std::string& asset);

    std::shared_ptr<platform::display::Sprite> titleContainer_;
    std::shared_ptr<platform::display::Sprite> creditsContainer_;
    std::shared_ptr<platform::display::Sprite> creditsContainer2_;
    bool hasCreatedCredits_ = false;
    bool isModeCredits_ = false;
    double scale_;
    bool isUp_ = false;
    bool isDragging_ = false;
    int touchMoveY_ = 0;
    int touchID_ = 0;
    int posY_ = 0;
    bool subscribed_ = false;
};

}  // namespace orvanta::enterState

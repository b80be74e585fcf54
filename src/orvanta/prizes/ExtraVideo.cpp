/*
 * Plays one extra's clip at a time on a given screen clip and offers a replay once a found extra's
 * clip has ended. A found extra gets there through the play button or directly through showVideo,
 * while an extra not found yet gets the missing clip at once. hasVideo_ links the steps: showVideo
 * sets it for a found extra, and the frame update watches for the last frame while it is set, then
 * clears it and brings the button back.
 */
#include "orvanta/prizes/ExtraVideo.h"

#include <utility>

#include "com/kovra/gameCenter/GameCenterController.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/ui/Button.h"
#include "orvanta/menu/GameStatus.h"
#include "orvanta/prizes/RobotState.h"
#include "platform/display/MovieClip.h"

namespace orvanta::prizes {

using com::kovra::loader::AssetsLibrary;
using com::kovra::ui::Button;

ExtraVideo::ExtraVideo(std::shared_ptr<platform::display::MovieClip> screen, ViewedListener onViewed)
    : screenContainer_(std::move(screen)), onViewed_(std::move(onViewed)) {
    playView_ = AssetsLibrary::getInstance().getAsset(
        PLAY_VIEW, RobotState::pieces().playsWithout("the play button of its extras' clips"));
    playBtn_ = Button::create<Button>(playView_, false, true, true);
    connections_ += playBtn_->hasMouseUp->add(this, &ExtraVideo::onPlay);
    playBtn_->setVisible(false);
}

ExtraVideo::~ExtraVideo() = default;

void ExtraVideo::setFirstVideo(const std::string& id) {
    if (id.empty()) return;
    if (menu::GameStatus::getInstance()->isExtraStored(id)) {
        currentExtra_ = id;
        putPlayBtn();
    } else {
        showVideo(id);
    }
}

void ExtraVideo::showVideo(const std::string& id) {
    if (disposed_) return;
    currentExtra_ = id;
    // This takes off the play button's view too, since putPlayBtn places it on the same screen.
    if (screenContainer_ != nullptr) screenContainer_->removeChildren();
    hasVideo_ = false;
    stopVideo();
    std::string clip = MISSING_CLIP;
    if (menu::GameStatus::getInstance()->isExtraStored(id)) {
        if (onViewed_) onViewed_(id);
        clip = "Video_" + id;
        hasVideo_ = true;
    }
    // A missing clip leaves the screen empty, told as a look lost: the extra still counts.
    video_ = AssetsLibrary::getInstance().getAsset(
        clip, RobotState::pieces().playsWithout(hasVideo_ ? "the clip of its extra " + id
                                                          : "the clip of the extras not found yet"));
    if (video_ == nullptr) {
        hasVideo_ = false;
    } else {
        if (screenContainer_ != nullptr) screenContainer_->addChild(video_);
        video_->gotoAndPlay(1);
    }
    com::kovra::gameCenter::GameCenterController::getInstance().storeAchievement(ACHIEVEMENT);
}

void ExtraVideo::update() {
    // The missing clip leaves hasVideo_ false, so its last frame is ignored here and no play
    // button follows it.
    if (!hasVideo_ || video_ == nullptr || video_->currentFrame() != video_->totalFrames()) return;
    // Cleared so that the end is handled once. The stopped clip stays in video_ until showVideo or
    // dispose lets it go.
    hasVideo_ = false;
    video_->stop();
    if (screenContainer_ != nullptr) screenContainer_->removeChildren();
    putPlayBtn();
}

void ExtraVideo::putPlayBtn() {
    if (screenContainer_ != nullptr && playView_ != nullptr) screenContainer_->addChild(playView_);
    if (playBtn_ != nullptr) playBtn_->setVisible(true);
}

void ExtraVideo::onPlay(Button& /*button*/) {
    if (playBtn_ != nullptr) playBtn_->setVisible(false);
    // currentExtra_ goes in by reference and is assigned to itself there, which leaves it
    // unchanged.
    showVideo(currentExtra_);
}

void ExtraVideo::stopVideo() {
    if (video_ == nullptr) return;
    video_->stop();
    video_ = nullptr;
}

void ExtraVideo::dispose() {
    if (disposed_) return;
    disposed_ = true;
    // Dropped early so that nothing below can reach the owner through it.
    onViewed_ = nullptr;
    if (screenContainer_ != nullptr) screenContainer_->removeChildren();
    stopVideo();
    playView_ = nullptr;
    screenContainer_ = nullptr;
    if (playBtn_ != nullptr) playBtn_->dispose();
    playBtn_ = nullptr;
    GameComponent::dispose();
}

}  // namespace orvanta::prizes

#pragma once

#include <functional>
#include <memory>
#include <string>

#include "com/kovra/core/GameComponent.h"
#include "platform/core/Connections.h"

namespace com::kovra::ui {
class Button;
}
namespace platform::display {
class MovieClip;
}

namespace orvanta::prizes {

// The clip player on the robot's screen: the clip "Video_" + id of a found extra, played
// once from its first frame and followed by the play button, or the running clip
// "Video_Missing" for an extra not found yet. Showing a found extra's clip tells the
// owner it was viewed; every clip shown reports the achievement.
class ExtraVideo : public com::kovra::core::GameComponent {
public:
    static constexpr const char* ACHIEVEMENT = "WatchFlashbackVideo";
    static constexpr const char* MISSING_CLIP = "Video_Missing";
    static constexpr const char* PLAY_VIEW = "Video_Play";

    using ViewedListener = std::function<void(const std::string& id)>;

    ExtraVideo(std::shared_ptr<platform::display::MovieClip> screen, ViewedListener onViewed);
    ~ExtraVideo() override;

    // The extra selected when the screen opens: a found one waits for the play button, a
    // missing one shows its clip at once; "" (a game without extras) shows nothing.
    void setFirstVideo(const std::string& id);
    // Replaces whatever the screen shows with the extra's clip from its first frame.
    void showVideo(const std::string& id);
    void dispose() override;

    const std::shared_ptr<platform::display::MovieClip>& video() const { return video_; }
    const std::shared_ptr<com::kovra::ui::Button>& playButton() const { return playBtn_; }
    const std::shared_ptr<platform::display::MovieClip>& screen() const { return screenContainer_; }
    bool isWatching() const { return hasVideo_; }
    const std::string& currentExtra() const { return currentExtra_; }

protected:
    void update() override;

private:
    void onPlay(com::kovra::ui::Button& button);
    void putPlayBtn();
    void stopVideo();

    std::shared_ptr<platform::display::MovieClip> screenContainer_;
    std::shared_ptr<platform::display::MovieClip> video_;
    bool hasVideo_ = false;
    std::string currentExtra_;
    std::shared_ptr<platform::display::MovieClip> playView_;
    std::shared_ptr<com::kovra::ui::Button> playBtn_;
    ViewedListener onViewed_;
    bool disposed_ = false;
    platform::core::Connections connections_;
};

}  // namespace orvanta::prizes

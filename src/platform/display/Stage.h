#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/StageVideo.h"

namespace platform::display {

// The root of the display tree the host shows. The host sets its size (the device's
// full screen), steps its frames and hands it the touches; every dispatch it starts
// runs through the uncaught-error funnel, so a failing listener ends that dispatch only.
class Stage : public DisplayObjectContainer {
public:
    Stage(int stageWidth, int stageHeight, std::uint32_t backgroundColor = 0xFFFFFF);

    int stageWidth() const { return stageWidth_; }
    int stageHeight() const { return stageHeight_; }
    void setSize(int stageWidth, int stageHeight);
    // 0xRRGGBB.
    std::uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::uint32_t rgb) { backgroundColor_ = rgb & 0xFFFFFF; }

    // One frame of every playing movie clip in the stage's tree, nested ones included,
    // each by its own playhead, parents before children. The clips are those on the
    // stage when the step starts: a clip that a frame change creates waits for the next
    // step, and one that a frame change takes off the stage is not advanced. A failure in
    // one clip's step ends that step only.
    void advanceTimelines();

    // "enterFrame" to the stage, then to every object of its tree that listens for it
    // when the frame starts, in tree order (parents before children). An exception in a
    // listener ends that object's dispatch; the others still get theirs.
    void dispatchEnterFrame();

    // A touch at a stage point (type one of the TouchEvent constants). The target is the
    // topmost object under the point whose content is hit, as touches see it: invisible
    // objects and masks are passed over, masks clip, a bitmap counts where its pixels are
    // not fully transparent. Only containers are targets: content hit in a container
    // (its graphics, a bitmap, a shape) makes that container the target. A container
    // that has mouseChildren false takes the hits of its whole subtree; one whose
    // mouseEnabled is false passes its hits on to its parent. Without a target, the
    // stage is the target. The event then bubbles from the target up to the stage.
    // A touch that begins while no other is down is the primary one until the next such.
    void dispatchTouch(const std::string& type, int touchId, double stageX, double stageY);
    // The same for a target found already (by touchTargetAt, for this point, with the tree
    // unchanged since), so that a host that needs the target too searches once.
    void dispatchTouch(const std::string& type, int touchId, double stageX, double stageY,
                       DisplayObjectContainer& target);

    // The target dispatchTouch would choose for a point.
    DisplayObjectContainer* touchTargetAt(double stageX, double stageY);

    const Stage* asStage() const override { return this; }

    // The video planes under the display list, made by the host (none without one).
    const std::vector<std::shared_ptr<StageVideo>>& stageVideos() const { return stageVideos_; }
    void setStageVideos(std::vector<std::shared_ptr<StageVideo>> planes) { stageVideos_ = std::move(planes); }

private:
    // `found` null: the target is searched for.
    void dispatchTouchTo(const std::string& type, int touchId, double stageX, double stageY,
                         DisplayObjectContainer* found);

    std::vector<std::shared_ptr<StageVideo>> stageVideos_;
    std::vector<int> touchesDown_;
    std::optional<int> primaryTouch_;
    int stageWidth_;
    int stageHeight_;
    std::uint32_t backgroundColor_;
};

}  // namespace platform::display

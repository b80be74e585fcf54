#pragma once

#include <memory>

#include "platform/display/Rectangle.h"

namespace platform::media {
class NetStream;
}  // namespace platform::media

namespace platform::display {

class BitmapData;

// A video plane of the stage: it lies under the whole display list and shows the
// picture of the stream attached to it, scaled into its viewport (stage pixels; parts
// outside the stage are cut). The stage offers its planes through Stage::stageVideos();
// the host makes them. An empty plane draws nothing.
class StageVideo {
public:
    virtual ~StageVideo() = default;

    const Rectangle& viewPort() const { return viewPort_; }
    void setViewPort(const Rectangle& viewPort) {
        viewPort_ = viewPort;
        viewPortChanged();
    }

    // Shows this stream's picture from now on; null leaves the plane empty.
    virtual void attachNetStream(std::shared_ptr<media::NetStream> stream) = 0;
    // The size of the picture shown (0 while there is none).
    virtual int videoWidth() const = 0;
    virtual int videoHeight() const = 0;

    // For the renderer: the present picture into the frame, after the frame was cleared
    // and before the display list is drawn over it.
    virtual void drawInto(BitmapData& frame) const = 0;

protected:
    virtual void viewPortChanged() {}

private:
    Rectangle viewPort_;
};

}  // namespace platform::display

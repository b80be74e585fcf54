#pragma once

#include <memory>

#include "platform/display/StageVideo.h"

namespace platform::media {

// The hosts' video plane: shows the attached stream's present picture in its viewport.
// A viewport's position is taken to whole pixels (halves upwards); its size is the
// picture's, which the stream's worker scales to, so a frame is drawn by plain copies.
class StageVideoPlane : public display::StageVideo {
public:
    void attachNetStream(std::shared_ptr<NetStream> stream) override;
    int videoWidth() const override;
    int videoHeight() const override;
    void drawInto(display::BitmapData& frame) const override;

    const std::shared_ptr<NetStream>& attachedStream() const { return stream_; }

protected:
    void viewPortChanged() override;

private:
    std::shared_ptr<NetStream> stream_;
};

}  // namespace platform::media

#pragma once

#include "com/kovra/utils/Tween.h"
#include "orvanta/levels/ModalPanel.h"

namespace orvanta::levels {

// A modal panel that comes up from just below the screen to its rest y in 8 frames.
class VerticalSlidePanel : public ModalPanel {
public:
    static constexpr int SLIDE_FRAMES = 8;

    void dispose() override;

    int finalY() const { return finalY_; }
    bool isSliding() const { return hasTween_; }

protected:
    void update() override;
    // Rest y: 12 hundredths of the device height.
    virtual void positionPanel();
    void appear();
    virtual void onPanelMoved();

    int finalY_ = 0;
    com::kovra::utils::Tween tween_;
    bool hasTween_ = false;
};

}  // namespace orvanta::levels

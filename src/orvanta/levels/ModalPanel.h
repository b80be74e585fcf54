#pragma once

#include <memory>

#include "com/kovra/core/GameComponent.h"

namespace platform::display {
class MovieClip;
class Sprite;
}  // namespace platform::display

namespace orvanta::levels {

// A panel clip in a container that can put the shared dark "modalBackground" behind it.
// The background is one object for every modal panel: only one can show it at a time.
class ModalPanel : public com::kovra::core::GameComponent {
public:
    ModalPanel();

    void dispose() override;
    virtual void setModalMode(bool value);

    const std::shared_ptr<platform::display::Sprite>& container() const { return container_; }
    const std::shared_ptr<platform::display::MovieClip>& panel() const { return panel_; }

protected:
    std::shared_ptr<platform::display::MovieClip> panel_;
    std::shared_ptr<platform::display::Sprite> container_;
};

}  // namespace orvanta::levels

/*
 * Puts the shared dark background at the bottom of the panel's container, and restores its opacity
 * and bitmap caching when modal mode ends.
 */
#include "orvanta/levels/ModalPanel.h"

#include "com/kovra/errors/throwError.h"
#include "com/kovra/memory/AssetsCommon.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

namespace orvanta::levels {

namespace {
constexpr double MODAL_ALPHA = 0.7;
}

ModalPanel::ModalPanel() : container_(std::make_shared<platform::display::Sprite>()) {}

void ModalPanel::setModalMode(bool value) {
    const auto modal = com::kovra::memory::AssetsCommon::getInstance().getAsset("modalBackground");
    if (modal == nullptr) {
        com::kovra::errors::throwError("missing shared asset modalBackground");
        return;
    }
    if (container_ == nullptr) return;
    if (value) {
        modal->setAlpha(MODAL_ALPHA);
        modal->setCacheAsBitmap(true);
        // Index 0 puts the background beneath the panel and whatever else the container already
        // holds.
        container_->addChildAt(modal, 0);
    } else {
        // The background may have another parent by now, and removeChild is meant only for a child
        // of this container.
        if (modal->parent() == container_.get()) container_->removeChild(modal.get());
        modal->setCacheAsBitmap(false);
        modal->setAlpha(1);
    }
}

void ModalPanel::dispose() {
    if (container_ != nullptr) container_->removeChildren();
    panel_ = nullptr;
    container_ = nullptr;
    GameComponent::dispose();
}

}  // namespace orvanta::levels

/*
 * Fetches the scene's backdrop from the asset library, puts it on the background layer on
 * construction and takes it off in dispose. Without the asset view_ stays null and dispose has
 * nothing to do.
 */
#include "orvanta/levels/background/Background.h"

#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/PieceSource.h"
#include "platform/display/MovieClip.h"

namespace orvanta::levels::background {

using com::kovra::view::ViewController;

Background::Background()
    : view_(com::kovra::loader::AssetsLibrary::getInstance().getAsset(
          ASSET, data::PieceSource::scene().playsWithout("its background"))) {
    // Told as a look lost: the scene plays on a bare stage.
    if (view_ == nullptr) return;
    ViewController::getInstance()->addView(view_, ViewController::BACKGROUND_LAYER, false);
}

Background::~Background() = default;

void Background::dispose() {
    if (view_ == nullptr) return;
    ViewController::getInstance()->removeView(view_.get(), ViewController::BACKGROUND_LAYER);
    // Forgetting the view makes a second dispose return early.
    view_ = nullptr;
}

}  // namespace orvanta::levels::background

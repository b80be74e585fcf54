/*
 * Draws two shared pictures and puts them in the asset registry under the names later screens ask
 * for. Both take their size from the device dimensions the view controller holds at the time of
 * the call, so those must be set first and a later change does not resize them.
 */
#include "app/shell/CommonsCreator.h"

#include <cmath>
#include <memory>

#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/memory/AssetsCommon.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/PieceSource.h"
#include "orvanta/ui/StandInButton.h"
#include "platform/core/Convert.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Matrix.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"

namespace app::shell {

using com::kovra::memory::AssetsCommon;
using com::kovra::view::ViewController;
using platform::core::Convert;

void CommonsCreator::createModalBackground() {
    auto data = std::make_shared<platform::display::BitmapData>(10, 10, true, 0xFF000000);
    auto bitmap = std::make_shared<platform::display::Bitmap>(data, platform::display::PixelSnapping::Auto, true);
    const auto& root = ViewController::getInstance();
    bitmap->setX(-10);
    bitmap->setY(-10);
    // The square is 10 pixels wide, so a device 1334 wide gives a scale of 135.4: 1354 pixels,
    // from -10 to 1344.
    bitmap->setScaleX((root->deviceWidth() + 20) / 10.0);
    bitmap->setScaleY((root->deviceHeight() + 20) / 10.0);
    AssetsCommon::getInstance().addAsset(bitmap, "modalBackground", false);
}

void CommonsCreator::createPauseButton() {
    // The pause button is a level's only way back to the menu: without its picture, a
    // plain one takes its place.
    std::shared_ptr<platform::display::DisplayObject> back = com::kovra::loader::AssetsLibrary::getInstance().getAsset(
        "Back_Button", orvanta::data::PieceSource::commons().playsWithout("its pause button's picture"));
    // A picture without width counts as missing too, since no scale could bring it to the wanted
    // width.
    if (back == nullptr || back->width() <= 0) back = orvanta::ui::StandInButton::make("Back_Button", 96, 96);
    auto holder = std::make_shared<platform::display::Sprite>();
    back->setWidth(ViewController::getInstance()->deviceWidth() / 22.0);
    // Setting the width changed only the horizontal scale; copying it to the vertical one keeps
    // the picture's proportions.
    back->setScaleY(back->scaleX());
    holder->addChild(back);
    const platform::display::Rectangle bounds = holder->getBounds(holder.get());
    // Rounding outwards and adding a pixel on each side keeps soft edges from being cut. Bounds
    // starting at -3.4 and 60.2 wide give a left of -5 and a bitmap 63 wide.
    const double left = std::floor(bounds.x) - 1;
    const double top = std::floor(bounds.y) - 1;
    const int width = Convert::toInt32(std::ceil(bounds.width)) + 2;
    const int height = Convert::toInt32(std::ceil(bounds.height)) + 2;
    auto data = platform::display::BitmapData::tryCreate(width, height, true, 0);
    // Without a bitmap nothing is registered under Pause_Button.
    if (data == nullptr) return;
    data->draw(*holder, platform::display::Matrix(1, 0, 0, 1, -left, -top));
    holder->removeChild(back);
    AssetsCommon::getInstance().addAsset(
        std::make_shared<platform::display::Bitmap>(data, platform::display::PixelSnapping::Auto, true), "Pause_Button",
        false);
}

}  // namespace app::shell

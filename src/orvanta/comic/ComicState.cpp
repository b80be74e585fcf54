/*
 * Takes a comic from loading its library to handing control back to the menu. init() starts the
 * load and onAssetsLoaded() builds the page from it. A lost library, a page without its button and
 * a press of Play all end in leave(), which lets leaveAsRead() record the comic and then signals
 * the change of state. Two flags order this: hasLeft_ makes leaving happen once, and disposed_
 * stops late callbacks from building or leaving after dispose().
 */
#include "orvanta/comic/ComicState.h"

#include "com/kovra/errors/throwError.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/ui/Button.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/NameResolver.h"
#include "orvanta/data/NeededLibrary.h"
#include "orvanta/data/PieceSource.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/menu/GameStatus.h"
#include "orvanta/menu/MenuState.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/display/MovieClip.h"

namespace orvanta::comic {

using com::kovra::loader::AssetsLibrary;
using com::kovra::ui::Button;
using com::kovra::view::ViewController;
using levels::AppCommunicationHelper;

ComicState::ComicState(const std::string& property) : GameState(property) {}

ComicState::ComicState(const std::string& property, com::kovra::core::CoreLoop& loop) : GameState(property, loop) {}

ComicState::~ComicState() = default;

void ComicState::init() {
    const std::string file = libraryFile();
    // A comic that cannot be read must not hold the player back: the player hears what was
    // passed over, and it leaves as its Play would, counted as read.
    data::NeededLibrary::load(id_, file,
                              {.whole = "the game",
                               .weight = data::DamageNotice::Weight::PlaysWithout,
                               .part = "its comic " + id_,
                               .role = "its library"},
                              connections_.guard([this] { onAssetsLoaded(); }), connections_.guard([this] {
                                  // leave() would refuse a second time by itself, but
                                  // hasLostLibrary would still be dispatched for a comic already
                                  // left.
                                  if (hasLeft_) return;
                                  if (hasLostLibrary) hasLostLibrary->dispatch();
                                  leave();
                              }));
    // Called whatever becomes of the comic's library, because the menu is the state leave() asks
    // for next.
    menu::MenuState::decodeFilesAhead();
}

// For the id "intro" this is the assets path followed by "/comics/intro/resources.swf". The load
// and the damage lines both take the path from here, so they name the same file.
std::string ComicState::libraryFile() const {
    return data::MainData::assetsPath() + "/comics/" + id_ + "/resources.swf";
}

void ComicState::onAssetsLoaded() {
    // A page added after dispose() would stay on its layer, since a second dispose() returns at
    // once and removes nothing.
    if (disposed_) return;
    auto& assets = AssetsLibrary::getInstance();
    // A page without its Play button is passed over as read: the player hears of it.
    const data::NameResolver clips({.whole = "the game",
                                    .weight = data::DamageNotice::Weight::PlaysWithout,
                                    .part = "its comic " + id_,
                                    .role = "its library"},
                                   libraryFile(), "clip");
    const data::PieceSource library("the game", "its library", libraryFile());
    background_ = assets.getAsset(BACKGROUND, library.playsWithout("its comic " + id_));
    // The button is looked up only when there is a page to search, so both losses arrive as null
    // at the one check below.
    const auto playView =
        background_ == nullptr
            ? nullptr
            : clips.resolve(PLAY_BUTTON, [this](const std::string& name) { return background_->getChildByName(name); });
    if (background_ == nullptr || playView == nullptr) {
        com::kovra::errors::throwError("comic " + id_ + " has no page with a Play_Btn");
        leave();
        return;
    }
    const auto& root = ViewController::getInstance();
    root->addView(background_, ViewController::BACK_MENU_LAYER, false);
    // The title is optional: without a holder that can contain children, or without a title for
    // the language, the page still opens and can be played.
    if (const auto holder = background_->getChildByName("containerTitle"); holder != nullptr && holder->asContainer()) {
        if (auto title = assets.getAsset("Title_" + AppCommunicationHelper::language,
                                         library.playsWithout("the title of its comic " + id_))) {
            holder->asContainer()->addChild(title);
        }
    }
    // t is a tenth of the screen's height, cut to a whole number. A height of 768 gives t = 76, so
    // the page is 646 high and starts at 68.4, which leaves 53.6 free below it.
    const int t = root->deviceHeight() / 10;
    background_->setHeight(t * 8.5);
    // Setting the height changed only the vertical scale; copying it keeps the page's proportions.
    // This has to come before the centring below, which reads the resulting width.
    background_->setScaleX(background_->scaleY());
    background_->setX(root->deviceWidth() * 0.5 - background_->width() * 0.5);
    background_->setY(t * 0.9);
    play_ = Button::create<Button>(playView, false, true, true);
    connections_ += play_->hasMouseUp->addOnce(this, &ComicState::onExit);
    addComponent(play_);
}

void ComicState::onExit(Button&) { leave(); }

void ComicState::leave() {
    if (!leaveAsRead()) return;
    if (hasFinished) hasFinished->dispatch(AppCommunicationHelper::SPECIAL, AppCommunicationHelper::MENU_STATE);
}

// Refuses once the comic is left or disposed, so its entry is completed and the sound played at
// most once, and leave() sends no second signal.
bool ComicState::leaveAsRead() {
    if (disposed_ || hasLeft_) return false;
    // Set before the calls below, so that anything they trigger which leads back here is turned
    // away.
    hasLeft_ = true;
    sound::SoundTypesManager::getInstance()->playSound("btnPlay");
    menu::GameStatus::getInstance()->levelCompleted(id_);
    return true;
}

void ComicState::dispose() {
    if (disposed_) return;
    disposed_ = true;
    connections_.clear();
    if (background_ != nullptr) {
        if (const auto holder = background_->getChildByName("containerTitle");
            holder != nullptr && holder->asContainer()) {
            // Empties the whole holder, not just the title that onAssetsLoaded() put in.
            holder->asContainer()->removeChildren();
        }
        // Needs the raw pointer, so it must run before background_ is reset.
        ViewController::getInstance()->removeView(background_.get(), ViewController::BACK_MENU_LAYER);
        background_ = nullptr;
    }
    GameState::dispose();
    // The button was handed to the base class through addComponent(), so this reference is held
    // until the base has finished its own dispose.
    play_ = nullptr;
}

}  // namespace orvanta::comic

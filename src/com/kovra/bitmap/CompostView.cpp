/*
 * Plays a layered composition from recorded data. setAnimation() looks the data up and builds one
 * piece per layer, so that a layer, its piece and its glow share one index; the pieces stay hidden
 * until draw() runs, from play(), a goto or update(). draw() places the pieces for currentFrame_,
 * and update() moves that frame on while playing. Pieces that are players themselves, and library
 * clips, advance from inside draw(). Glow art follows its piece's visibility and matrix. dispose()
 * takes the view apart and gives borrowed sprites back to the pool.
 */
#include "com/kovra/bitmap/CompostView.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <utility>

#include "com/kovra/bitmap/AnimatedBitmap.h"
#include "com/kovra/bitmap/BitmapFrame.h"
#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/bitmap/compostView/CompostViewData.h"
#include "com/kovra/bitmap/compostView/CompostViewFrameData.h"
#include "com/kovra/bitmap/compostView/CompostViewLayerData.h"
#include "com/kovra/bitmap/compostView/CompostViewsData.h"
#include "com/kovra/errors/throwError.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/memory/ObjectPools.h"
#include "com/kovra/utils/MCUtils.h"
#include "com/kovra/utils/MatrixUtils.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Matrix.h"
#include "platform/display/MovieClip.h"

namespace com::kovra::bitmap {

using compostView::CompostViewFrameData;
using compostView::CompostViewsData;
using errors::throwError;
using platform::display::Bitmap;
using platform::display::DisplayObject;
using platform::display::Matrix;
using platform::display::MovieClip;
using platform::display::PixelSnapping;
using platform::display::Sprite;
using utils::MCUtils;

namespace {

constexpr int BITMAP = CompostView::CompostViewLayerData::BITMAP;
constexpr int MOVIE = CompostView::CompostViewLayerData::MOVIE;
constexpr int ANIMATED_BITMAP = CompostView::CompostViewLayerData::ANIMATED_BITMAP;
constexpr int COMPOST = CompostView::CompostViewLayerData::COMPOST;

// Drops the fraction towards zero, so -3.7 gives -3. The clamp comes before the cast because
// casting a double outside the range of int is undefined; NaN and infinities give 0.
int truncated(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// A value the record could not give reads as the one that changes nothing.
double orNeutral(double value, double neutral) { return std::isfinite(value) ? value : neutral; }

// Pieces of these two types are players with a timeline of their own: draw() drives them through
// IView and dispose() ends them through updatablePieces_.
bool isNested(int type) { return type == ANIMATED_BITMAP || type == COMPOST; }

// The frame the layer shows at the 0-based frame, or null when its track is short.
const CompostViewFrameData* frameOf(const CompostView::CompostViewLayerData& layer, int frame) {
    if (frame < 0 || static_cast<std::size_t>(frame) >= layer.framesData.size()) return nullptr;
    return layer.framesData[static_cast<std::size_t>(frame)].get();
}

// Composes in a fixed order, scale, then turn, then move, so the recorded position is neither
// scaled nor turned. A skew on either axis takes the place of the rotation, which is then not
// read.
Matrix frameMatrix(const CompostViewFrameData& f) {
    Matrix matrix;
    matrix.scale(orNeutral(f.scaleX, 1), orNeutral(f.scaleY, 1));
    const double skewX = orNeutral(f.skewX, 0);
    const double skewY = orNeutral(f.skewY, 0);
    if (skewX == 0 && skewY == 0) {
        matrix.rotate(orNeutral(f.rotation, 0));
    } else {
        utils::MatrixUtils::skew(matrix, skewX, skewY);
    }
    matrix.translate(orNeutral(f.x, 0), orNeutral(f.y, 0));
    return matrix;
}

std::shared_ptr<MovieClip> firstClip(const platform::display::DisplayObjectContainer& holder) {
    if (holder.numChildren() == 0) return nullptr;
    return std::dynamic_pointer_cast<MovieClip>(holder.getChildAt(0));
}

}  // namespace

CompostView::CompostView() = default;

CompostView::~CompostView() = default;

const CompostView::CompostViewLayerData* CompostView::layerAt(std::size_t index) const {
    if (!data_ || index >= data_->pieces.size()) return nullptr;
    return data_->pieces[index].get();
}

void CompostView::dispose() {
    // setAnimation() ignores the name it already has, so the name must go for the same animation
    // to be set again after a dispose.
    animation_.clear();

    for (auto& [id, clip] : movieClips_) {
        MCUtils::recursiveStop(clip);
        clip->setMask(nullptr);
    }
    movieClips_.clear();
    hasMovieClips_ = false;

    for (const auto& nested : updatablePieces_) {
        if (auto* object = dynamic_cast<DisplayObject*>(nested.get())) object->setMask(nullptr);
        nested->dispose();
    }
    updatablePieces_.clear();
    hasUpdatables_ = false;

    if (isPlaying_) stop();

    // The glow art and the pieces leave this view's display list before their sprites are returned
    // below, so the pool gets none still shown here.
    if (glow_) {
        glow_->removeChildren();
        glow_.reset();
    }
    removeChildren();

    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const CompostViewLayerData* layer = layerAt(i);
        const auto& piece = pieces_[i];
        // Nested players were disposed above. Of the rest, returnSprite() hands back only those it
        // finds in borrowed_, so the plain sprites of MOVIE layers are just dropped. This needs
        // the layer types, hence data_ is reset after the loop.
        if (layer == nullptr || isNested(layer->type)) continue;
        piece->removeChildren();
        piece->setMask(nullptr);
        piece->setCacheAsBitmap(false);
        returnSprite(piece);
    }
    pieces_.clear();
    data_.reset();

    for (auto& [idx, glowData] : piecesGlow_) {
        // Rasterised glow animations are players of their own, not pooled sprites.
        if (glowData.type == GlowData::ANIMATEDBITMAP) {
            if (auto player = std::dynamic_pointer_cast<AnimatedBitmap>(glowData.asset)) player->dispose();
            continue;
        }
        returnSprite(std::dynamic_pointer_cast<Sprite>(glowData.asset));
    }
    piecesGlow_.clear();
}

// Steps one frame and wraps: with 3 frames the 0-based sequence is 0, 1, 2, 0. A timeline of one
// frame has hasUpdate_ false and is not redrawn, so the pieces inside it do not advance from here
// either.
void CompostView::update() {
    if (!isPlaying_ || !hasUpdate_) return;
    int next = currentFrame_ + 1;
    if (next >= totalFrames_) next = 0;
    if (next != currentFrame_) {
        currentFrame_ = next;
        draw();
    }
}

void CompostView::stop() {
    isPlaying_ = false;
    isPause_ = false;
}

// Goes on from currentFrame_ only after pause(). After stop() or gotoAndStop(5), isPause_ is false
// and playing starts at frame 0 again; gotoAndPlay() is the way to start elsewhere.
void CompostView::play() {
    if (isPlaying_) return;
    if (!isPause_) currentFrame_ = 0;
    isPlaying_ = true;
    isPause_ = false;
    draw();
}

void CompostView::pause() {
    isPlaying_ = false;
    isPause_ = true;
}

int CompostView::cameraX() const {
    if (!data_ || currentFrame_ < 0 || static_cast<std::size_t>(currentFrame_) >= data_->heroXPos.size()) {
        return truncated(x());
    }
    // The sum is truncated, not its parts: a recorded 0.6 with x() at 0.6 gives 1.
    return truncated(data_->heroXPos[static_cast<std::size_t>(currentFrame_)] + x());
}

int CompostView::cameraY() const {
    if (!data_ || currentFrame_ < 0 || static_cast<std::size_t>(currentFrame_) >= data_->heroYPos.size()) {
        return truncated(y());
    }
    return truncated(data_->heroYPos[static_cast<std::size_t>(currentFrame_)] + y());
}

bool CompostView::hasCamera() const { return data_ && data_->hasHero; }

void CompostView::gotoAndStop(int value) {
    checkCurrentFrame(value);
    isPause_ = false;
    isPlaying_ = false;
    draw();
}

void CompostView::gotoAndPlay(int value) {
    checkCurrentFrame(value);
    isPause_ = false;
    isPlaying_ = true;
    draw();
}

// Turns a 1-based frame into the 0-based currentFrame_ and clamps it: with 10 frames, 0 gives 0, 3
// gives 2 and 99 gives 9. The subtraction is done in long long because INT_MIN - 1 would overflow
// an int, and the inner max keeps the upper bound at 0 when there are no frames.
void CompostView::checkCurrentFrame(int value) {
    const long long frame = static_cast<long long>(value) - 1;
    currentFrame_ = static_cast<int>(std::clamp<long long>(frame, 0, std::max(totalFrames_ - 1, 0)));
}

bool CompostView::isLastFrame() const { return currentFrame_ == totalFrames_ - 1; }

bool CompostView::hasGlow() const { return data_ && data_->hasGlow; }

void CompostView::showGlow() {
    if (hasUpdatables_) {
        for (std::size_t i = 0; i < pieces_.size(); ++i) {
            const CompostViewLayerData* layer = layerAt(i);
            if (layer == nullptr || layer->type != COMPOST) continue;
            if (auto nested = std::dynamic_pointer_cast<CompostView>(pieces_[i])) nested->showGlow();
        }
    }
    // Set even when this view has no glow of its own, since hideGlow() returns at once without it
    // and would not reach the nested views.
    onGlow_ = true;
    if (hasGlow() && glow_) {
        if (data_->glowLayer >= 0 && data_->glowLayer < numChildren()) {
            addChildAt(glow_, data_->glowLayer);
        } else {
            addChild(glow_);
        }
        drawGlow();
    }
}

void CompostView::hideGlow() {
    if (!onGlow_) return;
    if (hasUpdatables_) {
        for (std::size_t i = 0; i < pieces_.size(); ++i) {
            const CompostViewLayerData* layer = layerAt(i);
            if (layer == nullptr || layer->type != COMPOST) continue;
            if (auto nested = std::dynamic_pointer_cast<CompostView>(pieces_[i])) nested->hideGlow();
        }
    }
    onGlow_ = false;
    if (hasGlow() && glow_ && glow_->parent() == this) removeChild(glow_.get());
}

// Setting the current name again does nothing, so playback goes on undisturbed. The name is stored
// before the lookup, so one without data is not reported again when repeated. The frame count is
// taken from the data last, and no frame is drawn here.
void CompostView::setAnimation(const std::string& animation) {
    if (animation == animation_) return;
    animation_ = animation;
    pieces_.clear();
    data_ = CompostViewsData::getInstance().getAnimation(animation);
    if (!data_) {
        throwError("no data for animation " + animation);
        return;
    }
    hasMovieClips_ = false;
    onGlow_ = false;
    hasUpdatables_ = false;
    currentFrame_ = 0;
    removeChildren();

    addPieces();
    if (data_->hasGlow) buildGlow();

    totalFrames_ = data_->frames;
    hasUpdate_ = totalFrames_ > 1;
}

// A piece is pushed for every layer, an empty one if need be, because pieces_ is indexed by layer.
// Pieces start hidden so that the first draw() sees them appear, which is what attaches masks and
// starts nested players and clips at frame 1.
void CompostView::addPieces() {
    for (const auto& layer : data_->pieces) {
        auto piece = createPiece(*layer);
        if (!piece) piece = std::make_shared<Sprite>();
        piece->setVisible(false);
        pieces_.push_back(piece);
        addChild(piece);
    }
}

void CompostView::buildGlow() {
    glow_ = std::make_shared<Sprite>();
    piecesGlow_.clear();
    auto& bitmaps = BitmapLibrary::getInstance();
    auto& assets = loader::AssetsLibrary::getInstance();
    for (std::size_t j = 0; j < data_->pieces.size(); ++j) {
        // Glow art is found by name: a layer with asset Lamp looks for Lamp_Glow. Each source is
        // asked whether it has the name before anything is fetched, since a layer may go without
        // glow and createBmpById() would report it as missing. Cached images win over a library
        // clip.
        const std::string glowId = data_->pieces[j]->assetId + "_Glow";
        std::optional<GlowData> glowData;
        if (bitmaps.hasFrame(glowId)) {
            glowData.emplace(GlowData::BITMAP, createBmpById(glowId));
        } else if (bitmaps.hasAnimatedBitmap(glowId)) {
            auto player = std::make_shared<AnimatedBitmap>();
            player->setAnimation(glowId);
            glowData.emplace(GlowData::ANIMATEDBITMAP, player);
        } else if (assets.hasAsset(glowId)) {
            auto holder = borrowSprite();
            if (auto clip = assets.getAsset(glowId, piecesNeed())) holder->addChild(clip);
            glowData.emplace(GlowData::MOVIE, holder);
        }
        if (!glowData) continue;
        glow_->addChild(glowData->asset);
        piecesGlow_.emplace(static_cast<int>(j), std::move(*glowData));
    }
}

loader::PieceNeed CompostView::piecesNeed() const {
    return data_ != nullptr && data_->piecesNeed != nullptr ? *data_->piecesNeed : loader::PieceNeed{};
}

std::shared_ptr<Sprite> CompostView::createBmp(const CompostViewLayerData& data) { return createBmpById(data.assetId); }

std::shared_ptr<Sprite> CompostView::createBmpById(const std::string& id) {
    auto holder = borrowSprite();
    const auto part = BitmapLibrary::getInstance().getPart(id);
    if (!part) {
        // The missing part is reported, and if throwError() returns, the caller still gets a
        // sprite, holding a Bitmap without pixels.
        throwError("missing piece: " + id);
        holder->addChild(std::make_shared<Bitmap>(nullptr, PixelSnapping::Auto, false));
        return holder;
    }
    holder->addChild(part->designBitmap());
    return holder;
}

std::shared_ptr<Sprite> CompostView::createPiece(const CompostViewLayerData& data) {
    switch (data.type) {
        case BITMAP: return createBmp(data);
        case MOVIE: {
            auto piece = std::make_shared<Sprite>();
            auto clip = loader::AssetsLibrary::getInstance().getAsset(data.assetId, piecesNeed());
            if (clip) {
                hasMovieClips_ = true;
                // One clip is kept per asset id, and the first layer naming it gets it. A further
                // layer with the same id starts with an empty piece, which draw() fills with the
                // stored clip once that layer is visible.
                if (movieClips_.find(data.assetId) == movieClips_.end()) {
                    movieClips_.emplace(data.assetId, clip);
                    piece->addChild(clip);
                    MCUtils::recursiveStop(clip);
                }
            }
            return piece;
        }
        case ANIMATED_BITMAP:
        case COMPOST: {
            hasUpdatables_ = true;
            std::shared_ptr<Sprite> piece;
            std::shared_ptr<IView> view;
            // piece and view are the same object, seen as a Sprite for the display list and as an
            // IView for playback.
            if (data.type == ANIMATED_BITMAP) {
                auto player = std::make_shared<AnimatedBitmap>();
                piece = player;
                view = player;
            } else {
                auto nested = std::make_shared<CompostView>();
                piece = nested;
                view = nested;
            }
            view->setAnimation(data.assetId);
            updatablePieces_.push_back(view);
            return piece;
        }
        default:
            throwError("unknown layer type " + std::to_string(data.type) + " for " + data.assetId);
            return std::make_shared<Sprite>();
    }
}

const std::map<int, std::string>* CompostView::labels() const {
    if (!data_ || !data_->hasLabels) return nullptr;
    return &data_->labels;
}

std::optional<std::string> CompostView::currentLabel() const {
    const auto* all = labels();
    if (all == nullptr) return std::nullopt;
    // The match is exact and 0-based: a label recorded at 4 is answered on that frame and not on
    // 5.
    const auto found = all->find(currentFrame_);
    if (found == all->end()) return std::nullopt;
    return found->second;
}

std::shared_ptr<MovieClip> CompostView::storedClip(const std::string& assetId) const {
    const auto found = movieClips_.find(assetId);
    return found == movieClips_.end() ? nullptr : found->second;
}

// What a piece does here hangs on whether it was visible before the call: a nested player or clip
// that appears starts at its first frame, one that stays visible moves on. So drawing the same
// frame twice still advances them. A layer whose track is shorter than the timeline is hidden from
// the track's end on.
void CompostView::draw() {
    if (!data_ || data_->pieces.empty()) return;
    for (std::size_t i = 0; i < data_->pieces.size() && i < pieces_.size(); ++i) {
        const CompostViewLayerData& layer = *data_->pieces[i];
        const auto& piece = pieces_[i];
        const CompostViewFrameData* f = frameOf(layer, currentFrame_);
        const bool wasVisible = piece->visible();
        const bool visible = f != nullptr && f->visible;
        piece->setVisible(visible);

        if (visible) {
            piece->setMatrix(frameMatrix(*f));
            piece->setAlpha(orNeutral(f->alpha, 1));
            // A mask layer masks the layer below it; the first layer has none below.
            if (!wasVisible && layer.isMask && i > 0) {
                // Tied only as the mask appears; both pieces are cached as bitmaps along with it,
                // and the branch for a hidden mask undoes all three.
                pieces_[i - 1]->setMask(piece);
                pieces_[i - 1]->setCacheAsBitmap(true);
                piece->setCacheAsBitmap(true);
            }
            if (hasUpdatables_ && isNested(layer.type)) {
                if (auto* nested = dynamic_cast<IView*>(piece.get())) {
                    if (wasVisible) {
                        nested->update();
                    } else {
                        // A player that comes back into view starts over. This also sets a nested
                        // CompostView playing, without which its update() would do nothing.
                        nested->gotoAndPlay(1);
                    }
                }
            }
            if (hasMovieClips_ && layer.type == MOVIE) {
                if (auto clip = storedClip(layer.assetId)) {
                    if (piece->numChildren() == 0) piece->addChild(clip);
                    if (auto shown = firstClip(*piece)) {
                        int frame = 1;
                        if (wasVisible) {
                            // The clip is kept stopped, so its next frame is worked out here: with
                            // 8 frames, 7 leads to 8 and 8 back to 1.
                            frame = shown->currentFrame() + 1;
                            if (frame > shown->totalFrames()) frame = 1;
                        }
                        MCUtils::recursiveGotoAndStop(shown, frame);
                    }
                }
            }
        } else if (layer.isMask && i > 0) {
            pieces_[i - 1]->setCacheAsBitmap(false);
            piece->setCacheAsBitmap(false);
            pieces_[i - 1]->setMask(nullptr);
        }
        // Comes last because the glow copies the visibility and matrix the piece has just been
        // given.
        checkGlow(static_cast<int>(i));
    }
}

void CompostView::checkGlow(int idx) {
    if (onGlow_ && hasGlow()) drawGlowPiece(idx);
}

void CompostView::drawGlow() {
    if (!onGlow_ || !data_) return;
    for (std::size_t i = 0; i < data_->pieces.size(); ++i) drawGlowPiece(static_cast<int>(i));
}

void CompostView::drawGlowPiece(int idx) {
    const auto found = piecesGlow_.find(idx);
    if (found == piecesGlow_.end() || idx < 0 || static_cast<std::size_t>(idx) >= pieces_.size()) return;
    const GlowData& glowData = found->second;
    const auto& piece = pieces_[static_cast<std::size_t>(idx)];
    glowData.asset->setVisible(piece->visible());
    if (!piece->visible()) return;
    glowData.asset->setMatrix(piece->matrix());

    int frame = currentFrame();
    if (glowData.type == GlowData::MOVIE) {
        if (auto clip = firstClip(*glowData.asset)) {
            const int n = clip->totalFrames();
            // A glow timeline shorter than the frame asked for wraps into 1 to n: with n at 5,
            // frame 7 gives 7 % 5 + 1 = 3.
            if (n > 0 && n < frame) frame = frame % n + 1;
            clip->gotoAndStop(frame);
        }
    } else if (glowData.type == GlowData::ANIMATEDBITMAP) {
        if (auto* player = dynamic_cast<AnimatedBitmap*>(glowData.asset.get())) {
            const int n = player->totalFrames();
            if (n > 0 && n < frame) frame = frame % n + 1;
            player->gotoAndStop(frame);
        }
    }
}

// Hiding also rewinds: nested players and clips are hidden and set to frame 1, so that the next
// draw() finds them appearing and starts them afresh. BITMAP pieces are left as they are. Showing
// brings no piece back by itself; that waits for the next draw().
void CompostView::setVisible(bool value) {
    if (value != visible()) Sprite::setVisible(value);
    if (value || (!hasUpdatables_ && !hasMovieClips_)) return;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const CompostViewLayerData* layer = layerAt(i);
        if (layer == nullptr) continue;
        const auto& piece = pieces_[i];
        if (isNested(layer->type)) {
            piece->setVisible(false);
            if (auto* nested = dynamic_cast<IView*>(piece.get())) nested->gotoAndStop(1);
        } else if (layer->type == MOVIE) {
            piece->setVisible(false);
            auto clip = storedClip(layer->assetId);
            if (!clip) continue;
            if (piece->numChildren() == 0) piece->addChild(clip);
            MCUtils::recursiveGotoAndStop(firstClip(*piece), 1);
        }
    }
}

std::shared_ptr<Sprite> CompostView::borrowSprite() {
    auto sprite = memory::ObjectPools::borrowSprite();
    if (!sprite) return std::make_shared<Sprite>();
    borrowed_.insert(sprite.get());
    return sprite;
}

void CompostView::returnSprite(const std::shared_ptr<Sprite>& sprite) {
    // Erasing the note made by borrowSprite() is also the test: a sprite that did not come from
    // the pool, or was already returned, erases nothing and goes no further, so none is returned
    // twice.
    if (!sprite || borrowed_.erase(sprite.get()) == 0) return;
    memory::ObjectPools::returnSprite(sprite);
}

}  // namespace com::kovra::bitmap

#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "com/kovra/bitmap/GlowData.h"
#include "com/kovra/bitmap/IView.h"
#include "com/kovra/loader/PieceNeed.h"
#include "platform/display/Sprite.h"

namespace com::kovra::bitmap::compostView {
class CompostViewData;
class CompostViewLayerData;
}  // namespace com::kovra::bitmap::compostView

namespace platform::display {
class MovieClip;
}

namespace com::kovra::bitmap {

// Plays a composite animation from the composite animation registry: every layer of the
// record becomes one piece (child i of the view for layer i) showing a rasterised part,
// a library clip, a rasterised animation or another composite view, and each draw
// places every piece with the transform, alpha and visibility of its layer's current
// frame. One frame per update() while playing, looping after the last.
//
// A draw only sets transforms: the pieces are built once per animation, and bitmap
// pieces are sprites borrowed from the pool and handed back by dispose(). Owners dispose
// a view before giving it a different animation.
//
// A layer marked as mask masks the layer before it while the mask layer is visible. The
// glow overlay, when the record has one, holds the "_Glow" variants of the layers'
// assets and sits among the pieces where the record's glow mark stands.
class CompostView : public platform::display::Sprite, public IView {
public:
    using CompostViewData = compostView::CompostViewData;
    using CompostViewLayerData = compostView::CompostViewLayerData;

    // An empty sprite: nothing is shown before setAnimation().
    CompostView();
    ~CompostView() override;
    CompostView(const CompostView&) = delete;
    CompostView& operator=(const CompostView&) = delete;

    // Lets go of the pieces (borrowed ones back to the pool) and of the record; the view
    // stays where its owner put it and takes a new animation afterwards.
    void dispose() override;
    // While playing, the next frame (the first after the last) is drawn.
    void update() override;
    bool isPlaying() const { return isPlaying_; }
    int totalFrames() const override { return totalFrames_; }
    // From 1.
    int currentFrame() const override { return currentFrame_ + 1; }
    void stop() override;
    // Restarts from frame 1, unless pause() stopped it: then it goes on where it was.
    void play() override;
    void pause() override;
    // The record's camera point of the current frame plus the view's position,
    // truncated. Read them only when hasCamera() is true.
    int cameraX() const override;
    int cameraY() const override;
    bool hasCamera() const override;
    // Frame numbers outside 1..totalFrames are clamped; the frame is drawn at once.
    void gotoAndStop(int value) override;
    void gotoAndPlay(int value) override;
    bool isLastFrame() const override;
    bool hasGlow() const override;
    void showGlow() override;
    void hideGlow() override;
    // Whether showGlow() is in force (also for a record without glow).
    bool glowShown() const { return onGlow_; }
    // Builds the pieces of the named animation, all hidden, at frame 1, stopped; the
    // first gotoAndStop, gotoAndPlay or play draws them. The name shown already does
    // nothing; a name the registry lacks is reported.
    void setAnimation(const std::string& animation) override;

    // The record's labels by 0-based frame, or null when it has none.
    const std::map<int, std::string>* labels() const;
    // The label of the current frame, if the record gives one there.
    std::optional<std::string> currentLabel() const;

    // Places every piece for the current frame.
    void draw();
    // Places every glow piece while the glow is on.
    void drawGlow();

    // Hiding the view also sends its nested and clip pieces back to their frame 1, so
    // that they start afresh when the view is shown again.
    void setVisible(bool value) override;

    void setRotation(double degrees) override { Sprite::setRotation(degrees); }
    void setX(double value) override { Sprite::setX(value); }
    void setY(double value) override { Sprite::setY(value); }

    // The name shown; empty before setAnimation() and after dispose().
    const std::string& animation() const { return animation_; }

protected:
    // One hidden piece a layer of the animation held, in layer order, as the view's
    // children.
    void addPieces();
    // The piece of one layer, by the layer's kind.
    virtual std::shared_ptr<platform::display::Sprite> createPiece(const CompostViewLayerData& data);
    // The piece of a bitmap layer: the part named by the layer's asset. Views that show
    // a variant of the part (a dressed hero) pick another name here, and take the
    // holder from borrowSprite() so that dispose() gives it back.
    virtual std::shared_ptr<platform::display::Sprite> createBmp(const CompostViewLayerData& data);

    // A sprite from the pool, or a new one when the pool is out (the pool reports that).
    // Pieces a subclass builds from sprites borrowed here go back to the pool on
    // dispose(); a sprite taken from the pool any other way would be lost to it.
    std::shared_ptr<platform::display::Sprite> borrowSprite();
    // Hands a sprite borrowed above back to the pool at once (one the subclass ended up
    // not using); any other sprite is just dropped.
    void returnSprite(const std::shared_ptr<platform::display::Sprite>& sprite);

    int totalFrames_ = 0;
    bool onGlow_ = false;
    std::vector<std::shared_ptr<platform::display::Sprite>> pieces_;
    // The nested players and composite views among the pieces, in layer order.
    std::vector<std::shared_ptr<IView>> updatablePieces_;
    bool hasUpdatables_ = false;
    bool hasMovieClips_ = false;
    // One clip per asset id, shared by every layer showing that asset.
    std::map<std::string, std::shared_ptr<platform::display::MovieClip>> movieClips_;
    bool hasUpdate_ = false;
    std::shared_ptr<const CompostViewData> data_;
    std::string animation_;

private:
    // Clamps a 1-based frame number into the animation and makes it current.
    void checkCurrentFrame(int value);
    // The record's layer, or null past its end.
    const CompostViewLayerData* layerAt(std::size_t index) const;
    // A pooled sprite holding the part `id`; an empty image when the library lacks it.
    std::shared_ptr<platform::display::Sprite> createBmpById(const std::string& id);
    void buildGlow();
    // What a clip of the animation costs when no library holds it, as its file says.
    loader::PieceNeed piecesNeed() const;
    void checkGlow(int idx);
    void drawGlowPiece(int idx);
    // The clip stored for a clip layer's asset, or null.
    std::shared_ptr<platform::display::MovieClip> storedClip(const std::string& assetId) const;

    bool isPlaying_ = false;
    bool isPause_ = false;
    // From 0.
    int currentFrame_ = 0;
    std::map<int, GlowData> piecesGlow_;
    std::shared_ptr<platform::display::Sprite> glow_;
    // The sprites this view borrowed from the pool and still holds.
    std::set<const platform::display::Sprite*> borrowed_;
};

}  // namespace com::kovra::bitmap

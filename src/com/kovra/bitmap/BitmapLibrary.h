#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "com/kovra/bitmap/AnimatedBitmapData.h"
#include "com/kovra/bitmap/AnimationsRasterising.h"
#include "com/kovra/bitmap/BitmapFrame.h"
#include "com/kovra/bitmap/BlankImages.h"
#include "com/kovra/loader/PieceNeed.h"
#include "platform/core/Singleton.h"

namespace com::kovra::bitmap {

// The one cache of rasterised art, by library clip name: animations (whole timelines)
// and parts (single images). Names live in one of three scopes: permanent (the common
// art, never released), level and state (released when the place or the game state
// ends). A name is rasterised once whatever its scope; adding it again to any scope
// does nothing, so it is released with the scope it was first added to.
//
// Releasing a scope only drops the cache's references. Records and images are shared
// with the views showing them, which keep them alive (and on screen) until they let go;
// the last holder frees the pixels.
class BitmapLibrary {
    using SingletonEnforcer = platform::core::Singleton<BitmapLibrary>::Token;

public:
    // Where the default rendering scale comes from: the root view's global scale and
    // the device's content zoom. Either one left unset (or answering a value that is not
    // a finite number) counts as 1.
    using ScaleSource = std::function<double()>;
    static void setScaleSources(ScaleSource appScale, ScaleSource deviceZoom);

    static BitmapLibrary& getInstance();

    // Without the token this reports the misuse and still builds a cache of its own,
    // unrelated to getInstance()'s.
    explicit BitmapLibrary(const SingletonEnforcer* singletonEnforcer);
    BitmapLibrary(const BitmapLibrary&) = delete;
    BitmapLibrary& operator=(const BitmapLibrary&) = delete;

    // A zoom of -1 means the default: the global scale times the device zoom for
    // animations, and one tenth more than that for parts, so that small pieces stay
    // sharp. A clip the asset library lacks is told with what it costs (`need`: the
    // names come from a parts list, or the code of a screen) and cached as missing; a
    // later add tries it again.
    void addLevelAnimations(const std::vector<std::string>& animations, const loader::PieceNeed& need,
                            double zoom = -1);
    void addCommonAnimations(const std::vector<std::string>& animations, const loader::PieceNeed& need,
                             double zoom = -1);
    void addStateAnimations(const std::vector<std::string>& animations, const loader::PieceNeed& need,
                            double zoom = -1);
    void addLevelParts(const std::vector<std::string>& animations, const loader::PieceNeed& need, double zoom = -1);
    void addCommonParts(const std::vector<std::string>& animations, const loader::PieceNeed& need, double zoom = -1);
    void addStateParts(const std::vector<std::string>& animations, const loader::PieceNeed& need, double zoom = -1);
    // The same adds made one image a step (see AnimationsRasterising), for a loader that
    // spreads them over frames. Nothing happens before the first step.
    std::unique_ptr<AnimationsRasterising> addLevelAnimationsInSteps(std::vector<std::string> animations,
                                                                     const loader::PieceNeed& need, double zoom = -1);
    std::unique_ptr<AnimationsRasterising> addCommonAnimationsInSteps(std::vector<std::string> animations,
                                                                      const loader::PieceNeed& need, double zoom = -1);
    std::unique_ptr<AnimationsRasterising> addStateAnimationsInSteps(std::vector<std::string> animations,
                                                                     const loader::PieceNeed& need, double zoom = -1);

    // Forget every name of the scope (animations and parts) and start it afresh. The
    // level scope's end is the place's: the sizes its images had go too.
    void clearAllLevelAnimations();
    void clearAllStateAnimations();
    // Blank images for the names drawn before in this place and not cached now, made on a
    // worker (BlankImages) for their drawing to come: a scene come back to draws its
    // images again.
    void prepareImages(const std::vector<std::string>& names) const;

    // Null for a name that is missing, failed, or names a part.
    std::shared_ptr<AnimatedBitmapData> getAnimation(const std::string& name) const;
    // Null for a name that is missing, failed, or names an animation.
    std::shared_ptr<BitmapFrame> getPart(const std::string& name) const;
    // The same, for a screen that asks for a name of its own: a name no list ever asked the
    // libraries for is told with what it costs (`need`); one asked for and not found was
    // told as the libraries missed it.
    std::shared_ptr<BitmapFrame> getPart(const std::string& name, const loader::PieceNeed& need) const;
    bool hasAnimation(const std::string& name, const loader::PieceNeed& need) const;
    // An animation or a part is cached under the name.
    bool hasAnimation(const std::string& name) const;
    bool hasFrame(const std::string& name) const;
    bool hasAnimatedBitmap(const std::string& name) const;

private:
    friend class AnimationsRasterising;

    // Both null when rasterising the name failed.
    struct Entry {
        std::shared_ptr<AnimatedBitmapData> animation;
        std::shared_ptr<BitmapFrame> part;
        bool empty() const { return !animation && !part; }
    };

    void addAnimations(const std::vector<std::string>& animations, std::vector<std::string>& animationType, double zoom,
                       const loader::PieceNeed& need);
    void addParts(const std::vector<std::string>& parts, std::vector<std::string>& animationType, double zoom,
                  const loader::PieceNeed& need);
    std::shared_ptr<BitmapFrame> createPartBmpData(const std::string& name, double zoom,
                                                   const loader::PieceNeed& need) const;
    // Puts the name in the cache and the scope; a drawn entry for a name that was cached
    // meanwhile is dropped.
    void store(const std::string& name, Entry entry, std::vector<std::string>& animationType);
    void rememberSizes(const std::string& name, const Entry& entry);
    void clearAnimations(std::vector<std::string>& animationType);
    // Whether the name holds a live entry, so that adding it again does nothing.
    bool isCached(const std::string& name) const;
    // Tells `name` as missing unless it was asked of the libraries (and told then).
    void tellUnlessAsked(const char* kind, const std::string& name, const loader::PieceNeed& need) const;

    static double defaultAnimationZoom();
    static double defaultPartZoom();

    std::unordered_map<std::string, Entry> animations_;
    std::vector<std::string> permanent_;
    std::vector<std::string> level_;
    std::vector<std::string> state_;
    // The sizes of every name's images (glow images too) as last drawn in this place.
    std::unordered_map<std::string, std::vector<BlankImages::Size>> sizes_;
};

}  // namespace com::kovra::bitmap

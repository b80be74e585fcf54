#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/kovra/core/GameComponent.h"

namespace com::kovra::bitmap {
class AnimatedBitmap;
class CompostView;
}
namespace platform::display {
class Sprite;
}

namespace app::demo {

// Loads the demo game's common libraries the way the game's start-up does, rasterises
// their parts and animations, and shows them: the waiting clock and a figure with a glow
// variant as animated bitmaps, a figure put together from still parts, and the back
// button as the library's own clip, and the hero walking across the sand as a composite
// animation of the common parts.
class LibraryShowcase : public com::kovra::core::GameComponent {
public:
    static constexpr const char* RESOURCES_ID = "commons_resources.swf";
    static constexpr const char* PARTS_ID = "commonParts";

    // Shows everything on `layer` once the libraries are in (a few ticks later).
    LibraryShowcase(std::shared_ptr<platform::display::Sprite> layer, double width, double height);

    void start();
    bool ready() const { return ready_; }
    const std::shared_ptr<com::kovra::bitmap::AnimatedBitmap>& clock() const { return clock_; }
    const std::shared_ptr<com::kovra::bitmap::AnimatedBitmap>& marker() const { return marker_; }
    const std::shared_ptr<com::kovra::bitmap::CompostView>& walker() const { return walker_; }

    void dispose() override;

protected:
    void update() override;

private:
    void onResources();
    void onParts();
    void show();
    std::vector<std::string> readPartsList(std::vector<std::string>& animations) const;
    void loadAnimations() const;
    void showWalker();

    std::shared_ptr<platform::display::Sprite> layer_;
    std::shared_ptr<platform::display::Sprite> shelf_;
    double width_;
    double height_;
    bool ready_ = false;
    int frames_ = 0;
    std::shared_ptr<com::kovra::bitmap::AnimatedBitmap> clock_;
    std::shared_ptr<com::kovra::bitmap::AnimatedBitmap> marker_;
    std::shared_ptr<com::kovra::bitmap::CompostView> walker_;
};

}  // namespace app::demo

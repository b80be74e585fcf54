#pragma once

#include <memory>
#include <string>

#include "com/kovra/bitmap/CompostView.h"

namespace orvanta::levels::entities::persistent::hero {

// The hero's picture in one state, in one dress: the dress's own animation when it has
// one, else the state's common animation drawn with the dress's parts where they exist.
class HeroView : public com::kovra::bitmap::CompostView {
public:
    HeroView();

    // Builds the view for a state's animation and a dress, on frame 1, stopped.
    void setHeroAnimation(const std::string& animationType, const std::string& dress, bool normalData = true);
    // The suffix added to every part name: empty or "_" + the dress.
    const std::string& dressSuffix() const { return dress_; }

protected:
    std::shared_ptr<platform::display::Sprite> createBmp(const CompostViewLayerData& data) override;

private:
    // Whether the library holds any piece of the animation shown.
    bool anyPieceThere() const;

    std::string dress_;
};

}  // namespace orvanta::levels::entities::persistent::hero

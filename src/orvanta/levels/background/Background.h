#pragma once

#include <memory>

namespace platform::display {
class MovieClip;
}

namespace orvanta::levels::background {

// The scene's background picture ("Background" of its libraries) on the background
// layer, for as long as the scene runs. A scene without one is reported and plays on.
class Background {
public:
    static constexpr const char* ASSET = "Background";

    Background();
    ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    void dispose();
    const std::shared_ptr<platform::display::MovieClip>& view() const { return view_; }

private:
    std::shared_ptr<platform::display::MovieClip> view_;
};

}  // namespace orvanta::levels::background

#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace platform::display {
class MovieClip;
}

namespace platform::library {

// Weak links to every clip made from one library, so that unloading can stop them all.
// The library's timelines hold the registry and it holds no clip, so it keeps nothing
// alive.
class ClipRegistry {
public:
    // A clip made after stopAll starts stopped.
    void add(const std::shared_ptr<display::MovieClip>& clip);
    void stopAll();
    // The clips still alive.
    std::size_t liveCount() const;

private:
    std::vector<std::weak_ptr<display::MovieClip>> clips_;
    std::size_t pruneAt_ = 64;
    bool stopped_ = false;
};

}  // namespace platform::library

#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Singleton.h"

namespace platform::display {
class DisplayObject;
}

namespace com::kovra::memory {

// Shared display objects by id (the modal background, the pause-button picture, the
// inventory icons of the running level). Level entries are forgotten together when play
// leaves the place; the others stay for the run.
class AssetsCommon {
    using SingletonEnforcer = platform::core::Singleton<AssetsCommon>::Token;

public:
    static AssetsCommon& getInstance();

    // Without the token this reports the misuse and still builds a working registry of
    // its own, unrelated to getInstance()'s.
    explicit AssetsCommon(const SingletonEnforcer* singletonEnforcer);
    AssetsCommon(const AssetsCommon&) = delete;
    AssetsCommon& operator=(const AssetsCommon&) = delete;

    // The first object registered under an id stays: a later one is not taken, and its
    // level flag is not recorded. A null object registers nothing.
    void addAsset(std::shared_ptr<platform::display::DisplayObject> asset, const std::string& id, bool level = false);
    // Null when nothing is registered under the id.
    std::shared_ptr<platform::display::DisplayObject> getAsset(const std::string& id) const;
    // Forgets every level entry; the objects are neither disposed nor taken off display.
    void clearLevelAssets();
    bool hasLevelAssets() const { return !levelAssets_.empty(); }

private:
    std::vector<std::string> levelAssets_;
    std::map<std::string, std::shared_ptr<platform::display::DisplayObject>> assets_;
};

}  // namespace com::kovra::memory

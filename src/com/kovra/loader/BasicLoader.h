#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Signal.h"

namespace platform::core {
class Event;
}

namespace com::kovra::loader {

// What every loader of a library keeps: its id, the path of its file, the callback and
// the completion signal. A loader is used for one load only.
//
// Loaders are made with std::make_shared: a completion keeps its loader alive while it
// runs, since the callback may release the very library that just came in.
class BasicLoader : public std::enable_shared_from_this<BasicLoader> {
public:
    using Callback = std::function<void()>;

    BasicLoader(std::string id, std::string path, Callback callBack);
    virtual ~BasicLoader() = default;
    BasicLoader(const BasicLoader&) = delete;
    BasicLoader& operator=(const BasicLoader&) = delete;

    // True once completion has been handled, so still false while the callback runs.
    virtual bool isLoaded() const { return isLoaded_; }
    // Drops the callback and the completion signal.
    virtual void dispose();

    const std::string& id() const { return id_; }
    const std::string& path() const { return path_; }

    // Carries the library id, once, on completion; emptied and dropped (null) right
    // after that dispatch and on dispose.
    std::shared_ptr<platform::core::Signal<const std::string&>> hasLoaded;

protected:
    // The platform's completion, handled by the most derived loader first; each level
    // hands on to its base when its own part is done. Here: drops the signal, then calls
    // the callback, then counts the library as loaded.
    virtual void onCompleted(platform::core::Event& evt);

    // Replaced by the file's location once the file is found.
    std::string path_;
    std::string id_;
    Callback callBack_;

private:
    bool isLoaded_ = false;
};

}  // namespace com::kovra::loader

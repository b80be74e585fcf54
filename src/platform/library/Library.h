#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Timeline.h"
#include "platform/library/LibraryData.h"

namespace platform::display {
class MovieClip;
}

namespace platform::library {

class ClipRegistry;

// The loaded content of one resource library: a timeline per symbol, shared by every
// clip made from it; the root clip, whose children (the exported assets) are made once,
// here, and kept by instance name, so that an asset is the same object on every request
// even after code has moved it out of the root; and every clip made from the library,
// nested ones included, known weakly so that unloading can stop them all.
class Library {
public:
    // The library of checked content; null, reported through the error hook, when the
    // content breaks a rule of the format (see LibraryValidator).
    static std::shared_ptr<Library> build(const LibraryData& data);
    // The same, taking the images' pixels over instead of copying them.
    static std::shared_ptr<Library> build(LibraryData&& data);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    const std::shared_ptr<display::MovieClip>& root() const { return root_; }
    // The exported assets' instance names, in the root's order.
    const std::vector<std::string>& assetNames() const { return assetNames_; }
    // The exported asset of that instance name, or null.
    std::shared_ptr<display::MovieClip> asset(std::string_view name) const;

    // The symbols' class names, in file order.
    const std::vector<std::string>& classNames() const { return classNames_; }
    bool hasClass(std::string_view className) const;
    // A new clip of the symbol on every call, or null for a class the library lacks.
    std::shared_ptr<display::MovieClip> createInstance(std::string_view className) const;
    std::shared_ptr<const display::Timeline> timeline(std::string_view className) const;

    // Stops every clip made from this library that is still alive; clips made from it
    // afterwards (a stopped clip's timeline still makes nested clips) start stopped.
    void stopAll();

private:
    Library();
    static std::shared_ptr<Library> build(const LibraryData& data, std::vector<io::PixelBuffer>* takenImages);

    std::shared_ptr<ClipRegistry> clips_;
    std::vector<std::string> classNames_;
    std::map<std::string, std::shared_ptr<const display::Timeline>, std::less<>> timelines_;
    std::vector<std::string> assetNames_;
    std::map<std::string, std::shared_ptr<display::MovieClip>, std::less<>> assets_;
    std::shared_ptr<display::MovieClip> root_;
};

}  // namespace platform::library

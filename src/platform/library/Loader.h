#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EventDispatcher.h"

namespace platform::display {
class DisplayObject;
class MovieClip;
}  // namespace platform::display

namespace platform::library {

class Library;
struct LibraryData;

// Loads one resource-library file. The file is read and decoded on a worker thread (see
// core::BackgroundJobs) and the load completes on a later tick, never inside load(): then "complete" (core::Event::COMPLETE) is dispatched, or "ioError"
// (IOErrorEvent) when the file is missing or malformed; an "ioError" nobody listens to
// goes to the uncaught-error funnel. Unloading stops every clip made from the library.
//
// The texts are the reference runtime's: "Error #2035: URL Not Found. URL: file://..."
// for a missing or unreadable file, "Error #2124: Loaded file is an unknown type." for
// a malformed one, whose fault is also reported through the error hook. Only regular
// files are read: a pipe or a folder is unreadable, and a load never waits for a writer. A second
// load() unloads the first. Destroying the loader cancels a load still waiting.
class Loader : public core::EventDispatcher {
public:
    static constexpr const char* IO_ERROR = "ioError";

    Loader();
    ~Loader() override;

    void load(const std::filesystem::path& path);
    // Decodes the file on a worker ahead of its load, so that the screen that loads it
    // later takes it in without waiting (see DecodedLibraries). Nothing is reported or
    // dispatched: a file that fails says so when it is loaded.
    static void prefetch(const std::filesystem::path& path);
    // Null until complete and after unload.
    const std::shared_ptr<Library>& library() const;
    // Why the last load failed, in the system's or the reader's words ("Permission
    // denied", "the file ends inside the manifest"); empty unless it failed.
    const std::string& failure() const;
    // The library's root clip: its children are the exported assets, in order, named by
    // their instance names. Null until complete and after unload.
    std::shared_ptr<display::MovieClip> content() const;
    // The class names of the library's symbols, in file order.
    std::vector<std::string> classNames() const;
    // A new instance of a symbol, or null when the library has no such class.
    std::shared_ptr<display::DisplayObject> createInstance(std::string_view className) const;
    void unload();

private:
    // What a worker makes of the file.
    struct Decoded;
    // Runs on a worker: touches nothing but the file and what it returns.
    static Decoded decode(const std::filesystem::path& path);
    static Decoded read(const std::filesystem::path& path);
    // Reads the file into `outcome` and answers its content, shared to be kept.
    static std::shared_ptr<LibraryData> readToKeep(const std::filesystem::path& path, Decoded& outcome);
    void complete(const std::filesystem::path& path, Decoded decoded);
    void fail(const std::string& text);

    std::shared_ptr<Library> library_;
    std::string failure_;
    // The queued completion of a load in progress.
    std::optional<std::uint64_t> pending_;
};

}  // namespace platform::library

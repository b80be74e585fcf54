/*
 * Loads a library file in two halves: a worker reads and decodes it into a Decoded, then a
 * completion on the main event queue builds the Library and dispatches the result. decode(),
 * readToKeep() and read() are static and use no member, so the worker's half does not depend on
 * the loader staying alive. The completion does, which is why pending_ keeps its id for
 * cancelling. While library_ is null the accessors answer null or an empty list.
 */
#include "platform/library/Loader.h"

#include <cerrno>
#include <system_error>
#include <vector>

#include "platform/core/BackgroundJobs.h"
#include "platform/core/DeferredReports.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/core/WorkerPool.h"
#include "platform/display/MovieClip.h"
#include "platform/io/FileStore.h"
#include "platform/library/DecodedLibraries.h"
#include "platform/library/IOErrorEvent.h"
#include "platform/library/Library.h"
#include "platform/library/LibraryFormat.h"
#include "platform/library/LibraryReader.h"

namespace platform::library {
namespace {

std::string urlOf(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // absolute() can fail, for instance when the current folder is gone; the message then shows
    // the path as it was given.
    if (error) absolute = path;
    return "file://" + absolute.lexically_normal().generic_string();
}

}  // namespace

// Its checked content, or why there is none.
struct Loader::Decoded {
    // Unreadable ends in error #2035, Malformed in #2124.
    enum class Outcome { Read, Unreadable, Malformed };
    Outcome outcome = Outcome::Malformed;
    std::optional<LibraryData> data;
    // Why there is no content, in the system's or the reader's words.
    std::string why;
};

Loader::Decoded Loader::decode(const std::filesystem::path& path) {
    Decoded outcome{Decoded::Outcome::Malformed, std::nullopt, {}};
    // The kept decoding stays whole for the next load: the library takes its own, made
    // ahead or here on the worker.
    const std::shared_ptr<LibraryData> data =
        DecodedLibraries::shared().obtainForLoad(path, [&] { return readToKeep(path, outcome); });
    // Without content, the outcome holds what readToKeep() wrote, or the malformed default if it
    // never ran.
    if (!data) return outcome;
    return {Decoded::Outcome::Read, std::move(*data), {}};
}

std::shared_ptr<LibraryData> Loader::readToKeep(const std::filesystem::path& path, Decoded& outcome) {
    outcome = read(path);
    // The content moves into the shared object, so after a success `outcome` is still marked Read
    // but its data is moved-from: use the returned pointer.
    return outcome.data ? std::make_shared<LibraryData>(std::move(*outcome.data)) : nullptr;
}

Loader::Decoded Loader::read(const std::filesystem::path& path) {
    io::FileStore::FileError error;
    const std::optional<std::vector<std::uint8_t>> bytes =
        io::FileStore::readBytes(path, LibraryFormat::MAX_FILE_BYTES, &error);
    if (!bytes) {
        // A file over the size limit exists and can be opened, so it counts as malformed, not as
        // missing. The reader never sees it, so the report is made here.
        if (error.number != EFBIG) return {Decoded::Outcome::Unreadable, std::nullopt, error.message};
        const std::string why = "the file is larger than the limit";
        core::ErrorHook::report("malformed library " + path.string() + ": " + why);
        return {Decoded::Outcome::Malformed, std::nullopt, why};
    }
    std::string why;
    std::optional<LibraryData> data = LibraryReader::read(*bytes, path.string(), why);
    if (!data) return {Decoded::Outcome::Malformed, std::nullopt, why};
    return {Decoded::Outcome::Read, std::move(data), {}};
}

void Loader::prefetch(const std::filesystem::path& path) {
    core::WorkerPool::shared().submitAhead([path] {
        // Ahead of need: a file that fails says why when it is loaded.
        const core::DeferredReports dropped;
        // Nobody waits for this result, so an exception ends here.
        try {
            Decoded outcome;
            DecodedLibraries::shared().decodeAhead(path, [&] { return readToKeep(path, outcome); });
        } catch (...) {
        }
    });
}

Loader::Loader() = default;

Loader::~Loader() {
    // The queued completion captures `this` and must not run after the loader is gone.
    if (pending_) core::EventQueue::main().cancel(*pending_);
}

void Loader::load(const std::filesystem::path& path) {
    unload();
    failure_.clear();
    pending_ = core::BackgroundJobs::main().run<Decoded>([path] { return decode(path); },
                                                         [this, path](Decoded decoded) {
                                                             // Cleared before complete(), whose listeners may
                                                             // call load() again: clearing it afterwards would
                                                             // lose the new load's id.
                                                             pending_.reset();
                                                             complete(path, std::move(decoded));
                                                         });
}

void Loader::complete(const std::filesystem::path& path, Decoded decoded) {
    // Set before any event goes out, so that an "ioError" listener can already read failure().
    failure_ = std::move(decoded.why);
    if (decoded.outcome == Decoded::Outcome::Unreadable) {
        fail("Error #2035: URL Not Found. URL: " + urlOf(path));
        return;
    }
    std::shared_ptr<Library> library = decoded.data ? Library::build(std::move(*decoded.data)) : nullptr;
    if (!library) {
        fail("Error #2124: Loaded file is an unknown type.");
        return;
    }
    // Stored before the dispatch, so that a "complete" listener finds content() ready.
    library_ = std::move(library);
    failure_.clear();
    core::Event event(core::Event::COMPLETE);
    dispatchEvent(event);
}

void Loader::fail(const std::string& text) {
    if (!hasEventListener(IO_ERROR)) {
        core::UncaughtErrors::raise({core::UncaughtError::Kind::ErrorEvent, {}, std::nullopt, text});
        return;
    }
    IOErrorEvent event(IO_ERROR, text);
    dispatchEvent(event);
}

const std::shared_ptr<Library>& Loader::library() const { return library_; }

const std::string& Loader::failure() const { return failure_; }

std::shared_ptr<display::MovieClip> Loader::content() const { return library_ ? library_->root() : nullptr; }

std::vector<std::string> Loader::classNames() const {
    return library_ ? library_->classNames() : std::vector<std::string>{};
}

std::shared_ptr<display::DisplayObject> Loader::createInstance(std::string_view className) const {
    return library_ ? library_->createInstance(className) : nullptr;
}

void Loader::unload() {
    if (pending_) core::EventQueue::main().cancel(*std::exchange(pending_, std::nullopt));
    // The member is null before the clips stop, while the temporary pointer keeps the library
    // alive through stopAll().
    if (library_) std::exchange(library_, nullptr)->stopAll();
}

}  // namespace platform::library

#include "com/kovra/loader/AssetLoader.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "com/kovra/errors/throwError.h"
#include "platform/core/Event.h"
#include "platform/core/EventQueue.h"
#include "platform/io/AppFolders.h"
#include "platform/library/IOErrorEvent.h"
#include "platform/library/Loader.h"

namespace com::kovra::loader {

using platform::core::Event;

AssetLoader::AssetLoader(std::string id, std::string path, Callback callBack)
    : BasicLoader(std::move(id), std::move(path), std::move(callBack)) {}

AssetLoader::~AssetLoader() { stopListening(); }

void AssetLoader::init() {
    loader_ = std::make_shared<platform::library::Loader>();
    completeKey_ =
        loader_->addEventListener(Event::COMPLETE, [this](Event& evt) { whileDispatching([&] { onCompleted(evt); }); });
    if (onFailed_) {
        failKey_ = loader_->addEventListener(platform::library::Loader::IO_ERROR, [this](Event& evt) {
            const std::string text = static_cast<platform::library::IOErrorEvent&>(evt).text();
            whileDispatching([&] { onFailed(text); });
        });
    }

    const std::optional<std::filesystem::path> file = fileOf(path_);
    std::error_code error;
    if (file && std::filesystem::is_regular_file(*file, error)) {
        path_ = file->string();
    } else {
        errors::throwError("file not found: " + path_);
    }
    // Started even so: the platform answers a missing file with its error event. A path
    // that leaves the application folder is never opened.
    loader_->load(file.value_or(std::filesystem::path()));
}

std::optional<std::filesystem::path> AssetLoader::fileOf(const std::string& path) {
    std::optional<std::filesystem::path> file = platform::io::AppFolders::alreadyInApplicationFolder(path);
    if (!file) file = platform::io::AppFolders::inApplicationFolder(path);
    return file;
}

std::shared_ptr<platform::display::MovieClip> AssetLoader::getMovieClipById(const std::string& /*id*/) {
    return nullptr;
}

std::shared_ptr<platform::media::Sound> AssetLoader::getSoundById(const std::string& /*id*/) { return nullptr; }

void AssetLoader::onCompleted(Event& evt) {
    stopListening();
    if (hasLoaded) {
        // Held by the dispatch: a listener may dispose this loader, which drops it.
        const auto signal = hasLoaded;
        signal->dispatch(id_);
    }
    BasicLoader::onCompleted(evt);
}

void AssetLoader::dispose() {
    elementsInLibrary_.reset();
    if (loader_) {
        stopListening();
        loader_->unload();
        // Released from inside its own completion or failure, the platform's loader is
        // still in its dispatch: it is let go on the next delivery, once that is over.
        if (dispatching_) platform::core::EventQueue::main().post([retired = std::move(loader_)] {});
        loader_.reset();
    }
    onFailed_ = nullptr;
    BasicLoader::dispose();
}

void AssetLoader::onFailed(const std::string& text) {
    stopListening();
    failure_ = loader_ != nullptr ? loader_->failure() : std::string();
    errors::throwError("library " + id_ + " not loaded: " + text + (failure_.empty() ? "" : " (" + failure_ + ")"));
    // The completion never comes: its callback goes unused.
    callBack_ = nullptr;
    Callback onFailed = std::move(onFailed_);
    onFailed_ = nullptr;
    if (onFailed) onFailed();
}

void AssetLoader::whileDispatching(const std::function<void()>& handler) {
    // The handler may release this library: this loader stays alive until it is over,
    // and dispose() knows not to free the dispatching platform loader.
    const std::shared_ptr<BasicLoader> self = weak_from_this().lock();
    dispatching_ = true;
    handler();
    dispatching_ = false;
}

void AssetLoader::stopListening() {
    if (!loader_) return;
    loader_->removeEventListener(Event::COMPLETE, completeKey_);
    loader_->removeEventListener(platform::library::Loader::IO_ERROR, failKey_);
}

}  // namespace com::kovra::loader
